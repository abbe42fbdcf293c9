#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// 8-bit text as the program finds it: UTF-8 when the bytes are valid UTF-8
// (what the program writes), otherwise Latin-1, where every byte is a
// character of its own. Text read one way is written back the same way, so
// that the bytes of a file survive a load and a save unchanged.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

enum class TextEncoding { Utf8, Latin1 };

// Whether `bytes` are well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at `at`
// (< bytes.size()), or 0 when none does.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at);

struct DecodedText {
  std::string utf8;  // the characters, as UTF-8
  TextEncoding encoding = TextEncoding::Utf8;
};

// The characters of `bytes` and the encoding they were read in.
DecodedText DecodeText(std::string_view bytes);

struct EncodedText {
  std::string bytes;
  TextEncoding encoding = TextEncoding::Utf8;
};

// `utf8` (valid UTF-8) in `preferred`. Text with a character Latin-1 lacks
// is written as UTF-8 instead, so that no character is lost; `encoding`
// says which one was used.
EncodedText EncodeText(std::string_view utf8, TextEncoding preferred);

}  // namespace kelvora
