#pragma once
// The command line that goes on with a stopped run, for the messages that
// tell the user how to go on.

#include <string>

namespace kelvora::cli {

// "kelvora-cli resume CHECKPOINT OUT" as one would type it in a shell: a
// path of anything but letters, digits and "_-./+,:=@%" is quoted, and one
// that begins with '-' gets "./" so that it is not taken for an option.
std::string ResumeCommandLine(const std::string& checkpoint, const std::string& out);

}  // namespace kelvora::cli
