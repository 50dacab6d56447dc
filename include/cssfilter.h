/*
 * cssfilter: moves paragraph and character styles between a word processor's
 * binary style records and CSS text.
 *
 * Copyright (c) 2026 the cssfilter developers. Released under the MIT License:
 * see LICENSE.
 * SPDX-License-Identifier: MIT
 *
 * The filter exports three functions:
 *   GetFilterInfo  tells which versions of host style data the filter reads;
 *   WF_Import      CSS text -> a new movable memory block of style records;
 *   WF_Export      host style data -> CSS text, to a file or a memory block.
 * Each conversion owns its state: calls on different data may run from any
 * number of threads at once.
 *
 * On Windows the filter is a 32-bit DLL and the memory and file handles are
 * the system's own. On Linux the same functions come from libcssfilter.so,
 * together with the movable-memory functions a host needs to hand a block in
 * and to read and free the blocks it gets back:
 *   - HGLOBAL and HANDLE are void*;
 *   - a file HANDLE is a POSIX file descriptor passed as (HANDLE)(intptr_t)fd;
 *   - INVALID_HANDLE_VALUE, (HANDLE)(intptr_t)-1, selects memory output.
 */
#ifndef CSSFILTER_H
#define CSSFILTER_H

#include <stddef.h>
#include <stdint.h>

/*
 * The version of this header and of the library it declares, MAJOR.MINOR.PATCH.
 * A new major version is the only one that may change the three exports, the
 * host record layouts or the error codes; docs/abi.md says what each part
 * promises. The build reads these lines (cmake/CssfilterVersion.cmake), so the
 * library's file name, the packages, the DLL's version resource and
 * `cssfilter --version` all carry this version.
 */
#define CSSFILTER_VERSION_MAJOR 1
#define CSSFILTER_VERSION_MINOR 0
#define CSSFILTER_VERSION_PATCH 0
#define CSSFILTER_VERSION_STRING "1.0.0"

#ifdef _WIN32
#include <windows.h>
#define CSSFILTER_CALL WINAPI
#define CSSFILTER_API
#else
#if defined(CSSFILTER_BUILDING)
#define CSSFILTER_API __attribute__((visibility("default")))
#else
#define CSSFILTER_API
#endif
#define CSSFILTER_CALL
typedef void* HGLOBAL;
typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The information record that GetFilterInfo fills; 56 bytes, little-endian.
 * Set size to the bytes reserved; on return it holds min(size, 56) and only
 * that many bytes have been written.
 */
typedef struct FilterInfo {
    uint32_t size;           /* offset 0 */
    uint32_t lowestVersion;  /* offset 4: 900 */
    uint32_t highestVersion; /* offset 8: 1800 */
    uint32_t reserved12;     /* offset 12: 1 */
    uint8_t reserved16[6];   /* offset 16: zero */
    uint16_t reserved22;     /* offset 22: 47 */
    uint8_t reserved24[32];  /* offset 24: zero */
} FilterInfo;

#define FILTER_INFO_BYTES 56u
#define FILTER_LOWEST_VERSION 900u
#define FILTER_HIGHEST_VERSION 1800u

/* The result of WF_Import and WF_Export. */
typedef uint16_t FilterResult;

enum {
    FILTER_ERROR_NONE = 0,            /* success */
    FILTER_ERROR_BAD_INPUT = 1,       /* bad input text or host data */
    FILTER_ERROR_OUT_OF_MEMORY = 3,   /* global memory for an output block ran out */
    FILTER_ERROR_OUTPUT = 5,          /* the output file or output pointer failed */
    FILTER_ERROR_GENERAL = 9,         /* any other failure */
    FILTER_ERROR_VERSION_TOO_NEW = 10, /* host data newer than version 1800 */
    FILTER_ERROR_STYLE_NAME = 11      /* a style name cannot be written as a CSS selector */
};

CSSFILTER_API void CSSFILTER_CALL GetFilterInfo(FilterInfo* info);

/* cssText: zero-terminated narrow text in the ANSI code page, zero-terminated
 * UTF-16 beginning with a byte-order mark, or zero-terminated UTF-8 beginning
 * with its byte-order mark (EF BB BF). On success the new
 * block's handle is stored through outBlock and belongs to the caller. The
 * four uint32_t arguments are accepted and not used. */
CSSFILTER_API uint16_t CSSFILTER_CALL WF_Import(uint32_t a1, uint32_t a2, const char* cssText,
                                                HGLOBAL* outBlock, uint32_t a5, uint32_t a6);

/* hostBlock is borrowed. outFile is an open file, or INVALID_HANDLE_VALUE for
 * memory output through outBlock (text plus one zero byte). hostRecord is
 * optional and not used. bytesWritten, if given, receives the text length. */
CSSFILTER_API uint16_t CSSFILTER_CALL WF_Export(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock,
                                                const void* hostRecord, uint32_t* bytesWritten);

#ifndef _WIN32
/* Movable global memory, with the contracts of the Windows functions of the
 * same names, safe from any thread. A handle is not an address: lock it to
 * reach the bytes. */
CSSFILTER_API HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
CSSFILTER_API HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags);
CSSFILTER_API void* GlobalLock(HGLOBAL block);
CSSFILTER_API int GlobalUnlock(HGLOBAL block);
CSSFILTER_API size_t GlobalSize(HGLOBAL block);
CSSFILTER_API HGLOBAL GlobalFree(HGLOBAL block);
#endif

#ifdef __cplusplus
}
#endif

#endif /* CSSFILTER_H */
