// The points where the Linux layer asks its test hooks (platform/test_hooks.h)
// what to do.
//
// The shipped library and the command are built without hooks: every
// question below is then a constant "no", and the compiler drops the code
// behind it. The test build of the layer (CSSFILTER_PLATFORM_TEST_HOOKS,
// target cssfilter_platform_test_hooks) answers from the settings that
// platform/testing/test_hooks.cpp keeps.
#pragma once

#include "platform/win32.h"

namespace cssfilter::platform_hooks {

#if CSSFILTER_PLATFORM_TEST_HOOKS

// One more GlobalAlloc, GlobalReAlloc or GlobalLock: true when it must fail.
bool globalMemoryCallFails();
// One more GlobalLock: true when it must fail.
bool globalLockFails();
// True (once) when the next new block goes in front of a guard page.
bool takeGuardPagePlacement();
// One more WriteFile or SetEndOfFile: true when it must fail.
bool fileOutputCallFails();
// True while the pointer checks must use their fallback probe.
bool probeFallbackForced();
// The unit that a byte of the ANSI code page converts to instead of the
// table's, or 0 to use the table.
WCHAR ansiSubstitute(unsigned char byte);

#else

constexpr bool globalMemoryCallFails() { return false; }
constexpr bool globalLockFails() { return false; }
constexpr bool takeGuardPagePlacement() { return false; }
constexpr bool fileOutputCallFails() { return false; }
constexpr bool probeFallbackForced() { return false; }
constexpr WCHAR ansiSubstitute(unsigned char) { return 0; }

#endif

}  // namespace cssfilter::platform_hooks
