/*
 * Lends encoder tokens from one shared semaphore: a Lease takes them when built and returns them
 * when destroyed, if it got them.
 */
#include "platform/export/EncoderPool.h"

#include <QSemaphore>
#include <QThread>
#include <algorithm>

namespace tagmoor::media {

struct EncoderPool::Impl {
    QSemaphore tokens;
};

EncoderPool::EncoderPool() : m_capacity(std::max(1, QThread::idealThreadCount())), m_impl(new Impl)
{
    m_impl->tokens.release(m_capacity);
}

EncoderPool &EncoderPool::instance()
{
    static EncoderPool pool;
    return pool;
}

int EncoderPool::threadsPerJob() const
{
    return std::clamp(m_capacity / 2, 1, 8);
}

// Clamping to the capacity prevents a wait for more tokens than exist, and the 50 ms slices let a
// cancel be noticed while waiting.
EncoderPool::Lease::Lease(EncoderPool &pool, int n, const std::atomic_bool &cancel)
    : m_pool(pool), m_n(std::clamp(n, 1, pool.capacity()))
{
    while (!cancel.load()) {
        if (m_pool.m_impl->tokens.tryAcquire(m_n, 50)) {
            m_acquired = true;
            return;
        }
    }
}

EncoderPool::Lease::~Lease()
{
    if (m_acquired)
        m_pool.m_impl->tokens.release(m_n);
}

} // namespace tagmoor::media
