// The temporary file that a named output is written to before it replaces
// the output, kept so that nothing is left behind: removed when the command
// fails, and also when SIGINT, SIGTERM or SIGHUP ends it.
//
// The command writes one output at a time, so there is one such file. Its
// name is kept in a buffer that exists before any signal can come; the
// handler removes the file by that name (unlink is safe in a handler) and
// ends the process by the same signal with its default action. A signal
// that was ignored when the first file was made stays ignored. The name is
// made, and the file renamed or removed, with the three signals blocked, so
// a signal finds either no file or a whole name.
#pragma once

#include <string>

namespace cssfilter::cli::temporary_output {

// Makes the file from a mkstemp pattern ("...XXXXXX"): its descriptor, or
// -1 with errno set. Only one may exist at a time.
int create(const std::string& pattern);

// Its name, while it exists.
const char* path();

// Renames it over `target`: 0, or -1 with errno set (the file then stays
// until remove()).
int renameOver(const char* target);

// Removes it, if it still exists.
void remove();

}  // namespace cssfilter::cli::temporary_output
