// The style record being built: the fields of its fixed part, kept apart
// until the record is finished, and the bytes appended behind it (name and
// attribute records), which go straight into the staging buffer. The
// attribute writers fill the fields and reach the style's merged
// declarations through it.
//
// recordSize always counts the bytes appended so far, the fixed part
// included; finish() serialises the fields once, over the room that begin()
// left for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/little_endian.h"
#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/style_record.h"
#include "import/converted_styles.h"
#include "import/staging_buffer.h"
#include "model/stylesheet.h"

namespace cssfilter {

class RecordBuilder {
public:
    RecordBuilder(StagingBuffer& staging, const Stylesheet& styleSheet, ConvertedStyles& converted)
        : staging_(staging), styleSheet_(styleSheet), converted_(converted) {}
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;

    // Starts a record with the import defaults, the name's length in
    // nameBytes, and appends room for the fixed part and the name.
    void begin(std::string_view styleName, ConstBytes nameUnits);
    // Writes the fields over the room left for them.
    void finish();

    // The fields of the record being built.
    StyleRecordFields& fields() { return fields_; }
    const StyleRecordFields& fields() const { return fields_; }
    // Takes every field of another record's fixed part, except this
    // record's size and name length.
    void takeFields(const StyleRecordFields& other);
    void addCharMask(std::uint32_t bits) { fields_.charMask |= bits; }
    void addParaMask(std::uint32_t bits) { fields_.paraMask |= bits; }
    // The attribute records appended so far (after the fixed part and name).
    ConstBytes attributes();

    void append(ConstBytes bytes);
    // {16, type, code, 0}
    void appendCodeAttribute(std::uint32_t type, std::uint32_t code);
    // {20, type, code, 3, value}
    void appendIntAttribute(std::uint32_t type, std::uint32_t code, std::int32_t value);
    // {17, type, 0, 17, value}
    void appendByteAttribute(std::uint32_t type, std::uint8_t value);
    // The head of a display attribute record; a FrameRecord must follow when
    // `withFrame`.
    void appendDisplayHead(std::uint32_t code, bool withFrame);
    // The 84 bytes of a frame, right behind the display head.
    void appendFrame(const FrameFields& frame);

    // The merged declarations of the style's name (none until set).
    void useDeclarations(const DeclarationSet* declarations) { styleDecls_ = declarations; }
    bool hasDeclarations() const { return styleDecls_ != nullptr && !styleDecls_->empty(); }
    // The merged value of a property, or an empty text.
    std::string_view propertyText(std::int16_t property) const {
        return styleDecls_ != nullptr ? styleDecls_->valueOf(property) : std::string_view();
    }
    // The value keyword id of propertyText (exact letter case), 0 when none.
    std::int16_t propertyKeyword(std::int16_t property) const;
    // The declarations of the rules with the style's name, in source order,
    // duplicates kept; of a rule with several selectors only those that can
    // still decide the record (see decisive_declarations.h). Gathered on the
    // first call for a record (the border, frame and margin writers all walk
    // them) and kept in the builder until the next begin().
    const std::vector<const Declaration*>& collectDeclarations();

    bool hasFrame() const { return hasFrame_; }
    void setHasFrame(bool frame) { hasFrame_ = frame; }

private:
    StagingBuffer& staging_;
    const Stylesheet& styleSheet_;
    ConvertedStyles& converted_;
    void appendAttribute(const AttributeFields& attribute);

    StyleRecordFields fields_;
    // The style's name, as the caller's text: it must outlive the record.
    std::string_view styleName_;
    const DeclarationSet* styleDecls_ = nullptr;
    bool hasFrame_ = false;
    // What collectDeclarations gathered for the record being built.
    struct CollectedDeclarations {
        std::vector<const Declaration*> list;  // its buffer is reused record after record
        bool gathered = false;                 // for this record
    };
    CollectedDeclarations collected_;
};

}  // namespace cssfilter
