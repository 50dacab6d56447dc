/*
 * The records API from C, as a host uses it: build two styles with an
 * attribute record and a frame, write them as an export container, read
 * the container back and compare, then refuse data that lies. Prints one
 * line per failed check and exits with 1 if any failed. Built and run on
 * Linux, and cross-built and run under Wine against cssfilter_records.dll.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cssfilter_records.h"

/* Counts failed checks for the whole run; CHECK raises it and main turns it into the exit code.
   One container passes through most of the program: buildRecords makes the records, writeContainer
   turns them into bytes, checkReadBack compares those bytes with what was put in, and checkRefusal
   damages them for a moment. The last check builds its own small buffer. A failed check does not
   stop anything, so functions return by themselves when they have nothing to go on with. */
static int failures = 0;

/* The do-while makes the macro a single statement that takes a semicolon. The condition is
   evaluated once, so a call that does the work may stand inside it, and its text is printed
   through #condition. */
#define CHECK(condition)                                                     \
    do {                                                                     \
        if (!(condition)) {                                                  \
            printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                      \
        }                                                                    \
    } while (0)

/* UTF-16 units without a closing zero; the length is passed separately, and the library adds the
   zero. */
static const uint16_t kHeading[] = {'H', 'e', 'a', 'd', 'i', 'n', 'g'};
static const uint16_t kEmphasis[] = {'E', 'm', 0x00E9};

/* The caller owns the result and must give it to cssfilter_records_free. */
static CssfilterRecords* buildRecords(void) {
    CssfilterRecords* records = cssfilter_records_create();
    CssfilterStyleFields fields;
    CssfilterAttribute cell;
    uint32_t index = 0;
    CHECK(records != NULL);
    if (records == NULL) return NULL;

    /* Fills every field before a few are changed. The read-back check relies on it: textColor is
       not set here and must return as CSSFILTER_NO_TEXT_COLOR. */
    cssfilter_records_default_fields(&fields);
    fields.kind = CSSFILTER_STYLE_PARAGRAPH;
    fields.fontWeight = 700;
    fields.fontSize = -480;
    strcpy(fields.faceName, "Georgia");
    /* A value counts as set through its mask bit, so the bits have to match the fields assigned
       above. */
    fields.charMask = CSSFILTER_CHAR_MASK_WEIGHT | CSSFILTER_CHAR_MASK_SIZE | CSSFILTER_CHAR_MASK_FACE;
    fields.leftIndent = 360;
    fields.paraMask = CSSFILTER_PARA_MASK_LEFT_INDENT;
    CHECK(cssfilter_records_add_style(records, &fields, kHeading, 7, &index) == CSSFILTER_RECORDS_OK);
    CHECK(index == 0);

    /* attrSize and the rest of the frame are not assigned below, so they must start at zero, not
       as stack leftovers. */
    memset(&cell, 0, sizeof cell);
    cell.attrType = CSSFILTER_ATTR_DISPLAY;
    cell.attrCode = 19;
    cell.hasFrame = 1;
    cell.frame.padding[0] = 30;
    cell.frame.borderColors[2] = 0x0000FFu;
    cell.frame.frameMask = 0x400u;
    CHECK(cssfilter_records_add_attribute(records, 0, &cell) == CSSFILTER_RECORDS_OK);

    /* Starts afresh, or the heading's face, size and indent would carry over into the second
       style. */
    cssfilter_records_default_fields(&fields);
    fields.kind = CSSFILTER_STYLE_CHARACTER;
    fields.italic = 1;
    fields.charMask = CSSFILTER_CHAR_MASK_ITALIC;
    fields.parentIndex = 1;
    CHECK(cssfilter_records_add_style(records, &fields, kEmphasis, 3, &index) == CSSFILTER_RECORDS_OK);
    CHECK(index == 1);
    return records;
}

/* Returns a malloc buffer that the caller frees, or NULL, and leaves its length in size. */
static uint8_t* writeContainer(const CssfilterRecords* records, uint64_t* size) {
    uint8_t* bytes = NULL;
    CssfilterRecordsError error;
    /* A null buffer with capacity 0 asks for the size only. */
    CHECK(cssfilter_records_write(records, CSSFILTER_RECORDS_EXPORT_CONTAINER, NULL, 0, size, &error) ==
          CSSFILTER_RECORDS_OK);
    bytes = (uint8_t*)malloc((size_t)*size);
    CHECK(bytes != NULL);
    if (bytes == NULL) return NULL;
    /* The capacity is passed by value before the call, so the same variable can also receive the
       size written. */
    CHECK(cssfilter_records_write(records, CSSFILTER_RECORDS_EXPORT_CONTAINER, bytes, *size, size, &error) ==
          CSSFILTER_RECORDS_OK);
    return bytes;
}

static void checkReadBack(const uint8_t* bytes, uint64_t size) {
    CssfilterRecords* records = NULL;
    CssfilterRecordsError error;
    CssfilterStyle style;
    CssfilterAttribute attribute;
    char name[16];
    uint64_t needed = 0;

    CHECK(cssfilter_records_read(bytes, size, &records, &error) == CSSFILTER_RECORDS_OK);
    /* A refused read leaves the handle NULL, and the checks below would have nothing to look at. */
    if (records == NULL) return;
    CHECK(cssfilter_records_source(records) == CSSFILTER_RECORDS_EXPORT_CONTAINER);
    CHECK(cssfilter_records_count(records) == 2);

    CHECK(cssfilter_records_style(records, 0, &style) == CSSFILTER_RECORDS_OK);
    CHECK(style.offset == 66);
    /* nameUnits leaves out the closing zero, which is still there at index 7. */
    CHECK(style.nameUnits == 7 && memcmp(style.name, kHeading, sizeof kHeading) == 0 && style.name[7] == 0);
    CHECK(style.fields.kind == CSSFILTER_STYLE_PARAGRAPH);
    CHECK(style.fields.fontWeight == 700 && style.fields.fontSize == -480);
    CHECK(strcmp(style.fields.faceName, "Georgia") == 0);
    CHECK(style.fields.leftIndent == 360);
    CHECK(style.fields.textColor == CSSFILTER_NO_TEXT_COLOR);
    /* Seven units and the zero, two bytes each. */
    CHECK(style.fields.nameBytes == 16);
    /* The fixed part, the name and the one attribute record with a frame: 390 bytes. Neither size
       was set by buildRecords; the writer works them out. */
    CHECK(style.fields.recordSize == 274 + 16 + 100);
    CHECK(style.attributeCount == 1);
    CHECK(cssfilter_records_attribute(records, 0, 0, &attribute) == CSSFILTER_RECORDS_OK);
    CHECK(attribute.attrSize == 100 && attribute.hasFrame == 1);
    CHECK(attribute.frame.padding[0] == 30 && attribute.frame.borderColors[2] == 0x0000FFu);
    CHECK(attribute.frame.frameMask == 0x400u);

    CHECK(cssfilter_records_style(records, 1, &style) == CSSFILTER_RECORDS_OK);
    CHECK(style.fields.kind == CSSFILTER_STYLE_CHARACTER && style.fields.italic == 1);
    CHECK(style.fields.parentIndex == 1);
    CHECK(cssfilter_records_name_utf8(records, 1, name, sizeof name, &needed) == CSSFILTER_RECORDS_OK);
    /* The accented letter takes two bytes in UTF-8, so E, m, those two and the closing zero make
       5. */
    CHECK(strcmp(name, "Em\xC3\xA9") == 0 && needed == 5);
    CHECK(cssfilter_records_style(records, 2, &style) == CSSFILTER_RECORDS_INVALID_ARGUMENT);
    cssfilter_records_free(records);
}

/* A container whose style table claims a third record that is not there:
 * refused, with the offset where it would start. */
static void checkRefusal(uint8_t* bytes, uint64_t size) {
    CssfilterRecords* records = NULL;
    CssfilterRecordsError error;
    char expected[64];
    /* The low byte of the record count, at byte 64, just ahead of the first record at 66. The data
       itself stays the same length, so a third record would have to start exactly at size. */
    bytes[24 + 40] = 3;
    CHECK(cssfilter_records_read(bytes, size, &records, &error) == CSSFILTER_RECORDS_TRUNCATED);
    CHECK(records == NULL);
    CHECK(error.code == CSSFILTER_RECORDS_TRUNCATED && error.offset == size);
    sprintf(expected, "byte %u: expected style record 3", (unsigned)size);
    /* Compares only the start of the message, leaving the wording after it free. */
    CHECK(strncmp(error.message, expected, strlen(expected)) == 0);
    CHECK(strcmp(cssfilter_records_result_name(CSSFILTER_RECORDS_TRUNCATED), "truncated") == 0);
    /* Puts the true count back, so the caller's buffer is a valid container again. */
    bytes[24 + 40] = 2;
}

/* A leading entry whose variable part claims 0xFFFFFFFF bytes: refused at
 * its length field, also where 36 + that length wraps (a 32-bit build). */
static void checkHugeLeadingEntry(void) {
    uint8_t bytes[120];
    CssfilterRecords* records = NULL;
    CssfilterRecordsError error;
    memset(bytes, 0, sizeof bytes);
    /* 1800 is 0x0708, stored low byte first as 08 07. */
    bytes[0] = 1800 & 0xFF; /* version 1800 */
    bytes[1] = 1800 >> 8;
    bytes[2] = 1;           /* one section */
    bytes[4] = 14;          /* first section at 14 */
    bytes[8] = 1;           /* one leading entry: layout A */
    bytes[10] = 14;         /* at byte 14 */
    /* In 32 bits, 36 plus 0xFFFFFFFF wraps to 35, which would seem to fit in these 120 bytes; the
       length has to be compared with the bytes left instead. */
    memset(bytes + 14 + 22, 0xFF, 4);
    CHECK(cssfilter_records_read(bytes, sizeof bytes, &records, &error) == CSSFILTER_RECORDS_TRUNCATED);
    CHECK(error.offset == 14 + 22);
    CHECK(records == NULL);
}

int main(void) {
    CssfilterRecords* records = buildRecords();
    uint64_t size = 0;
    uint8_t* bytes = NULL;
    if (records == NULL) return 1;
    bytes = writeContainer(records, &size);
    /* The bytes stand on their own from here, so the records can go before they are read back. */
    cssfilter_records_free(records);
    if (bytes == NULL) return 1;
    /* Runs before checkRefusal, which changes the same buffer. */
    checkReadBack(bytes, size);
    checkRefusal(bytes, size);
    checkHugeLeadingEntry();
    free(bytes);
    if (failures != 0) {
        printf("records C API: %d checks failed\n", failures);
        return 1;
    }
    printf("records C API: all checks passed\n");
    return 0;
}
