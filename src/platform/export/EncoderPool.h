#pragma once
// The process-wide budget of encoder threads: one token per core. Every
// re-encoding export holds its tokens while it encodes, so concurrent exports
// share the cores instead of oversubscribing them.

#include <atomic>

namespace tagmoor::media {

class EncoderPool
{
public:
    static EncoderPool &instance();
    int capacity() const { return m_capacity; }
    // Threads one encode should use (its share of the cores).
    int threadsPerJob() const;

    // Holds n tokens until destroyed. Waits for them; stops waiting when cancel becomes true
    // (acquired() is then false).
    class Lease
    {
    public:
        Lease(EncoderPool &pool, int n, const std::atomic_bool &cancel);
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        bool acquired() const { return m_acquired; }

    private:
        EncoderPool &m_pool;
        int m_n;
        bool m_acquired = false;
    };

private:
    EncoderPool();
    int m_capacity;
    struct Impl;
    Impl *m_impl;
};

} // namespace tagmoor::media
