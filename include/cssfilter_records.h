/*
 * cssfilter_records: the host style records of cssfilter as typed C
 * structures, for hosts that read what WF_Import returns or build what
 * WF_Export reads without hand-coding the byte layout (docs/host-data.md).
 *
 *   cssfilter_records_read   an importer block or an export container ->
 *                            records: each style's fields, name and
 *                            attribute records (with their frames);
 *   cssfilter_records_create, _add_style, _add_attribute, _set_fields
 *                            records built or changed by the host;
 *   cssfilter_records_write  records -> an export container (or an
 *                            importer block) in the caller's memory;
 *   cssfilter_records_wrap_importer_block
 *                            the records of an importer block, copied as
 *                            they are, into an export container.
 *
 * A library of its own beside the filter (libcssfilter_records.so,
 * cssfilter_records.dll): it allocates with the C heap, never with the
 * filter's Global* functions, and it converts nothing to or from CSS.
 *
 * Conventions:
 *   - Records are an opaque handle (CssfilterRecords) that owns every style,
 *     name and attribute; the caller frees it with cssfilter_records_free.
 *     Everything else is a caller-owned structure filled by the library.
 *   - Styles and attributes are indexed from 0. The style at index i is the
 *     one that a parentIndex of i + 1 names (parentIndex counts from 1).
 *   - Every function that can fail returns a CssfilterRecordsResult, 0 on
 *     success. Where it takes a CssfilterRecordsError (which may be NULL),
 *     that receives the code, the byte offset at which the data stops
 *     making sense and a message naming it, for example
 *       "byte 584: expected attrSize of at least 16, found 8".
 *     Every read is bounds-checked: no input makes the library read outside
 *     the data it was given.
 *   - Functions that write into the caller's memory take its capacity and
 *     store the bytes needed; with a NULL buffer they only store the size.
 *   - A handle may be read from many threads at once; a handle that is
 *     changed must not be used by another thread at the same time. Distinct
 *     handles share nothing.
 *
 * On Windows the functions are __cdecl and come from cssfilter_records.dll;
 * define CSSFILTER_RECORDS_STATIC when linking the static library.
 */
#ifndef CSSFILTER_RECORDS_H
#define CSSFILTER_RECORDS_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(CSSFILTER_RECORDS_STATIC)
#    define CSSFILTER_RECORDS_API
#  elif defined(CSSFILTER_RECORDS_BUILDING)
#    define CSSFILTER_RECORDS_API __declspec(dllexport)
#  else
#    define CSSFILTER_RECORDS_API __declspec(dllimport)
#  endif
#  define CSSFILTER_RECORDS_CALL __cdecl
#else
#  if defined(CSSFILTER_RECORDS_BUILDING)
#    define CSSFILTER_RECORDS_API __attribute__((visibility("default")))
#  else
#    define CSSFILTER_RECORDS_API
#  endif
#  define CSSFILTER_RECORDS_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- results */

typedef int32_t CssfilterRecordsResult;

#define CSSFILTER_RECORDS_OK 0
#define CSSFILTER_RECORDS_INVALID_ARGUMENT 1   /* a NULL pointer, an index past the last, a size that cannot be */
#define CSSFILTER_RECORDS_OUT_OF_MEMORY 2
#define CSSFILTER_RECORDS_TRUNCATED 3          /* a part runs past the end of the data or of what holds it */
#define CSSFILTER_RECORDS_BAD_OFFSET 4         /* an offset in the data leads outside it */
#define CSSFILTER_RECORDS_BAD_SIZE 5           /* a size or count in the data that cannot be right */
#define CSSFILTER_RECORDS_UNTERMINATED_NAME 6  /* a style name without its zero unit within nameBytes */
#define CSSFILTER_RECORDS_TOO_LARGE 7          /* more than the fields of the format can count */
#define CSSFILTER_RECORDS_BUFFER_TOO_SMALL 8   /* the caller's buffer is smaller than the bytes needed */

typedef struct CssfilterRecordsError {
    uint64_t offset;   /* byte in the data (or in the output being built) */
    int32_t code;      /* one of CSSFILTER_RECORDS_* */
    char message[500]; /* zero-terminated ASCII, cut short if longer */
} CssfilterRecordsError;

/* "truncated", "bad offset", ...; "unknown" for any other value. */
CSSFILTER_RECORDS_API const char* CSSFILTER_RECORDS_CALL cssfilter_records_result_name(CssfilterRecordsResult result);

/* ---- codes of the record (docs/host-data.md) */

#define CSSFILTER_STYLE_NEITHER 0
#define CSSFILTER_STYLE_PARAGRAPH 1
#define CSSFILTER_STYLE_CHARACTER 2

#define CSSFILTER_NO_TEXT_COLOR 0x40000000u
#define CSSFILTER_NO_BACK_COLOR 0x50000000u

#define CSSFILTER_CHAR_MASK_FACE 0x1u
#define CSSFILTER_CHAR_MASK_SIZE 0x2u
#define CSSFILTER_CHAR_MASK_WEIGHT 0x4u
#define CSSFILTER_CHAR_MASK_ITALIC 0x8u
#define CSSFILTER_CHAR_MASK_UNDERLINE 0x10u
#define CSSFILTER_CHAR_MASK_STRIKE_OUT 0x20u
#define CSSFILTER_CHAR_MASK_TEXT_COLOR 0x80u
#define CSSFILTER_CHAR_MASK_BACK_COLOR 0x100u

#define CSSFILTER_PARA_MASK_ALIGNMENT 0x1u
#define CSSFILTER_PARA_MASK_LEFT_INDENT 0x2u
#define CSSFILTER_PARA_MASK_RIGHT_INDENT 0x4u
#define CSSFILTER_PARA_MASK_FIRST_INDENT 0x8u
#define CSSFILTER_PARA_MASK_SPACE_BEFORE 0x10u
#define CSSFILTER_PARA_MASK_SPACE_AFTER 0x20u
#define CSSFILTER_PARA_MASK_LINE_SPACING 0x40u
#define CSSFILTER_PARA_MASK_BORDER_FLAGS 0x80u
#define CSSFILTER_PARA_MASK_BORDER_WIDTH 0x100u
#define CSSFILTER_PARA_MASK_BORDER_SPACE 0x200u
#define CSSFILTER_PARA_MASK_LIST_TYPE 0x800u
#define CSSFILTER_PARA_MASK_LIST_START 0x1000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_217 0x2000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_221 0x4000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_223 0x8000u
#define CSSFILTER_PARA_MASK_BULLET_CHAR 0x10000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_226 0x20000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_216 0x40000u
#define CSSFILTER_PARA_MASK_LIST_FIELD_219 0x80000u
#define CSSFILTER_PARA_MASK_KEEP_BREAK_FLAGS 0x100000u
#define CSSFILTER_PARA_MASK_BORDER_COLOR 0x200000u

/* attrType of an attribute record, and valueType. */
#define CSSFILTER_ATTR_DISPLAY 1u
#define CSSFILTER_ATTR_RELATIVE_FONT_SIZE 2u
#define CSSFILTER_ATTR_MARGIN_LEFT 4u
#define CSSFILTER_ATTR_MARGIN_TOP 5u
#define CSSFILTER_ATTR_MARGIN_RIGHT 6u
#define CSSFILTER_ATTR_MARGIN_BOTTOM 7u
#define CSSFILTER_ATTR_WHITE_SPACE 8u
#define CSSFILTER_ATTR_WIDTH 9u
#define CSSFILTER_ATTR_RELATIVE_TEXT_INDENT 12u
#define CSSFILTER_ATTR_POSITION 13u
#define CSSFILTER_ATTR_OFFSET_TOP 14u
#define CSSFILTER_ATTR_OFFSET_LEFT 15u
#define CSSFILTER_ATTR_OFFSET_RIGHT 16u
#define CSSFILTER_ATTR_OFFSET_BOTTOM 17u
#define CSSFILTER_ATTR_HEIGHT 18u
#define CSSFILTER_ATTR_FLOAT 19u
#define CSSFILTER_ATTR_PAGE_BREAK_AFTER 20u
#define CSSFILTER_ATTR_PAGE_BREAK_BEFORE 21u
#define CSSFILTER_ATTR_STACKING_ORDER 22u
#define CSSFILTER_ATTR_OPACITY 23u
#define CSSFILTER_ATTR_BACKGROUND_OPACITY 24u
#define CSSFILTER_ATTR_DIRECTION 25u

#define CSSFILTER_VALUE_NONE 0u
#define CSSFILTER_VALUE_INT32 3u
#define CSSFILTER_VALUE_UINT8 17u

/* ---- the typed records */

/*
 * The 274-byte fixed part of a style record, field by field, with the
 * meanings of docs/host-data.md. The face names are zero-terminated here;
 * the record holds at most 32 bytes (faceName) and 32 units (faceNameW) of
 * them, so the last element is always zero and a longer text is cut.
 *
 * recordSize and nameBytes are what the record holds when read. When
 * writing, recordSize is worked out; nameBytes 0 is worked out from the
 * name, any other value must hold the name and its zero unit (the bytes
 * beyond are zero).
 */
typedef struct CssfilterStyleFields {
    uint32_t recordSize;
    uint16_t kind;          /* CSSFILTER_STYLE_* */
    int16_t parentIndex;    /* based-on style, counted from 1; below 2: none */
    int16_t fontSize;       /* negative twips: -240 is 12pt */
    uint16_t fontWeight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    char faceName[33];      /* ANSI code page */
    uint16_t faceNameW[33]; /* UTF-16 */
    uint32_t textColor;     /* COLORREF 0x00BBGGRR */
    uint32_t backColor;
    uint16_t paraFlags;
    int16_t leftIndent;     /* twips */
    int16_t rightIndent;
    int16_t firstIndent;
    int16_t spaceBefore;
    int16_t spaceAfter;
    uint16_t lineSpacing;
    uint16_t borderFlags;
    uint16_t borderWidth;
    uint16_t borderSpace;
    uint16_t listType;
    uint16_t listStart;
    uint8_t listField216;
    uint16_t listField217;
    uint16_t listField219;
    uint16_t listField221;
    uint16_t listField223;
    uint16_t listField226;
    uint16_t bulletChar;
    uint32_t borderColor;
    uint32_t paraBackColor;
    uint16_t nameBytes;
    uint32_t charMask;      /* CSSFILTER_CHAR_MASK_* */
    uint32_t paraMask;      /* CSSFILTER_PARA_MASK_* */
} CssfilterStyleFields;

/* The 84-byte frame of a display record of 100 bytes; sides left, top,
 * right, bottom. */
typedef struct CssfilterFrame {
    uint16_t borderWidths[4];
    uint16_t padding[4];
    uint32_t frameBackColor;
    uint8_t verticalAlign;
    uint32_t borderColors[4];
    uint32_t frameMask;
} CssfilterFrame;

/*
 * One attribute record. attrValue is the i32 (valueType 3) or the u8
 * (valueType 17) after the head. hasFrame says that `frame` follows the head
 * (a display record, valueType 0, of 100 bytes or more).
 *
 * attrSize is what the record holds when read. When writing, 0 is worked
 * out (16, 17 or 20, or 100 with a frame); any other value must hold the
 * head, the value and the frame (the bytes beyond are zero).
 */
typedef struct CssfilterAttribute {
    uint64_t offset; /* in the data read; 0 for an attribute added */
    uint32_t attrSize;
    uint32_t attrType;  /* CSSFILTER_ATTR_* */
    uint32_t attrCode;
    uint32_t valueType; /* CSSFILTER_VALUE_* */
    int32_t attrValue;
    uint32_t hasFrame;  /* 1 or 0 */
    CssfilterFrame frame;
} CssfilterAttribute;

/* One style as read: its place, its name and how many attribute records
 * follow the name. `name` belongs to the records and stays valid until they
 * are changed or freed. */
typedef struct CssfilterStyle {
    uint64_t offset;          /* of the record in the data read; 0 for a style added */
    const uint16_t* name;     /* UTF-16, zero-terminated */
    uint32_t nameUnits;       /* without the zero unit */
    uint32_t attributeCount;
    CssfilterStyleFields fields;
} CssfilterStyle;

typedef struct CssfilterRecords CssfilterRecords;

/* ---- reading */

#define CSSFILTER_RECORDS_IMPORTER_BLOCK 1
#define CSSFILTER_RECORDS_EXPORT_CONTAINER 2

/*
 * Reads the records of an importer block or an export container. The u32 at
 * byte 4 tells them apart: 12 (headerBytes) is an importer block, anything
 * else an export container. Fails on the first part that does not fit (the
 * error names its offset), and on a style name without its zero unit; on
 * failure *records is set to NULL. The data is not kept.
 */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_read(const uint8_t* data, uint64_t size, CssfilterRecords** records, CssfilterRecordsError* error);

/* CSSFILTER_RECORDS_IMPORTER_BLOCK or _EXPORT_CONTAINER for records that
 * were read, 0 for records created. */
CSSFILTER_RECORDS_API int32_t CSSFILTER_RECORDS_CALL cssfilter_records_source(const CssfilterRecords* records);

CSSFILTER_RECORDS_API uint32_t CSSFILTER_RECORDS_CALL cssfilter_records_count(const CssfilterRecords* records);

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_style(const CssfilterRecords* records, uint32_t index, CssfilterStyle* style);

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL cssfilter_records_attribute(
    const CssfilterRecords* records, uint32_t styleIndex, uint32_t attributeIndex, CssfilterAttribute* attribute);

/* The style's name as zero-terminated UTF-8 (an unpaired surrogate becomes
 * U+FFFD); *needed receives its bytes, the zero included. */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL cssfilter_records_name_utf8(
    const CssfilterRecords* records, uint32_t index, char* buffer, uint64_t capacity, uint64_t* needed);

/* ---- the layout table: every field of the fixed part with its mask bit */

#define CSSFILTER_MASK_NONE 0     /* always meaningful */
#define CSSFILTER_MASK_CHAR 1     /* meaningful when maskBits & charMask */
#define CSSFILTER_MASK_PARA 2     /* meaningful when maskBits & paraMask */

typedef struct CssfilterFieldLayout {
    const char* name;  /* "fontSize", as CssfilterStyleFields calls it */
    uint32_t offset;   /* from the start of the record */
    uint32_t width;    /* bytes */
    uint32_t maskWord; /* CSSFILTER_MASK_* */
    uint32_t maskBits;
} CssfilterFieldLayout;

/* The fields in the order of their offsets. */
CSSFILTER_RECORDS_API uint32_t CSSFILTER_RECORDS_CALL cssfilter_records_field_count(void);

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_field_layout(uint32_t fieldIndex, CssfilterFieldLayout* layout);

/* The value of an integer field (signed where the field is); the two face
 * names give CSSFILTER_RECORDS_INVALID_ARGUMENT. */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_field_value(const CssfilterStyleFields* fields, uint32_t fieldIndex, int64_t* value);

/* 1 when the field's mask bit is set in the fields' masks, or the field has
 * none; 0 when not; -1 for an index past the last. */
CSSFILTER_RECORDS_API int32_t CSSFILTER_RECORDS_CALL
cssfilter_records_field_is_marked(const CssfilterStyleFields* fields, uint32_t fieldIndex);

/* ---- building */

/* Empty records; NULL when out of memory. */
CSSFILTER_RECORDS_API CssfilterRecords* CSSFILTER_RECORDS_CALL cssfilter_records_create(void);

/* NULL is allowed. */
CSSFILTER_RECORDS_API void CSSFILTER_RECORDS_CALL cssfilter_records_free(CssfilterRecords* records);

/* What the importer writes into a record before any property: zero, but no
 * text colour, no backgrounds and the "no border" border flags. */
CSSFILTER_RECORDS_API void CSSFILTER_RECORDS_CALL cssfilter_records_default_fields(CssfilterStyleFields* fields);

/* Appends a style named by `nameUnits` UTF-16 units (no zero among them);
 * *index (may be NULL) receives its index. */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_add_style(CssfilterRecords* records, const CssfilterStyleFields* fields, const uint16_t* name,
                            uint32_t nameUnits, uint32_t* index);

/* Replaces the fixed fields of a style (its name and attributes stay). */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_set_fields(CssfilterRecords* records, uint32_t index, const CssfilterStyleFields* fields);

/* Appends an attribute record to a style (its offset is not read). */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL cssfilter_records_add_attribute(
    CssfilterRecords* records, uint32_t styleIndex, const CssfilterAttribute* attribute);

/* ---- writing */

/*
 * Writes the records as an export container (the smallest one WF_Export
 * reads: version 1800, one section of kind 2, the style table, then the
 * records from byte 66) or as an importer block ({totalBytes, 12,
 * recordCount}, then the records). *needed receives the bytes of the whole
 * output; a NULL buffer only asks for that; a smaller capacity writes
 * nothing and gives CSSFILTER_RECORDS_BUFFER_TOO_SMALL.
 */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_write(const CssfilterRecords* records, int32_t format, uint8_t* buffer, uint64_t capacity,
                        uint64_t* needed, CssfilterRecordsError* error);

/*
 * The records of an importer block, copied as they are (unchecked), into
 * the export container that cssfilter_records_write writes. Only the
 * block's header is checked: 12 bytes, headerBytes 12, totalBytes within
 * `size`, at most 65535 records.
 */
CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_wrap_importer_block(const uint8_t* block, uint64_t size, uint8_t* buffer, uint64_t capacity,
                                      uint64_t* needed, CssfilterRecordsError* error);

#ifdef __cplusplus
}
#endif

#endif /* CSSFILTER_RECORDS_H */
