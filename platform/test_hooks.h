// Test-only controls of the Linux platform layer: make global-memory
// operations fail on purpose and observe blocks and lock counts, so that the
// out-of-memory paths and the release of every block can be tested.
// Defined only in the test build of the layer (cssfilter_platform_test_hooks,
// which the test programs and the fuzzers link through
// cssfilter_test_objects); the shipped library and the command have none.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace platform_testing {

// The next `successes` GlobalAlloc / GlobalReAlloc / GlobalLock calls succeed,
// every later one fails (returns null) until reset. A negative value never fails.
void failGlobalMemoryAfter(long successes);

// Fail only GlobalLock calls after `successes` more have succeeded.
void failGlobalLockAfter(long successes);

// Back to normal operation.
void resetGlobalMemoryFailures();

// Blocks allocated and not yet freed.
std::size_t liveGlobalBlocks();

// Current lock count of a live block (0 for an unknown handle).
unsigned globalLockCount(HGLOBAL block);

// The next GlobalAlloc puts the new block's bytes at the very end of a
// mapping of their own, followed by an inaccessible page: the block's last
// byte is the last byte of a page, so any read past the block faults at
// once. Only that one allocation is placed so; a reallocation moves the
// block back to ordinary memory.
void placeNextBlockBeforeGuardPage();

// The next `successes` SetEndOfFile / WriteFile calls succeed, later ones fail.
void failFileOutputAfter(long successes);
void resetFileOutputFailures();

// Make the pointer checks use their fallback probe (a pipe) instead of
// process_vm_readv/writev, as where a sandbox refuses those calls.
void useMemoryProbeFallback(bool on);

// The conversion from the ANSI code page to UTF-16 turns `byte` into `unit`
// (not 0) instead of its Windows-1252 character, as a code page of other
// mappings would (the reverse direction is unchanged), until reset.
void convertAnsiByteAs(unsigned char byte, WCHAR unit);
void resetAnsiConversion();

}  // namespace platform_testing
