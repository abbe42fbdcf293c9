// kelvora-cli square and show.

#include "cli_harness.h"
#include "kelvora/number_text.h"

namespace kelvora::cli::testing {
namespace {

TEST_F(CliTest, SquareWritesTheEasySquareWithDt0001) {
  const CliResult r = Cli({"square", "sq.kvl"});
  ASSERT_EQ(r.status, 0) << r.err;
  Model expected = EasySquare();
  // The whole record is compared byte for byte, so square must write EasySquare exactly, dt
  // included.
  EXPECT_EQ(RecordOf(PathOf("sq.kvl")), RecordBytes(expected));
}

TEST_F(CliTest, ShowListsDtParametersAndPresentTaons) {
  Model m = EasySquare();
  // Only group 3's column changes, and 1.5e20 is expected back as 1.5E20.
  m.GroupParams[G3] = 1.5e20L;
  PlaceTaon(m, 77, -1, 2.5L, 1e-5L, 4, 5, 6);
  m.TaonPresent[3] = 0;
  // Any nonzero presence byte counts, while the zero at slot 3 hides that taon: the listing shows
  // slots 1, 2, 4 and 77.
  m.TaonPresent[4] = 2;  // present, whatever the byte
  Save(m, "in.kvl");
  const CliResult r = Cli({"show", "in.kvl"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "dt 0.001\n"
            "\n"
            "   group 1  group 2  group 3\n"
            "      1-50    51-80   81-100\n"
            "A        1        1        1\n"
            "B    2.718    2.718    2.718\n"
            "C        5        5        5\n"
            "D       10       10       10\n"
            "F       20       20       20\n"
            "G       30       30   1.5E20\n"
            "\n"
            "4 present taons\n"
            "taon  group       x      y       z\n"
            "   1      1   0.212  0.212  -0.212\n"
            "   2      1   0.212  0.212   0.212\n"
            "   4      1  -0.212  0.212  -0.212\n"
            "  77      2      -1    2.5    1E-5\n");
  const CliResult v = Cli({"show", "--velocities", "in.kvl"});
  ASSERT_EQ(v.status, 0) << v.err;
  // --velocities only appends the u, v and w columns; the rest of each line is as in the plain
  // listing.
  EXPECT_NE(v.out.find("taon  group       x      y       z  u  v  w\n"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("  77      2      -1    2.5    1E-5  4  5  6\n"), std::string::npos) << v.out;
}

}  // namespace
}  // namespace kelvora::cli::testing
