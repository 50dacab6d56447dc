/*
 * A host of the cssfilter library that reads the style records through the
 * records API (cssfilter_records.h) instead of their byte offsets: it
 * imports a style sheet with WF_Import, prints every style with its fields
 * (those the masks mark), its attribute records and its frame, builds an
 * export container from the records and exports them back to CSS text with
 * WF_Export.
 *
 *   records_host [style.css]     (a small built-in sheet without a file)
 *
 * Build against an installed cssfilter:
 *   cc records_host.c $(pkg-config --cflags --libs cssfilter cssfilter_records) -o records_host
 * or with CMake: find_package(cssfilter), link cssfilter::cssfilter and
 * cssfilter::records.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cssfilter.h>
#include <cssfilter_records.h>

static const char kBuiltInSheet[] =
    "h1 { font: bold 18pt Georgia; color: navy; margin-bottom: 6pt }\n"
    "td.total { border-left: 1pt solid red; padding: 2pt; vertical-align: middle }\n"
    "em { font-style: italic }\n";

/* The whole file, zero-terminated, or NULL. */
static char* readFile(const char* path) {
    FILE* file = fopen(path, "rb");
    char* text = NULL;
    long size = 0;
    if (file == NULL) return NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0) {
        text = (char*)malloc((size_t)size + 1);
        if (text != NULL && fread(text, 1, (size_t)size, file) == (size_t)size) {
            text[size] = '\0';
        } else {
            free(text);
            text = NULL;
        }
    }
    fclose(file);
    return text;
}

static const char* kindName(uint16_t kind) {
    switch (kind) {
        case CSSFILTER_STYLE_PARAGRAPH: return "paragraph";
        case CSSFILTER_STYLE_CHARACTER: return "character";
        default: return "neither";
    }
}

/* Every field that the masks mark (and those always meaningful), by the
 * layout table's names. */
static void printFields(const CssfilterStyleFields* fields) {
    uint32_t i;
    for (i = 0; i < cssfilter_records_field_count(); ++i) {
        CssfilterFieldLayout layout;
        int64_t value = 0;
        if (cssfilter_records_field_layout(i, &layout) != CSSFILTER_RECORDS_OK) continue;
        if (cssfilter_records_field_is_marked(fields, i) != 1) continue;
        if (cssfilter_records_field_value(fields, i, &value) == CSSFILTER_RECORDS_OK) {
            /* Colours and masks read better in hexadecimal. */
            if (layout.width == 4 && strcmp(layout.name, "recordSize") != 0) {
                printf("    %-14s 0x%08llX\n", layout.name, (unsigned long long)value);
            } else {
                printf("    %-14s %lld\n", layout.name, (long long)value);
            }
        } else if (strcmp(layout.name, "faceName") == 0) {
            printf("    %-14s \"%s\"\n", layout.name, fields->faceName);
        }
    }
}

static void printAttribute(const CssfilterAttribute* attribute) {
    printf("    attribute type %u, code %u", (unsigned)attribute->attrType, (unsigned)attribute->attrCode);
    if (attribute->valueType != CSSFILTER_VALUE_NONE) printf(", value %d", (int)attribute->attrValue);
    printf(" (%u bytes)\n", (unsigned)attribute->attrSize);
    if (attribute->hasFrame) {
        const CssfilterFrame* frame = &attribute->frame;
        printf("      frame: mask 0x%04X, border widths %u %u %u %u, padding %u %u %u %u, vertical align %u\n",
               (unsigned)frame->frameMask, frame->borderWidths[0], frame->borderWidths[1], frame->borderWidths[2],
               frame->borderWidths[3], frame->padding[0], frame->padding[1], frame->padding[2], frame->padding[3],
               (unsigned)frame->verticalAlign);
    }
}

static void printRecords(const CssfilterRecords* records) {
    uint32_t i;
    uint32_t a;
    for (i = 0; i < cssfilter_records_count(records); ++i) {
        CssfilterStyle style;
        char name[256];
        uint64_t needed = 0;
        if (cssfilter_records_style(records, i, &style) != CSSFILTER_RECORDS_OK) continue;
        if (cssfilter_records_name_utf8(records, i, name, sizeof name, &needed) != CSSFILTER_RECORDS_OK) {
            strcpy(name, "(a long name)");
        }
        printf("style %u \"%s\": %s, based on %d, %u bytes at byte %llu\n", (unsigned)i + 1, name,
               kindName(style.fields.kind), (int)style.fields.parentIndex, (unsigned)style.fields.recordSize,
               (unsigned long long)style.offset);
        printFields(&style.fields);
        for (a = 0; a < style.attributeCount; ++a) {
            CssfilterAttribute attribute;
            if (cssfilter_records_attribute(records, i, a, &attribute) == CSSFILTER_RECORDS_OK) {
                printAttribute(&attribute);
            }
        }
    }
}

/* The records in a new movable block holding the export container. */
static HGLOBAL containerOf(const CssfilterRecords* records) {
    CssfilterRecordsError error;
    uint64_t size = 0;
    HGLOBAL container = NULL;
    uint8_t* bytes = NULL;
    if (cssfilter_records_write(records, CSSFILTER_RECORDS_EXPORT_CONTAINER, NULL, 0, &size, &error) !=
        CSSFILTER_RECORDS_OK) {
        fprintf(stderr, "records: %s\n", error.message);
        return NULL;
    }
    container = GlobalAlloc(GMEM_MOVEABLE, (size_t)size);
    bytes = container != NULL ? (uint8_t*)GlobalLock(container) : NULL;
    if (bytes == NULL) {
        if (container != NULL) GlobalFree(container);
        return NULL;
    }
    if (cssfilter_records_write(records, CSSFILTER_RECORDS_EXPORT_CONTAINER, bytes, size, &size, &error) !=
        CSSFILTER_RECORDS_OK) {
        fprintf(stderr, "records: %s\n", error.message);
        GlobalUnlock(container);
        GlobalFree(container);
        return NULL;
    }
    GlobalUnlock(container);
    return container;
}

/* Reads the importer block's records; NULL (with a message) on failure. */
static CssfilterRecords* readImported(HGLOBAL block) {
    CssfilterRecords* records = NULL;
    CssfilterRecordsError error;
    const uint8_t* bytes = (const uint8_t*)GlobalLock(block);
    if (bytes == NULL) return NULL;
    if (cssfilter_records_read(bytes, GlobalSize(block), &records, &error) != CSSFILTER_RECORDS_OK) {
        fprintf(stderr, "records: %s\n", error.message);
    }
    GlobalUnlock(block);
    return records;
}

static int exportToStandardOutput(HGLOBAL container) {
    HGLOBAL text = NULL;
    uint32_t length = 0;
    uint16_t result = WF_Export(container, INVALID_HANDLE_VALUE, &text, NULL, &length);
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

int main(int argc, char** argv) {
    char* fileText = argc > 1 ? readFile(argv[1]) : NULL;
    HGLOBAL block = NULL;
    HGLOBAL container = NULL;
    CssfilterRecords* records = NULL;
    uint16_t result;
    int status = 1;
    if (argc > 1 && fileText == NULL) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    result = WF_Import(0, 0, fileText != NULL ? fileText : kBuiltInSheet, &block, 0, 0);
    free(fileText);
    if (result != FILTER_ERROR_NONE) {
        fprintf(stderr, "WF_Import failed with error %u\n", (unsigned)result);
        return 1;
    }
    records = readImported(block);
    GlobalFree(block);
    if (records == NULL) return 1;
    printf("WF_Import: %u style records\n", (unsigned)cssfilter_records_count(records));
    printRecords(records);
    container = containerOf(records);
    cssfilter_records_free(records);
    if (container != NULL) {
        status = exportToStandardOutput(container);
        GlobalFree(container);
    }
    return status;
}
