// Lesson and folder names in the order a family expects.

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "QtPrinters.h"
#include "platform/NaturalOrder.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each case maps a run of numerals to its value. An empty run or a run with a non-numeral in it
// yields -1.
TEST(NaturalOrderTest, ChineseNumeralsHaveTheirValue) {
  const struct {
    QString numerals;
    int value;
  } cases[] = {
      {u"一"_s, 1},      {u"十"_s, 10},   {u"十二"_s, 12},    {u"二十"_s, 20},   {u"二十三"_s, 23},
      {u"一百零五"_s, 105}, {u"两"_s, 2},   {u"〇"_s, 0},       {u"九十九"_s, 99}, {u"三千"_s, 3000},
      {u""_s, -1},       {u"二x"_s, -1},
  };
  // The case text is streamed on failure so that the failing numeral can be identified.
  for (const auto& c : cases) EXPECT_EQ(ChineseNumeralValue(c.numerals), c.value) << c.numerals.toStdString();
}

// Only numerals that count something are rewritten as digits, for example "第十二课" becomes "第12课".
// The numeral in "一起唱" is part of a word and is kept.
TEST(NaturalOrderTest, CountingNumeralsBecomeDigitsAndOtherWordsStay) {
  const struct {
    QString name;
    QString key;
  } cases[] = {
      {u"第十二课 问候"_s, u"第12课 问候"_s},
      {u"三年级上册"_s, u"3年级上册"_s},
      {u"第二单元"_s, u"第2单元"_s},
      {u"一起唱"_s, u"一起唱"_s},  // "together", not a count
      {u"Unit 10"_s, u"Unit 10"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(NaturalSortKey(c.name), c.key) << c.name.toStdString();
}

// NaturalNameLess is a strict less-than, so std::sort puts names written with numerals and names
// written with digits into one sequence ordered by value.
TEST(NaturalOrderTest, MixedNamesSortInCountingOrder) {
  const QStringList expected = {u"第一课 问候"_s, u"第2课 家人"_s, u"第三课 颜色"_s, u"第四课 动物"_s,
                                u"第十课 复习"_s, u"第十一课 学校"_s, u"第二十课"_s};
  // The shuffle reorders the expected list (indices 4, 2, 6, 0, 5, 1, 3), so a sort that changed
  // nothing would fail.
  QStringList shuffled = {expected[4], expected[2], expected[6], expected[0], expected[5], expected[1], expected[3]};
  std::sort(shuffled.begin(), shuffled.end(), NaturalNameLess);
  EXPECT_EQ(shuffled, expected);

  // A plain text comparison would put "Unit 10" before "Unit 2". Comparing the digit runs by value
  // puts 2 before 10.
  QStringList units = {u"Unit 10"_s, u"Unit 2"_s, u"Unit 1"_s};
  std::sort(units.begin(), units.end(), NaturalNameLess);
  EXPECT_EQ(units, (QStringList{u"Unit 1"_s, u"Unit 2"_s, u"Unit 10"_s}));

  QStringList grades = {u"六年级"_s, u"三年级"_s, u"五年级"_s, u"四年级"_s};
  std::sort(grades.begin(), grades.end(), NaturalNameLess);
  EXPECT_EQ(grades, (QStringList{u"三年级"_s, u"四年级"_s, u"五年级"_s, u"六年级"_s}));
}

}  // namespace
}  // namespace qm
