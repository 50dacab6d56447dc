// The name of a host style as export uses it: read from the record's
// UTF-16 name (never beyond nameBytes), turned into the CSS selector text,
// and the tests for the styles named "body" and "[NORMAL]".
//
// Every function here takes the bytes from the start of the record to the
// end of the exporter's record copy (StyleRecords::fromRecord): nameBytes is
// taken at face value, so a name may run on past its own record, into the
// next one, exactly as the records lie in the copy.
#pragma once

#include <optional>
#include <string>

#include "base/little_endian.h"
#include "platform/win32.h"

namespace cssfilter {

using WideText = std::basic_string<WCHAR>;

// The name's units up to its terminating zero, at most nameBytes / 2 of
// them. Raises FilterError 1 when the copy ends before either.
WideText readStyleName(ConstBytes recordOnward);

// The name in the ANSI code page with every blank made an underscore.
// Raises FilterError 11 when it holds # { } / @ or a backslash.
std::string styleSelectorText(ConstBytes recordOnward);

// The first character of the name in the ANSI code page for which
// styleSelectorText raises 11, or nothing when it raises none; the cssfilter
// command uses it to tell which style export refuses, and why.
std::optional<char> characterRefusedInSelector(ConstBytes recordOnward);

// nameBytes is 10 and the first four units spell "body" in any letter case.
bool isBodyStyle(ConstBytes recordOnward);

// These two read the name up to its zero unit whatever nameBytes says; the
// end of the copy ends the name.

// The zero-terminated name is "body" in any letter case.
bool isNamedBody(ConstBytes recordOnward);

// The zero-terminated name is "[NORMAL]" with its letters a to z in any case.
bool isNamedNormal(ConstBytes recordOnward);

}  // namespace cssfilter
