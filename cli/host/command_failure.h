// How a command gives up: an exit status and one line for standard error.
// Exit statuses: a failed conversion returns its FilterError code (1, 3, 5,
// 9, 10, 11); the command's own failures keep to the same meanings where
// they share one (1 host data that makes no sense, 3 out of memory), a
// usage error is 2, and a file or stream that cannot be read or written is
// 74 (EX_IOERR of sysexits.h), which no filter code uses.
#pragma once

#include <stdexcept>
#include <string>

namespace cssfilter::cli {

constexpr int kExitBadData = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutOfMemory = 3;
constexpr int kExitSoftware = 70;  // a fault of the command itself (EX_SOFTWARE)
constexpr int kExitInputOutput = 74;

class CommandFailure : public std::runtime_error {
public:
    CommandFailure(int exitStatus, const std::string& message) : std::runtime_error(message), exitStatus_(exitStatus) {}
    int exitStatus() const { return exitStatus_; }

private:
    int exitStatus_;
};

// What a FilterError code means, for the direction that raised it.
enum class Direction { Import, Export };
std::string filterErrorMeaning(Direction direction, unsigned code);

// A failed WF_Import or WF_Export, with the conversion's code as exit
// status, so that a command can add what it knows of the cause.
class ConversionFailure : public CommandFailure {
public:
    ConversionFailure(Direction direction, unsigned code, const std::string& message, bool allocationFailed = false)
        : CommandFailure(static_cast<int>(code), message),
          direction_(direction),
          code_(code),
          allocationFailed_(allocationFailed) {}
    Direction direction() const { return direction_; }
    unsigned code() const { return code_; }
    // Whether an allocation failed while the filter ran.
    bool allocationFailed() const { return allocationFailed_; }

private:
    Direction direction_;
    unsigned code_;
    bool allocationFailed_;
};

// "import failed: error 9: ..." with the conversion's code as exit status.
[[noreturn]] void failConversion(Direction direction, unsigned code);
// The same, followed by ": " and the cause.
[[noreturn]] void failConversion(Direction direction, unsigned code, const std::string& cause);
// A failed import, noting whether an allocation failed while it ran.
[[noreturn]] void failImport(unsigned code, bool allocationFailed);

}  // namespace cssfilter::cli
