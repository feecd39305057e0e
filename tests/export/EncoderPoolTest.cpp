// The encoder budget shared by concurrent exports.

#include "platform/export/EncoderPool.h"

#include <gtest/gtest.h>

using namespace tagmoor::media;

TEST(EncoderPool, LeasesShareTheCoresAndCancelStopsWaiting)
{
    EncoderPool &pool = EncoderPool::instance();
    ASSERT_GE(pool.capacity(), 1);
    EXPECT_GE(pool.threadsPerJob(), 1);
    EXPECT_LE(pool.threadsPerJob(), pool.capacity());
    std::atomic_bool cancel{false};
    {
        EncoderPool::Lease all(pool, pool.capacity(), cancel);
        ASSERT_TRUE(all.acquired());
        // Nothing is left: a second lease waits until cancelled.
        std::atomic_bool stop{true};
        EncoderPool::Lease more(pool, 1, stop);
        EXPECT_FALSE(more.acquired());
    }
    // Released again: the whole budget is free.
    EncoderPool::Lease again(pool, pool.capacity() + 5, cancel);
    EXPECT_TRUE(again.acquired());
}
