// How a command gives up: an exit status and one line for standard error.
// Exit statuses: a failed conversion returns its FilterError code (1, 3, 5,
// 9, 10, 11), a usage error 2, an input or output error 1.
#pragma once

#include <stdexcept>
#include <string>

namespace cssfilter::cli {

constexpr int kExitInputOutput = 1;
constexpr int kExitUsage = 2;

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
    ConversionFailure(Direction direction, unsigned code, const std::string& message)
        : CommandFailure(static_cast<int>(code), message), direction_(direction), code_(code) {}
    Direction direction() const { return direction_; }
    unsigned code() const { return code_; }

private:
    Direction direction_;
    unsigned code_;
};

// "import failed: error 9: ..." with the conversion's code as exit status.
[[noreturn]] void failConversion(Direction direction, unsigned code);
// The same, followed by ": " and the cause.
[[noreturn]] void failConversion(Direction direction, unsigned code, const std::string& cause);

}  // namespace cssfilter::cli
