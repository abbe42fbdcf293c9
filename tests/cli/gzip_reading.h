#pragma once
// Reads gzip files back the way other programs do, with zlib's gzread,
// which takes members written one after another as one stream.

#include <zlib.h>

#include <string>

namespace kelvora::cli::testing {

// The whole decompressed contents of `path`, or nothing with `ok` false
// when zlib reports damage.
struct Gunzipped {
  std::string text;
  bool ok = false;
};

inline Gunzipped GunzipFile(const std::string& path) {
  Gunzipped g;
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return g;
  char buffer[4096];
  int n = 0;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) {
    g.text.append(buffer, static_cast<std::size_t>(n));
  }
  int error = Z_OK;
  gzerror(f, &error);
  g.ok = n == 0 && error == Z_OK;
  gzclose(f);
  return g;
}

}  // namespace kelvora::cli::testing
