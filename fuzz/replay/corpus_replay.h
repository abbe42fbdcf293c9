#pragma once
// Replays a kept fuzz corpus through its entry point inside a test: every
// file must pass without an escaping exception (a broken property included).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvora::fuzz {

using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);

struct CorpusCase {
  const char* target;  // folder under the corpus root
  FuzzEntry entry;
};

inline std::ostream& operator<<(std::ostream& out, const CorpusCase& c) { return out << c.target; }

inline std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(KELVORA_FUZZ_CORPUS_DIR) / target;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorpusReplayTest : public ::testing::TestWithParam<CorpusCase> {};

// The body both suites share; each instantiates it with its own targets.
inline void ReplayCorpus(const CorpusCase& c) {
  const std::vector<std::filesystem::path> files = CorpusFiles(c.target);
  ASSERT_FALSE(files.empty()) << "no kept corpus for " << c.target;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = FileBytes(file);
    EXPECT_NO_THROW(c.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
}

}  // namespace kelvora::fuzz
