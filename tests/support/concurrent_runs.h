// Runs one conversion on several threads at once, for the tests that show
// that conversions share no state.
#pragma once

#include <thread>
#include <vector>

namespace cssfilter::test_support {

// Calls `run` once alone, then `rounds` times on each of `threadCount`
// threads at once; how many of each thread's calls gave another result than
// the one alone.
template <typename Run>
std::vector<int> differencesOnThreads(int threadCount, int rounds, const Run& run) {
    const auto alone = run();
    std::vector<int> differences(static_cast<std::size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&run, &alone, &differences, rounds, t] {
            for (int round = 0; round < rounds; ++round) {
                if (!(run() == alone)) ++differences[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    return differences;
}

}  // namespace cssfilter::test_support
