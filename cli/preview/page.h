// The preview as one self-contained HTML page: its own stylesheet and
// script inline, nothing loaded from anywhere (its content security policy
// forbids it, so a url() in a specimen fetches nothing).
//
// The page is light at any size: the styles are data (one JSON list, the
// notes that many declarations share written once), and the page's script
// shows them a page of styles at a time, filling each style's section with
// its specimens and differences as it scrolls into view. A box finds a
// style by name and jumps to it. All specimens share one stylesheet and
// two templates; each is a shadow tree of its own, so no style of one
// reaches another specimen or the page, and it grows to its content.
//
// The page marks what a test needs to find without reading the prose:
// every style section carries data-style-name (and data-rendered once
// filled), every difference item data-outcome ("changed", "dropped",
// "overridden", "added", "no-css"); its declarations sit in
// code.declaration (one, or for "added" all that share one reason) and its
// findings in .note; each specimen is a div.specimen with data-side
// ("before", "after") whose shadow tree holds the styled element .styled.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cli/preview/model.h"

namespace cssfilter::cli {

// Writes the page while the styles go by; `page()` once they are done.
class PreviewPage : public PreviewListener {
public:
    PreviewPage(std::string title, std::size_t maxStyles);

    void source(const SourceSheet& sheet, std::size_t totalStyles) override;
    void style(PreviewStyle&& style) override { write(style); }
    // The style's entry in the page's data.
    void write(const PreviewStyle& style);
    void end(const PreviewEnd& end) override;

    // The whole page; the writer is spent.
    std::string page() { return std::move(html_); }

private:
    std::size_t noteIndex(const std::string& note);

    std::string title_;
    std::size_t maxStyles_;
    const SourceSheet* sheet_ = nullptr;
    std::string html_;
    bool firstStyle_ = true;
    std::vector<bool> ruleWritten_;
    std::unordered_map<std::string, std::size_t> notes_;
    std::string notesJson_;
    // The styles whose export fails: record, name, why.
    std::vector<std::tuple<std::size_t, std::string, std::string>> failures_;
};

std::string renderPreviewPage(const PreviewReport& report);

}  // namespace cssfilter::cli
