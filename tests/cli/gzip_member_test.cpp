// Gzip members: a header that is the same everywhere, contents that zlib's
// reader gives back exactly, and members that read as one stream when
// written one after another or cut back at a member boundary.

#include <zlib.h>

#include <cstdint>

#include "cli_harness.h"
#include "gzip_reading.h"
#include "kelvora/gzip_member.h"

namespace kelvora::cli::testing {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece + std::to_string(k) + "\n";
  return text;
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
  return v;
}

struct MemberCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

class GzipMemberOf : public CliTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(GzipMemberOf, HasAFixedHeaderAndReadsBackExactly) {
  const std::string& bytes = GetParam().bytes;
  const std::string member = GzipMember(bytes);
  ASSERT_GE(member.size(), 18u);
  // ID1 ID2, deflate, no flags (no name), time 0, then extra flags and the
  // operating system "unknown".
  EXPECT_EQ(member.substr(0, 8), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(static_cast<unsigned char>(member[9]), 255);
  const std::size_t trailer = member.size() - 8;
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  EXPECT_EQ(LittleEndian32(member, trailer), crc);
  EXPECT_EQ(LittleEndian32(member, trailer + 4), bytes.size());
  Put(PathOf("one.gz"), member);
  const Gunzipped back = GunzipFile(PathOf("one.gz"));
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.text, bytes);
  EXPECT_EQ(GzipMember(bytes), member) << "the same bytes give the same member";
}

INSTANTIATE_TEST_SUITE_P(
    Contents, GzipMemberOf,
    ::testing::Values(MemberCase{"Empty", ""}, MemberCase{"OneByte", "a"},
                      MemberCase{"BinaryWithNuls", std::string("\0\x01\xff\0z", 5)},
                      MemberCase{"LargeFrame", Repeated("O 0.125 -3.5e-07 1 ", 3000)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, MembersWrittenInTurnReadAsOneStreamAndCutAtABoundary) {
  const std::vector<std::string> pieces = {"3\nfirst frame\n", "", Repeated("x y z ", 400),
                                           "last\n"};
  std::string file, text;
  std::vector<std::pair<std::size_t, std::string>> boundaries;  // length, text so far
  for (const std::string& piece : pieces) {
    file += GzipMember(piece);
    text += piece;
    boundaries.emplace_back(file.size(), text);
  }
  for (const auto& [length, expected] : boundaries) {
    Put(PathOf("cut.gz"), file.substr(0, length));
    const Gunzipped back = GunzipFile(PathOf("cut.gz"));
    EXPECT_TRUE(back.ok) << length;
    EXPECT_EQ(back.text, expected) << length;
  }
}

TEST(GzipMember, CompressesRepetitiveText) {
  const std::string text = Repeated("S 0.71173224586305196 -0.23202834916016717 1 ", 200);
  EXPECT_LT(GzipMember(text).size(), text.size() / 4);
}

}  // namespace
}  // namespace kelvora::cli::testing
