// The settings behind the test hooks of the Linux layer: forced failures of
// global memory and file output, the guard-page placement of the next
// block, the fallback probe of the pointer checks and substitute units of
// the ANSI code page. Built only into the test build of the layer.
//
// Any thread may ask or change a setting; the counted failures are shared
// by all threads, so a test that counts calls must make them from one.
#include <array>
#include <atomic>
#include <mutex>

#include "platform/linux/test_hook_points.h"
#include "platform/test_hooks.h"

namespace {

// A number of calls that succeed before every later one fails; negative:
// none fails.
class CountedFailures {
public:
    void failAfter(long successes) {
        std::lock_guard<std::mutex> guard(mutex_);
        successesLeft_ = successes;
    }

    // One more call: true when it must fail.
    bool nextCallFails() {
        std::lock_guard<std::mutex> guard(mutex_);
        if (successesLeft_ < 0) return false;
        if (successesLeft_ == 0) return true;
        --successesLeft_;
        return false;
    }

private:
    std::mutex mutex_;
    long successesLeft_ = -1;
};

CountedFailures globalMemoryFailures;
CountedFailures globalLockFailures;
CountedFailures fileOutputFailures;
std::atomic<bool> guardNextBlock{false};
std::atomic<bool> probeFallback{false};
std::array<std::atomic<WCHAR>, 256> substituteUnits{};

}  // namespace

namespace cssfilter::platform_hooks {

bool globalMemoryCallFails() { return globalMemoryFailures.nextCallFails(); }
bool globalLockFails() { return globalLockFailures.nextCallFails(); }
bool takeGuardPagePlacement() { return guardNextBlock.exchange(false); }
bool fileOutputCallFails() { return fileOutputFailures.nextCallFails(); }
bool probeFallbackForced() { return probeFallback.load(); }
WCHAR ansiSubstitute(unsigned char byte) { return substituteUnits[byte].load(std::memory_order_relaxed); }

}  // namespace cssfilter::platform_hooks

namespace platform_testing {

void failGlobalMemoryAfter(long successes) { globalMemoryFailures.failAfter(successes); }

void failGlobalLockAfter(long successes) { globalLockFailures.failAfter(successes); }

void resetGlobalMemoryFailures() {
    globalMemoryFailures.failAfter(-1);
    globalLockFailures.failAfter(-1);
}

void placeNextBlockBeforeGuardPage() { guardNextBlock.store(true); }

void failFileOutputAfter(long successes) { fileOutputFailures.failAfter(successes); }

void resetFileOutputFailures() { fileOutputFailures.failAfter(-1); }

void useMemoryProbeFallback(bool on) { probeFallback.store(on); }

void convertAnsiByteAs(unsigned char byte, WCHAR unit) { substituteUnits[byte].store(unit); }

void resetAnsiConversion() {
    for (auto& unit : substituteUnits) unit.store(0);
}

}  // namespace platform_testing
