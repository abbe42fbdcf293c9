#pragma once
// Stable API: kept source-compatible within a major version.
// Compressed pieces of a file that grows as a run goes.

#include <string>
#include <string_view>

namespace kelvora {

// `bytes` as one complete gzip member (RFC 1952): deflated at zlib's default
// level, with a header that has no file name, the modification time 0 and
// the operating system "unknown" (255), so that the same bytes give the same
// member on every machine with the same zlib. gzip, zlib's gzread and
// Python's gzip read members written one after another as one stream.
// Throws std::bad_alloc when zlib has no memory.
std::string GzipMember(std::string_view bytes);

}  // namespace kelvora
