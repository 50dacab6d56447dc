/*
 * A minimal host of the cssfilter library, in C: it asks which host data
 * versions the filter reads, imports a style sheet into host style records,
 * puts the records into the container that export reads (with the records
 * API, cssfilter_records.h), and exports them back to CSS text in memory.
 * Every block the filter returns is freed.
 *
 * Build against an installed cssfilter:
 *   cc minimal_host.c $(pkg-config --cflags --libs cssfilter cssfilter_records) -o minimal_host
 * or with CMake: find_package(cssfilter), link cssfilter::cssfilter and
 * cssfilter::records.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <cssfilter.h>
#include <cssfilter_records.h>

/* The records of an importer block in the smallest container WF_Export
 * reads, built by the records API (cssfilter_records.h) in a new movable
 * block; NULL on failure. */
static HGLOBAL wrapForExport(const uint8_t* block, uint64_t blockBytes) {
    CssfilterRecordsError error;
    uint64_t size = 0;
    HGLOBAL container = NULL;
    uint8_t* bytes = NULL;
    if (cssfilter_records_wrap_importer_block(block, blockBytes, NULL, 0, &size, &error) != CSSFILTER_RECORDS_OK) {
        fprintf(stderr, "%s\n", error.message);
        return NULL;
    }
    container = GlobalAlloc(GMEM_MOVEABLE, (size_t)size);
    bytes = container ? (uint8_t*)GlobalLock(container) : NULL;
    if (bytes == NULL) {
        if (container != NULL) GlobalFree(container);
        return NULL;
    }
    cssfilter_records_wrap_importer_block(block, blockBytes, bytes, size, &size, &error);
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
    const uint64_t blockBytes = GlobalSize(records);
    CssfilterRecords* styles = NULL;
    if (cssfilter_records_read(block, blockBytes, &styles, NULL) == CSSFILTER_RECORDS_OK) {
        printf("WF_Import: %u style records, %u bytes\n", (unsigned)cssfilter_records_count(styles),
               (unsigned)blockBytes);
    }
    cssfilter_records_free(styles);
    HGLOBAL container = wrapForExport(block, blockBytes);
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
