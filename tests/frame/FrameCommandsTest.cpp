// The text commands dialogs post to the frame: which command a posted text
// stands for, and the registry that runs the handler of that command.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

#include "QtPrinters.h"
#include "app/FrameCommands.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

TEST(FrameCommandTexts, ListTheCommandsInMatchingOrder) {
  const QStringList expected = {u"MainWindMaxsize"_s,
                                u"CombineSentencePage:"_s,
                                u"CombineHanZiPage:"_s,
                                u"QimaSoftPlayerSetMiniStytle:"_s,
                                u"QimaSoftPlayerCancelMiniStytle:"_s,
                                u"CreateMarkedAssForMedia:"_s,
                                u"ResetAdjustInterval:"_s,
                                u"PlayRecordSentence:"_s};
  EXPECT_EQ(FrameCommandTexts(), expected);
}

TEST(MatchFrameCommand, MatchesAtTheStartOnlyAndMaximiseOnlyWhole) {
  struct Case {
    QString posted;
    QString command;  // empty: nothing matches
  };
  const Case cases[] = {
      {u"MainWindMaxsize"_s, u"MainWindMaxsize"_s},
      {u"MainWindMaxsize:"_s, QString()},  // longer than the command
      {u" MainWindMaxsize"_s, QString()},
      {u"CombineHanZiPage:"_s, u"CombineHanZiPage:"_s},
      {u"CombineHanZiPage:3"_s, u"CombineHanZiPage:"_s},
      {u"page CombineHanZiPage:3"_s, QString()},  // later than at the start
      {u"CombineSentencePage:12"_s, u"CombineSentencePage:"_s},
      {u"QimaSoftPlayerSetMiniStytle:"_s, u"QimaSoftPlayerSetMiniStytle:"_s},
      {u"QimaSoftPlayerCancelMiniStytle:"_s, u"QimaSoftPlayerCancelMiniStytle:"_s},
      {u"CreateMarkedAssForMedia:/lessons/一课.mp4"_s, u"CreateMarkedAssForMedia:"_s},
      {u"ResetAdjustInterval:"_s, u"ResetAdjustInterval:"_s},
      {u"PlayRecordSentence:"_s, u"PlayRecordSentence:"_s},
      {u"playrecordsentence:"_s, QString()},  // case counts
      {u"CombineHanZiPage"_s, QString()},     // the colon is part of the command
      {u"Unknown:"_s, QString()},
      {QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchFrameCommand(c.posted), c.command) << c.posted.toStdString();
}

TEST(FrameCommandRegistry, RunsTheHandlerOfTheMatchingCommandWithTheWholeText) {
  FrameCommandRegistry registry;
  std::vector<QString> log;
  registry.setHandler(u"CombineHanZiPage:"_s, [&](const QString& posted) { log.push_back(u"hanzi "_s + posted); });
  registry.setHandler(u"MainWindMaxsize"_s, [&](const QString& posted) { log.push_back(u"max "_s + posted); });

  EXPECT_TRUE(registry.dispatch(u"CombineHanZiPage:4"_s));
  EXPECT_TRUE(registry.dispatch(u"MainWindMaxsize"_s));
  EXPECT_FALSE(registry.dispatch(u"MainWindMaxsize2"_s));     // no match
  EXPECT_FALSE(registry.dispatch(u"PlayRecordSentence:"_s));  // a match without a handler
  EXPECT_FALSE(registry.dispatch(u"x"_s));
  EXPECT_EQ(log, (std::vector<QString>{u"hanzi CombineHanZiPage:4"_s, u"max MainWindMaxsize"_s}));

  EXPECT_TRUE(registry.hasHandler(u"CombineHanZiPage:"_s));
  EXPECT_FALSE(registry.hasHandler(u"PlayRecordSentence:"_s));
  // A later handler replaces the earlier one.
  registry.setHandler(u"CombineHanZiPage:"_s, [&](const QString&) { log.push_back(u"second"_s); });
  registry.dispatch(u"CombineHanZiPage:"_s);
  EXPECT_EQ(log.back(), u"second"_s);
}

}  // namespace
}  // namespace qm
