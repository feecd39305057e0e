#pragma once
// Work over a long list of independent items in a few slices on their own
// threads (the first on the calling thread), the results kept in order.

#include <QThread>
#include <algorithm>
#include <future>
#include <vector>

namespace tagmoor {

// make(begin, end) for consecutive slices of [0, count): one slice below
// `threadFrom` items, else one a core (at most 8). The results in slice order.
template <class Make>
auto inSlices(size_t count, size_t threadFrom, Make make) -> std::vector<decltype(make(size_t(), size_t()))>
{
    using Result = decltype(make(size_t(), size_t()));
    const size_t threads = count < threadFrom ? 1 : size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
    const size_t slice = std::max<size_t>((count + threads - 1) / threads, 1);
    std::vector<std::future<Result>> rest;
    for (size_t begin = slice; begin < count; begin += slice)
        rest.push_back(std::async(std::launch::async, make, begin, std::min(begin + slice, count)));
    std::vector<Result> results;
    results.push_back(make(0, std::min(slice, count)));
    for (auto &later : rest)
        results.push_back(later.get());
    return results;
}

} // namespace tagmoor
