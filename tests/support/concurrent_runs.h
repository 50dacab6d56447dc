// Runs one check on several threads at once, for the tests that show that
// conversions share no state.
#pragma once

#include <thread>
#include <vector>

namespace cssfilter::test_support {

// Calls `check` `rounds` times on each of `threadCount` threads running at
// once; how many of each thread's calls returned false.
template <typename Check>
std::vector<int> failuresOnThreads(int threadCount, int rounds, const Check& check) {
    std::vector<int> failures(static_cast<std::size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&check, &failures, rounds, t] {
            for (int round = 0; round < rounds; ++round) {
                if (!check()) ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    return failures;
}

}  // namespace cssfilter::test_support
