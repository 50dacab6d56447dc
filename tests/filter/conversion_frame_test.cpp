// The frame turns a raised code into the result, a broken invariant and
// anything else into 9, and always destroys the converter.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "base/invariant.h"
#include "filter/conversion_frame.h"

namespace {

using cssfilter::FilterError;

// Passes converters with a chosen ending through runConversion and checks the number it returns.
// FakeConverter acts out the Outcome of each row, and its destructor raises this shared counter,
// so the test can tell afterwards whether the object was destroyed. FailingConstruction covers the
// case where no object ever comes to exist.
int destroyed = 0;

enum class Outcome { Complete, RaiseCode, BreakInvariant, ThrowBadAlloc, ThrowOther };

class FakeConverter {
public:
    FakeConverter(Outcome outcome, FilterError code) : outcome_(outcome), code_(code) {}
    ~FakeConverter() { ++destroyed; }
    void run() {
        switch (outcome_) {
            case Outcome::Complete: return;
            // Nothing returns after raise, so if it came back, control would fall into the next
            // case.
            case Outcome::RaiseCode: cssfilter::raise(code_);
            case Outcome::BreakInvariant: cssfilter::requireInvariant(false, "broken"); return;
            case Outcome::ThrowBadAlloc: throw std::bad_alloc();
            case Outcome::ThrowOther: throw std::runtime_error("unexpected");
        }
    }

private:
    Outcome outcome_;
    FilterError code_;
};

class FailingConstruction {
public:
    // The int gives runConversion an argument to pass on; the throw leaves before run could be
    // called.
    explicit FailingConstruction(int) { throw std::bad_alloc(); }
    void run() {}
};

struct FrameCase {
    Outcome outcome;
    // Used only by RaiseCode; the rows with other outcomes pass None.
    FilterError code;
    std::uint16_t expected;
};

class ConversionFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(ConversionFrame, MapsOutcomeToResultAndDestroysTheConverter) {
    // The counter outlives a row, so without this reset a second row in the same process would see
    // 2.
    destroyed = 0;
    const auto& c = GetParam();
    EXPECT_EQ((cssfilter::runConversion<FakeConverter>(c.outcome, c.code)), c.expected);
    EXPECT_EQ(destroyed, 1);
}

// A raised OutOfMemory gives 3, but a thrown std::bad_alloc gives 9, as the runtime_error does.
INSTANTIATE_TEST_SUITE_P(Outcomes, ConversionFrame,
                         testing::Values(FrameCase{Outcome::Complete, FilterError::None, 0},
                                         FrameCase{Outcome::RaiseCode, FilterError::BadInput, 1},
                                         FrameCase{Outcome::RaiseCode, FilterError::OutOfMemory, 3},
                                         FrameCase{Outcome::RaiseCode, FilterError::OutputFailed, 5},
                                         FrameCase{Outcome::RaiseCode, FilterError::VersionTooNew, 10},
                                         FrameCase{Outcome::RaiseCode, FilterError::StyleNameNotSelector, 11},
                                         FrameCase{Outcome::BreakInvariant, FilterError::None, 9},
                                         FrameCase{Outcome::ThrowBadAlloc, FilterError::None, 9},
                                         FrameCase{Outcome::ThrowOther, FilterError::None, 9}));

TEST(ConversionFrameConstruction, FailedConstructionGivesNine) {
    EXPECT_EQ(cssfilter::runConversion<FailingConstruction>(1), 9);
}

}  // namespace
