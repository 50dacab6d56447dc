// Line and column of a byte offset in a text, for the messages that say
// where something stands. Both count from 1; columns count bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace cssfilter::cli {

// Which characters end a line.
enum class LineBreaks {
    AnyNewline,  // LF, CR LF and a lone CR, as check reports positions
    LineFeed,    // LF only, as the preview page numbers its lines
};

class LineIndex {
public:
    explicit LineIndex(std::string_view text, LineBreaks breaks = LineBreaks::AnyNewline);
    struct Position {
        std::size_t line;
        std::size_t column;
    };
    Position at(std::size_t offset) const;

private:
    std::vector<std::size_t> lineStarts_;
};

}  // namespace cssfilter::cli
