/*
 * Hands out references to texts kept for the life of the process; an empty text is what marks a
 * sheet as unavailable.
 */
#include "bench_sheets.h"

#include "bench_inputs.h"

namespace cssfilter::bench {

const std::string& sheetText(Sheet sheet) {
    // The first call loads all three texts, whichever sheet it asks for; later calls only pick
    // one.
    static const std::string bootstrap = readCorpusFile(kBootstrap);
    static const std::string bulma = readCorpusFile(kBulma);
    static const std::string corpus = concatenatedCorpus();
    switch (sheet) {
        case Sheet::Bootstrap: return bootstrap;
        case Sheet::Bulma: return bulma;
        case Sheet::Corpus: return corpus;
    }
    return corpus;
}

const std::string* sheetOrSkip(Sheet sheet, benchmark::State& state) {
    const std::string& text = sheetText(sheet);
    if (text.empty()) {
        state.SkipWithError(("corpus not on this machine: " + corpusDir().string()).c_str());
        return nullptr;
    }
    return &text;
}

}  // namespace cssfilter::bench
