// The forgiving number conversions used for stored texts (settings lines,
// subtitle time fields): leading spaces, a sign, the leading number, and 0
// when there is none.

#include <gtest/gtest.h>

#include <QString>

#include <climits>
#include <vector>

#include "platform/NumberText.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

TEST(LeadingInt, Cases) {
  const std::vector<std::pair<QString, int>> cases = {
      {u""_s, 0},
      {u"42"_s, 42},
      {u"+7"_s, 7},
      {u"-12"_s, -12},
      {u"   \t 15"_s, 15},
      {u"\r\n8"_s, 8},
      {u"25abc"_s, 25},
      {u"3.9"_s, 3},
      {u"12 34"_s, 12},
      {u"abc"_s, 0},
      {u"-"_s, 0},
      {u"- 5"_s, 0},
      {u"+-5"_s, 0},
      {u"007"_s, 7},
      {u"１２"_s, 0},  // full-width digits are not digits here
      {u"2147483647"_s, INT_MAX},
      {u"2147483648"_s, INT_MAX},
      {u"99999999999999999999999"_s, INT_MAX},
      {u"-2147483648"_s, INT_MIN},
      {u"-99999999999999999999999"_s, INT_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInt(text), value) << '"' << text.toStdString() << '"';
}

TEST(LeadingDouble, Cases) {
  const std::vector<std::pair<QString, double>> cases = {
      {u""_s, 0.0},
      {u"1.000000"_s, 1.0},
      {u"0.75"_s, 0.75},
      {u"  -0.25"_s, -0.25},
      {u"+2.5"_s, 2.5},
      {u".5"_s, 0.5},
      {u"5."_s, 5.0},
      {u"1.5x"_s, 1.5},
      {u"1e3"_s, 1000.0},
      {u"2.5E-1"_s, 0.25},
      {u"1e"_s, 1.0},    // an exponent without digits is not part of the number
      {u"1e+"_s, 1.0},
      {u"3,5"_s, 3.0},   // the point is the C locale's
      {u"abc"_s, 0.0},
      {u"-"_s, 0.0},
      {u"."_s, 0.0},
      {u"e5"_s, 0.0},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingDouble(text), value) << '"' << text.toStdString() << '"';
}

}  // namespace
}  // namespace qm
