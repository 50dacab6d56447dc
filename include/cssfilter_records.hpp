// cssfilter_records.hpp: the records API of cssfilter_records.h for C++20
// hosts, header-only over the C functions (so it serves any compiler that
// can call the C library, the Windows DLL included).
//
//   cssfilter_records::Records records = cssfilter_records::Records::read(block);
//   for (std::size_t i = 0; i < records.size(); ++i) {
//       const cssfilter_records::Style style = records.style(i);
//       ... style.name (std::u16string_view), style.fields, style.attributes
//   }
//   std::vector<std::uint8_t> container = records.write();
//
// Records owns the C handle (moved, never copied). Every failure throws
// cssfilter_records::Error, which carries the C API's code, the byte offset
// and the message; std::bad_alloc for memory that runs out.
#ifndef CSSFILTER_RECORDS_HPP
#define CSSFILTER_RECORDS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cssfilter_records.h"

namespace cssfilter_records {

class Error : public std::runtime_error {
public:
    explicit Error(const CssfilterRecordsError& error)
        : std::runtime_error(error.message), code_(error.code), offset_(error.offset) {}
    Error(CssfilterRecordsResult code, const char* what) : std::runtime_error(what), code_(code), offset_(0) {}

    CssfilterRecordsResult code() const noexcept { return code_; }
    std::uint64_t offset() const noexcept { return offset_; }

private:
    CssfilterRecordsResult code_;
    std::uint64_t offset_;
};

namespace detail {

inline void check(CssfilterRecordsResult result, const CssfilterRecordsError& error) {
    if (result == CSSFILTER_RECORDS_OK) return;
    if (result == CSSFILTER_RECORDS_OUT_OF_MEMORY) throw std::bad_alloc();
    throw Error(error);
}

inline void check(CssfilterRecordsResult result) {
    if (result == CSSFILTER_RECORDS_OK) return;
    if (result == CSSFILTER_RECORDS_OUT_OF_MEMORY) throw std::bad_alloc();
    throw Error(result, cssfilter_records_result_name(result));
}

inline std::uint32_t index32(std::size_t index) {
    if (index > UINT32_MAX) throw Error(CSSFILTER_RECORDS_INVALID_ARGUMENT, "index past the last");
    return static_cast<std::uint32_t>(index);
}

// Writes through `write(buffer, capacity, needed, error)` twice: once for
// the size, once into a vector of that size.
template <typename Write>
std::vector<std::uint8_t> collect(Write write) {
    CssfilterRecordsError error{};
    std::uint64_t needed = 0;
    check(write(nullptr, 0, &needed, &error), error);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(needed));
    check(write(bytes.data(), bytes.size(), &needed, &error), error);
    return bytes;
}

}  // namespace detail

// One style as read: the name is a view into the records and stays valid
// until they are changed or destroyed.
struct Style {
    std::uint64_t offset = 0;
    std::u16string_view name;
    CssfilterStyleFields fields{};
    std::vector<CssfilterAttribute> attributes;
};

// What the importer writes into a record before any property.
inline CssfilterStyleFields defaultFields() {
    CssfilterStyleFields fields{};
    cssfilter_records_default_fields(&fields);
    return fields;
}

class Records {
public:
    // Empty records, to build.
    Records() : records_(cssfilter_records_create()) {
        if (!records_) throw std::bad_alloc();
    }

    // The records of an importer block or an export container.
    static Records read(std::span<const std::uint8_t> data) {
        CssfilterRecords* handle = nullptr;
        CssfilterRecordsError error{};
        detail::check(cssfilter_records_read(data.data(), data.size(), &handle, &error), error);
        return Records(handle);
    }

    // CSSFILTER_RECORDS_IMPORTER_BLOCK, _EXPORT_CONTAINER, or 0 when built.
    std::int32_t source() const noexcept { return cssfilter_records_source(records_.get()); }
    std::size_t size() const noexcept { return cssfilter_records_count(records_.get()); }

    Style style(std::size_t index) const {
        CssfilterStyle style{};
        detail::check(cssfilter_records_style(records_.get(), detail::index32(index), &style));
        Style out;
        out.offset = style.offset;
        out.name = std::u16string_view(reinterpret_cast<const char16_t*>(style.name), style.nameUnits);
        out.fields = style.fields;
        out.attributes.resize(style.attributeCount);
        for (std::uint32_t i = 0; i < style.attributeCount; ++i) {
            detail::check(cssfilter_records_attribute(records_.get(), detail::index32(index), i, &out.attributes[i]));
        }
        return out;
    }

    std::string nameUtf8(std::size_t index) const {
        std::uint64_t needed = 0;
        detail::check(cssfilter_records_name_utf8(records_.get(), detail::index32(index), nullptr, 0, &needed));
        std::string name(static_cast<std::size_t>(needed), '\0');
        detail::check(
            cssfilter_records_name_utf8(records_.get(), detail::index32(index), name.data(), name.size(), &needed));
        name.pop_back();  // the zero
        return name;
    }

    // The index of the style added.
    std::size_t addStyle(const CssfilterStyleFields& fields, std::u16string_view name) {
        std::uint32_t index = 0;
        detail::check(cssfilter_records_add_style(records_.get(), &fields,
                                                  reinterpret_cast<const std::uint16_t*>(name.data()),
                                                  detail::index32(name.size()), &index));
        return index;
    }

    void setFields(std::size_t index, const CssfilterStyleFields& fields) {
        detail::check(cssfilter_records_set_fields(records_.get(), detail::index32(index), &fields));
    }

    void addAttribute(std::size_t styleIndex, const CssfilterAttribute& attribute) {
        detail::check(cssfilter_records_add_attribute(records_.get(), detail::index32(styleIndex), &attribute));
    }

    std::vector<std::uint8_t> write(std::int32_t format = CSSFILTER_RECORDS_EXPORT_CONTAINER) const {
        return detail::collect([&](std::uint8_t* buffer, std::uint64_t capacity, std::uint64_t* needed,
                                   CssfilterRecordsError* error) {
            return cssfilter_records_write(records_.get(), format, buffer, capacity, needed, error);
        });
    }

    // The C handle, still owned by this object.
    CssfilterRecords* handle() const noexcept { return records_.get(); }

private:
    struct Free {
        void operator()(CssfilterRecords* records) const noexcept { cssfilter_records_free(records); }
    };
    explicit Records(CssfilterRecords* handle) : records_(handle) {}

    std::unique_ptr<CssfilterRecords, Free> records_;
};

// The records of an importer block, copied as they are, in an export
// container.
inline std::vector<std::uint8_t> wrapImporterBlock(std::span<const std::uint8_t> block) {
    return detail::collect([&](std::uint8_t* buffer, std::uint64_t capacity, std::uint64_t* needed,
                               CssfilterRecordsError* error) {
        return cssfilter_records_wrap_importer_block(block.data(), block.size(), buffer, capacity, needed, error);
    });
}

}  // namespace cssfilter_records

#endif  // CSSFILTER_RECORDS_HPP
