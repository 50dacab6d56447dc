// The Windows services the filter relies on, by their Windows names.
//
// On Windows this is <windows.h> itself. Elsewhere the same names are provided
// by the platform layer in platform/linux with the same contracts, so the
// filter's code is identical on both. Filter code includes this header and
// never anything system-specific.
#pragma once

#include "cssfilter.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::uintptr_t UINT_PTR;
typedef DWORD COLORREF;
typedef char16_t WCHAR;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPWSTR;
typedef const void* LPCVOID;
typedef void* LPVOID;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define CP_ACP 0u
#define CP_UTF8 65001u
#define MB_ERR_INVALID_CHARS 0x8u
#define GMEM_FIXED 0x0000u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Colour indexes of GetSysColor.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24

extern "C" {
// File output on a POSIX file descriptor carried in the HANDLE.
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
BOOL SetEndOfFile(HANDLE file);

// The reason the last failed file call of this thread gave, an errno value
// (where Windows gives its own error codes); a host reads it after an
// export that failed with 5.
DWORD GetLastError(void);
void SetLastError(DWORD error);

// Pointer checks that really probe the process's memory: unmapped (and, for
// writing, read-only) memory is reported as bad without touching it.
BOOL IsBadReadPtr(const void* p, UINT_PTR bytes);
BOOL IsBadWritePtr(LPVOID p, UINT_PTR bytes);
BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR maxChars);

int lstrlenA(LPCSTR text);
int lstrlenW(LPCWSTR text);
int lstrcmpA(LPCSTR a, LPCSTR b);

// CP_ACP is Windows-1252 with '?' as the default character. MultiByteToWideChar
// also reads CP_UTF8, replacing ill-formed sequences by U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault);

// A fixed colour scheme: the classic default scheme of Windows.
DWORD GetSysColor(int index);

// The formats the filter uses: %s, %d, %u, %x, %hx with flags, width and
// the h/l length modifiers. Output is limited to 1024 bytes plus the zero, as on Windows.
int wsprintfA(LPSTR out, LPCSTR format, ...);
}
#endif
