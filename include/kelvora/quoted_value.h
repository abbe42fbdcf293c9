#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// A value a user gave, quoted in an error text. Values can be anything a
// file or a command line holds, megabytes long or full of control bytes, so
// the quote is short and safe to print or show.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

// The most bytes of a value an error text quotes.
inline constexpr std::size_t MaxQuotedBytes = 80;

// `value` made printable: tab, line feed and carriage return as \t, \n, \r;
// other control bytes, DEL and bytes that are not part of well-formed UTF-8
// as \xNN; everything else as it is.
std::string EscapedText(std::string_view value);

// 'value' for an error text: at most MaxQuotedBytes bytes of `value`, cut
// at a character boundary and followed by "..." when cut, then escaped.
std::string QuotedValue(std::string_view value);

}  // namespace kelvora
