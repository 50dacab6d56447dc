// The frame every conversion runs in: create one converter object from the
// export's arguments, run it, destroy it, and turn the outcome into the
// export's 16-bit result. This is the only place where exceptions stop.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "base/filter_error.h"

namespace cssfilter {

template <typename Converter, typename... Arguments>
std::uint16_t runConversion(Arguments... arguments) noexcept {
    std::uint16_t result = toResult(FilterError::None);
    std::unique_ptr<Converter> converter;
    try {
        converter = std::make_unique<Converter>(arguments...);
        converter->run();
    } catch (FilterError code) {
        result = toResult(code);
    } catch (...) {
        // Failed allocations of objects, a broken invariant (a fault of the
        // filter itself, see base/invariant.h) and anything else unexpected.
        result = toResult(FilterError::General);
    }
    converter.reset();  // releases whatever the converter still owns
    return result;
}

}  // namespace cssfilter
