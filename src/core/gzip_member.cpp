#include "kelvora/gzip_member.h"

#include <zlib.h>

#include <limits>
#include <new>
#include <stdexcept>

namespace kelvora {

namespace {

constexpr int GzipWindowBits = 15 + 16;  // the largest window, gzip wrapper
constexpr int MemoryLevel = 8;           // zlib's default
constexpr int UnknownSystem = 255;

// Frees the stream however the compression ends.
struct DeflateStream {
  z_stream z{};
  bool open = false;
  ~DeflateStream() {
    if (open) deflateEnd(&z);
  }
};

}  // namespace

std::string GzipMember(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uInt>::max()) {
    throw std::length_error("a piece too large for one gzip member");
  }
  DeflateStream s;
  if (deflateInit2(&s.z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  s.open = true;
  gz_header header{};
  header.os = UnknownSystem;  // time 0, no name, comment or extra field
  if (deflateSetHeader(&s.z, &header) != Z_OK) throw std::logic_error("gzip header refused");
  std::string out(deflateBound(&s.z, static_cast<uLong>(bytes.size())), '\0');
  // zlib does not write through next_in; its interface is older than const.
  s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.z.avail_in = static_cast<uInt>(bytes.size());
  s.z.next_out = reinterpret_cast<Bytef*>(out.data());
  s.z.avail_out = static_cast<uInt>(out.size());
  // deflateBound leaves room for everything, so one call finishes.
  if (deflate(&s.z, Z_FINISH) != Z_STREAM_END) throw std::logic_error("gzip member incomplete");
  out.resize(s.z.total_out);
  return out;
}

}  // namespace kelvora
