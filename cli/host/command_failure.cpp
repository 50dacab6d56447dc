/*
 * Words the failures of import and export and throws them as ConversionFailure. The throwing
 * functions share failureMessage, which joins the direction, the number and filterErrorMeaning, so
 * that the wording stays the same with or without a cause.
 */
#include "cli/host/command_failure.h"

namespace cssfilter::cli {

std::string filterErrorMeaning(Direction direction, unsigned code) {
    const bool import = direction == Direction::Import;
    switch (code) {
        // The one code whose meaning depends on the direction.
        case 1:
            return import ? "bad input data: the CSS text is empty or cannot be read"
                          : "bad input data: the host style data is malformed or older than version 900";
        case 3: return "out of global memory";
        case 5: return "output failure: the output could not be cut or written";
        case 9: return "general failure";
        case 10: return "host style data version too new (above 1800)";
        case 11: return "a style name cannot be written as a CSS selector";
        // A code not listed still gives a full message: 7 on import reads "import failed: error 7:
        // unknown error".
        default: return "unknown error";
    }
}

namespace {

std::string failureMessage(Direction direction, unsigned code) {
    const char* what = direction == Direction::Import ? "import" : "export";
    return std::string(what) + " failed: error " + std::to_string(code) + ": " + filterErrorMeaning(direction, code);
}

}  // namespace

void failConversion(Direction direction, unsigned code) {
    throw ConversionFailure(direction, code, failureMessage(direction, code));
}

// The flag travels in the exception, where importCause in css_input.cpp reads it to explain error
// 9.
void failImport(unsigned code, bool allocationFailed) {
    throw ConversionFailure(Direction::Import, code, failureMessage(Direction::Import, code), allocationFailed);
}

void failConversion(Direction direction, unsigned code, const std::string& cause) {
    throw ConversionFailure(direction, code, failureMessage(direction, code) + ": " + cause);
}

}  // namespace cssfilter::cli
