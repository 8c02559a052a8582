// The ribbon's command table as data: the nine categories in tab order, each
// category and panel in one block, unique ids, ID_ names and captions, menu
// items under a button of their panel, contents for exactly the boxes, the
// looks and the application menu, and the mode of each category. What each
// command does in the wired window is tested with the window
// (tests/ui/CommandRoutingTest.cpp).

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <set>
#include <string>

#include "QtPrinters.h"
#include "app/CommandTable.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

TEST(RibbonCommandTable, FindsEachCommandByIdAndNothingElse) {
  ASSERT_FALSE(RibbonCommands().empty());
  for (const RibbonCommand& command : RibbonCommands()) {
    const RibbonCommand* found = FindRibbonCommand(command.id);
    ASSERT_NE(found, nullptr) << command.name;
    EXPECT_EQ(found, &command) << command.name;
  }
  // The looks, the application menu and the status bar are not ribbon commands.
  for (int id : {0, -1, 215, 219, kAppExitId, kAppAboutId, 32843, 32844, 32845})
    EXPECT_EQ(FindRibbonCommand(id), nullptr) << id;
}

TEST(RibbonCommandTable, IdsAndNamesAreUniqueAcrossTheWholeFrame) {
  std::set<int> ids;
  std::set<std::string> names;
  size_t commands = 0;
  auto add = [&](int id, const char* name) {
    ++commands;
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_TRUE(std::string(name).starts_with("ID_")) << name;
  };
  for (const RibbonCommand& c : RibbonCommands()) add(c.id, c.name);
  for (const FrameMenuCommand& c : LookCommands()) add(c.id, c.name);
  for (const FrameMenuCommand& c : ApplicationMenuCommands()) add(c.id, c.name);
  add(AboutCommand().id, AboutCommand().name);
  EXPECT_EQ(ids.size(), commands);
  EXPECT_EQ(names.size(), commands);
}

// The pupil tells the controls of a panel apart by their captions; only a
// combo box may go without one (its entries say what it is).
TEST(RibbonCommandTable, CaptionsAreUniqueWithinAPanel) {
  QSet<QString> seen;
  for (const RibbonCommand& c : RibbonCommands()) {
    if (c.captionText().isEmpty()) {
      EXPECT_EQ(c.kind, ControlKind::ComboBox) << c.name << " has no caption";
      continue;
    }
    const QString key = c.categoryText() + u'/' + c.panelText() + u'/' + c.captionText();
    EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " twice";
    seen.insert(key);
  }
}

TEST(RibbonCategories, AreTheNineTabsInOrderAndGroupTheCommands) {
  const QStringList tabs = {u"学课文"_s, u"选词语"_s, u"学习"_s, u"练习"_s, u"口语"_s,
                            u"游戏"_s,   u"测试"_s,   u"机器朗读"_s, u"配置"_s};
  EXPECT_EQ(RibbonCategories(), tabs);
  // Each category's commands form one block, the blocks in tab order.
  QStringList blocks;
  for (const RibbonCommand& c : RibbonCommands())
    if (blocks.isEmpty() || blocks.last() != c.categoryText()) blocks.append(c.categoryText());
  EXPECT_EQ(blocks, tabs);
}

TEST(RibbonCategories, PanelsOfACategoryAreContiguous) {
  QSet<QString> seen;
  QString previous;
  for (const RibbonCommand& c : RibbonCommands()) {
    EXPECT_FALSE(c.panelText().isEmpty()) << c.name;
    const QString key = c.categoryText() + u'/' + c.panelText();
    if (key != previous) {
      EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " is split";
      seen.insert(key);
      previous = key;
    }
  }
}

// A menu item belongs to the drop-down of the nearest button above it in
// its own panel; nothing else has a parent.
TEST(RibbonMenus, EachMenuItemHangsUnderAButtonOfItsPanel) {
  const RibbonCommand* lastButton = nullptr;
  int items = 0;
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(command.name);
    if (lastButton && (lastButton->categoryText() != command.categoryText() ||
                       lastButton->panelText() != command.panelText()))
      lastButton = nullptr;
    if (command.kind == ControlKind::MenuItem) {
      ++items;
      ASSERT_NE(lastButton, nullptr) << "no button above the item in its panel";
      EXPECT_EQ(MenuParent(command.id), lastButton);
    } else {
      EXPECT_EQ(MenuParent(command.id), nullptr);
    }
    if (command.kind == ControlKind::Button) lastButton = &command;
  }
  EXPECT_GT(items, 0);
  EXPECT_EQ(MenuParent(12345), nullptr);
}

// Exactly the combo and edit boxes have contents; a box starts on one of its
// entries (an edit box on a text of its own). The voice boxes are filled at
// start-up and start empty.
TEST(RibbonBoxes, ExactlyTheBoxesHaveContentsAndStartOnAnEntry) {
  int boxes = 0;
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(command.name);
    const ComboContents* contents = FindComboContents(command.id);
    const bool box = command.kind == ControlKind::ComboBox || command.kind == ControlKind::EditBox;
    ASSERT_EQ(contents != nullptr, box);
    if (!box) continue;
    ++boxes;
    if (command.kind == ControlKind::EditBox) {
      EXPECT_TRUE(contents->entries.isEmpty());
      EXPECT_FALSE(contents->initial.isEmpty());
    } else if (!contents->entries.isEmpty()) {
      EXPECT_TRUE(contents->entries.contains(contents->initial)) << contents->initial.toStdString();
    } else {
      EXPECT_TRUE(contents->initial.isEmpty());
    }
  }
  EXPECT_GT(boxes, 0);
  EXPECT_EQ(FindComboContents(12345), nullptr);
}

// Every 语速 box, on the lesson page, the word pages and machine reading,
// runs the same way: the fast speeds first, then 正常, then the slow ones.
TEST(RibbonBoxes, EverySpeedBoxRunsFromFastToSlow) {
  for (int id : {32899, 32901, 32944, 33056, 33059}) {
    SCOPED_TRACE(id);
    const ComboContents* contents = FindComboContents(id);
    ASSERT_NE(contents, nullptr);
    // 1 fast, 0 normal, -1 slow; the numbers within each run as well.
    QList<int> order;
    for (const QString& entry : contents->entries) {
      if (entry.isEmpty()) continue;
      const int sign = entry.startsWith(u'快') ? 1 : entry.startsWith(u'慢') ? -1 : 0;
      const int degree = entry.back().isDigit() ? entry.back().digitValue() : 0;
      order.append(sign * 10 + sign * degree);
    }
    ASSERT_EQ(order.size(), 9);
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << "fastest first";
  }
}

TEST(FrameMenus, LooksApplicationMenuAndAbout) {
  // The looks, in their id order, with the default among them.
  ASSERT_EQ(static_cast<int>(LookCommands().size()), kLastLookId - kFirstLookId + 1);
  QSet<QString> captions;
  for (size_t i = 0; i < LookCommands().size(); ++i) {
    EXPECT_EQ(LookCommands()[i].id, kFirstLookId + static_cast<int>(i));
    const QString caption = QString::fromUtf16(LookCommands()[i].caption);
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_FALSE(captions.contains(caption)) << caption.toStdString();
    captions.insert(caption);
  }
  EXPECT_GE(kDefaultLookId, kFirstLookId);
  EXPECT_LE(kDefaultLookId, kLastLookId);

  // The application menu ends the program; the button beside the looks opens the help.
  ASSERT_EQ(ApplicationMenuCommands().size(), 1u);
  EXPECT_EQ(ApplicationMenuCommands()[0].id, kAppExitId);
  EXPECT_EQ(QString::fromUtf16(ApplicationMenuCommands()[0].caption), QString::fromUtf16(kAppExitCaption));
  EXPECT_EQ(AboutCommand().id, kAppAboutId);
}

TEST(ModeOfCategory, GivesEachCategoryItsMode) {
  struct Case {
    QString category;
    int mode;
  };
  const Case cases[] = {
      {u"练习"_s, 1},     {u"测试"_s, 2},   {u"学习"_s, 3},   {u"学课文"_s, 4}, {u"选词语"_s, 5},
      {u"游戏"_s, 6},     {u"口语"_s, 7},   {u"机器朗读"_s, 9},
      {u" 学习 "_s, 3},   // the name is trimmed
      {u"配置"_s, 0},     {QString(), 0},   {u"学"_s, 0},     {u"学课文2"_s, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeOfCategory(c.category), c.mode) << c.category.toStdString();
  // No category selects the authoring page.
  for (const QString& category : RibbonCategories()) EXPECT_NE(ModeOfCategory(category), 8);
}

}  // namespace
}  // namespace qm
