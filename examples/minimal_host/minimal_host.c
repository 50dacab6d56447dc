/*
 * A minimal host of the cssfilter library, in C: it asks which host data
 * versions the filter reads, imports a style sheet into host style records,
 * puts the records into the container that export reads, and exports them
 * back to CSS text in memory. Every block the filter returns is freed.
 *
 * Build against an installed cssfilter:
 *   cc minimal_host.c $(pkg-config --cflags --libs cssfilter) -o minimal_host
 * or with CMake: find_package(cssfilter) and link cssfilter::cssfilter.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <cssfilter.h>

static uint32_t readU32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void writeU16(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static void writeU32(uint8_t* p, uint32_t v) {
    writeU16(p, (uint16_t)v);
    writeU16(p + 2, (uint16_t)(v >> 16));
}

/* The records of an importer block ({totalBytes, 12, recordCount}, then the
 * records) in the smallest container WF_Export reads: version 1800, one
 * section of kind 2, then the style table (size, a 34-byte head holding the
 * record count at table offset 40) and the records from container byte 66. */
static HGLOBAL wrapForExport(const uint8_t* block) {
    const uint32_t recordBytes = readU32(block) - 12;
    const uint32_t recordCount = readU32(block + 8);
    HGLOBAL container = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 66 + recordBytes);
    uint8_t* c = container ? (uint8_t*)GlobalLock(container) : NULL;
    if (c == NULL) return NULL;
    writeU16(c + 0, 1800);               /* version */
    writeU16(c + 2, 1);                  /* one section */
    writeU32(c + 4, 14);                 /* first section at byte 14 */
    writeU16(c + 14 + 2, 2);             /* section kind 2, no name, no data */
    writeU32(c + 24 + 4, 42 + recordBytes); /* style table size */
    writeU16(c + 24 + 8, 34);            /* head length */
    writeU16(c + 24 + 40, (uint16_t)recordCount);
    memcpy(c + 66, block + 12, recordBytes);
    GlobalUnlock(container);
    return container;
}

int main(void) {
    FilterInfo info;
    memset(&info, 0, sizeof info);
    info.size = sizeof info;
    GetFilterInfo(&info);
    printf("filter reads host style data versions %u to %u\n", (unsigned)info.lowestVersion,
           (unsigned)info.highestVersion);

    const char* css = "h1 { font-weight: bold; color: navy }\np.note { margin-left: 18pt }\n";
    HGLOBAL records = NULL;
    uint16_t result = WF_Import(0, 0, css, &records, 0, 0);
    if (result != FILTER_ERROR_NONE) {
        fprintf(stderr, "WF_Import failed with error %u\n", (unsigned)result);
        return 1;
    }
    const uint8_t* block = (const uint8_t*)GlobalLock(records);
    printf("WF_Import: %u style records, %u bytes\n", (unsigned)readU32(block + 8), (unsigned)readU32(block));
    HGLOBAL container = wrapForExport(block);
    GlobalUnlock(records);
    GlobalFree(records);
    if (container == NULL) return 1;

    HGLOBAL text = NULL;
    uint32_t length = 0;
    result = WF_Export(container, INVALID_HANDLE_VALUE, &text, NULL, &length);
    GlobalFree(container);
    if (result != FILTER_ERROR_NONE) {
        fprintf(stderr, "WF_Export failed with error %u\n", (unsigned)result);
        return 1;
    }
    printf("WF_Export: %u bytes of CSS\n", (unsigned)length);
    fwrite(GlobalLock(text), 1, length, stdout);
    GlobalUnlock(text);
    GlobalFree(text);
    return 0;
}
