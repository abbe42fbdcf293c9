#pragma once
// A real number given on the command line.

#include <string>

#include "kelvora/extended.h"

namespace kelvora::cli {

// `text` as a decimal with '.' ("0.5", "-1e-3", "inf", "nan"), correctly
// rounded, or as exactly 20 hexadecimal digits after "0x" (the ten bytes of
// the value, as the exported files write them). Throws UsageError for
// `command` that starts with `what` ("--box", "--set 'A1'").
// A decimal that overflows, or that has a nonzero digit and rounds to zero,
// is "'<text>' is out of range"; a subnormal result is taken.
Extended RealArgument(const std::string& command, const std::string& what,
                      const std::string& text);

// The same for a decimal alone ("0.5", "-1e-3", "inf", "nan").
Extended DecimalArgument(const std::string& command, const std::string& what,
                         const std::string& text);

}  // namespace kelvora::cli
