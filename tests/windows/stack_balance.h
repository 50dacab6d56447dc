// Calls a function with 32-bit arguments pushed as the Windows API does and
// measures what the callee leaves on the stack: a stdcall (WINAPI) function
// removes its own arguments, so the stack pointer after the call equals the
// one before the arguments were pushed; a cdecl function leaves them.
//
// The call can be made with the stack lowered by a few bytes first, as a
// host whose stack is aligned to 4 bytes only may call: the callee must
// work whatever the alignment.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

extern "C" std::int32_t winhostMeasuredCall(FARPROC function, const std::uint32_t* arguments, std::uint32_t count,
                                            std::uint32_t* result, std::uint32_t misalignment);

namespace winhost {

struct MeasuredCall {
    std::int32_t stackBytesLeft = 0;  // 0 for a function that removes its arguments
    std::uint32_t result = 0;         // EAX after the call
};

inline MeasuredCall callMeasured(FARPROC function, const std::vector<std::uint32_t>& arguments,
                                 std::uint32_t misalignment = 0) {
    MeasuredCall call;
    call.stackBytesLeft = -winhostMeasuredCall(function, arguments.data(),
                                               static_cast<std::uint32_t>(arguments.size()), &call.result, misalignment);
    return call;
}

template <typename Pointer>
std::uint32_t argument(Pointer* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace winhost
