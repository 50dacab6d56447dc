// winhostMeasuredCall(function, arguments, count, result, misalignment),
// itself cdecl: lowers the stack pointer by `misalignment` bytes, pushes the
// arguments from last to first, calls the function, stores EAX through
// `result` and returns the stack pointer after the call minus the one before
// the pushes (0 when the callee popped its arguments, minus four per
// argument when it did not). The stack is restored from the frame pointer
// either way.
#include "stack_balance.h"

asm(R"(
    .text
    .globl _winhostMeasuredCall
_winhostMeasuredCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    subl 24(%ebp), %esp
    movl %esp, %ebx
1:
    testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:
    call *8(%ebp)
    movl 20(%ebp), %ecx
    movl %eax, (%ecx)
    movl %esp, %eax
    subl %ebx, %eax
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
