#pragma once
// The usage line and --help text of `sweep`, kept beside its code.

namespace kelvora::cli {

extern const char SweepUsage[];
extern const char SweepHelp[];

}  // namespace kelvora::cli
