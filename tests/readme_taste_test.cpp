// The calls the README shows under "A taste", copied as they stand there,
// each checked against the result its comment gives.

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"

namespace {

TEST(ReadmeTaste, EveryCallGivesItsCommentedResult) {
  CLengthFormatter lengths;  // feet and inches, sixteenths
  EXPECT_EQ(lengths.Format(66.5).utf8(), "5' 6 1/2\"");
  EXPECT_EQ(lengths.Format(11.97).utf8(), "~ 1'");
  double inches = 0.0;
  EXPECT_TRUE(lengths.Parse(quorin::utils::quorin_ustring("5'-6 1/2\""), inches));
  EXPECT_EQ(inches, 66.5);
  EXPECT_EQ(lengths.FormatArea(288.0, true).utf8(), "2 ft\u00b2");
  EXPECT_EQ(ScaleFormatter::Parse(quorin::utils::quorin_ustring("1 cm = 1 m")),
            0.009999999999999998);
}

}  // namespace
