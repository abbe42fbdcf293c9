// The core's NAME=VALUE reader and its number reader in the words a front
// end puts its own name before ("--set " in the tool, nothing in Python).

#include "kelvora/setting_assignment.h"

#include <gtest/gtest.h>

#include <string>

#include "kelvora/extended_text.h"
#include "kelvora/given_number.h"
#include "kelvora/random_start.h"

namespace kelvora {
namespace {

struct BadSetting {
  const char* word;
  const char* message;
};

// Each word is parsed on its own, so one bad word cannot hide another's message; reaching
// ADD_FAILURE means ParseSettings accepted the word. Every expected message starts with the quoted
// name, or with the whole word when it has no '='.
TEST(CoreSettings, BadWordsAreSettingErrorsNamingTheName) {
  const BadSetting cases[] = {
      {"A1", "'A1' is not NAME=VALUE"},
      {"E1=2", "'E1': unknown name (dt, A1..G3, or x, y, z, vx, vy, vz or present with a slot "
               "number, e.g. x12)"},
      {"x101=1", "'x101': the taon slot after 'x' must be 1 to 100"},
      {"dt=fast", "'dt': 'fast' is not a valid floating point value"},
      {"B2=1e99999", "'B2': '1e99999' is out of range"},
      {"vz3=0x1", "'vz3': '0x1' is not 20 hexadecimal digits after 0x"},
      {"present4=256", "'present4': '256' is out of range (0 to 255)"},
  };
  for (const BadSetting& c : cases) {
    try {
      ParseSettings({c.word});
      ADD_FAILURE() << c.word << " was taken";
    } catch (const SettingError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.word;
    }
  }
}

// Each spelling on its own would be valid, and the refusal still comes; the expected message
// quotes 'vx5', the spelling given first.
TEST(CoreSettings, ANameGivenTwiceUnderEitherSpellingIsRefused) {
  try {
    ParseSettings({"vx5=1", "u5=2"});
    ADD_FAILURE() << "taken";
  } catch (const SettingError& e) {
    EXPECT_EQ(std::string(e.what()), "'vx5' given twice");
  }
}

// The setting for taon slot 7 must show up in PosX, NextPosX and SceneX, so applying it writes the
// current, next-step and view arrays alike. The test expects the 20 hex digits to have exactly the
// bits of 1.0L, and A2 to land at GroupParams[ParamOf(2, 0)].
TEST(CoreSettings, ATaonValueBecomesItsNextStepAndViewValue) {
  Model m = MakeRandomStart({});
  ApplySettings(m, std::vector<std::string>{"x7=0x3FFF8000000000000000", "A2=0.5"});
  EXPECT_TRUE(SameBits(m.PosX[7], 1.0L));
  EXPECT_TRUE(SameBits(m.NextPosX[7], 1.0L));
  EXPECT_TRUE(SameBits(m.SceneX[7], 1.0L));
  EXPECT_TRUE(SameBits(m.GroupParams[ParamOf(2, 0)], 0.5L));
}

// SameBits compares bit patterns, so "-0" must keep its sign. GivenReal takes both decimal and
// 0x/0X hex, while GivenDecimal refuses the hex form.
TEST(GivenNumbers, DecimalsAndHexReadExactly) {
  EXPECT_TRUE(SameBits(GivenReal("0.1"), 0.1L));
  EXPECT_TRUE(SameBits(GivenReal("-0"), -0.0L));
  EXPECT_TRUE(SameBits(GivenReal("0X3FFF8000000000000000"), 1.0L));
  // A subnormal is taken; a nonzero decimal that rounds to zero is not.
  EXPECT_EQ(ExtendedToHex(GivenDecimal("4e-4951")), "00000000000000000001");
  // 1e-99999 is nonzero but rounds to zero in Extended, so it throws instead of reading as 0.
  EXPECT_THROW(GivenDecimal("1e-99999"), ConvertError);
  EXPECT_THROW(GivenDecimal("0x3FFF8000000000000000"), ConvertError);
  // 10 lies past the upper bound 9 and throws instead of being clamped.
  EXPECT_EQ(IntegerInRange("7", 0, 9), 7);
  EXPECT_THROW(IntegerInRange("10", 0, 9), ConvertError);
}

}  // namespace
}  // namespace kelvora
