#pragma once
// The name, usage line and --help text of `sweep`, kept beside its code.

namespace kelvora::cli {

// The command's name, as its errors begin.
inline constexpr char SweepCommandName[] = "sweep";

extern const char SweepUsage[];
extern const char SweepHelp[];

}  // namespace kelvora::cli
