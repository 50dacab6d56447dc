# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=name -DLABEL=text -P embed_file.cmake
#
# Writes a C++ source whose function FUNCTION() returns the bytes of INPUT
# as a std::string_view, and FUNCTION_label() the text LABEL, so that the
# program carries its bundled example wherever it is installed.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${LABEL} by cli/commands/embed_file.cmake; do not edit.
#include <string_view>

namespace cssfilter::cli {
namespace {
constexpr char kBytes[${byte_count} + 1] = {
    ${bytes}0};
}  // namespace

std::string_view ${FUNCTION}() { return std::string_view(kBytes, ${byte_count}); }
const char* ${FUNCTION}_label() { return \"${LABEL}\"; }

}  // namespace cssfilter::cli
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
