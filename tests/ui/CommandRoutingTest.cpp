// Every command of the ribbon in the fully wired window, started as the
// program starts: it reaches a handler, or it waits, disabled, for an
// activity that has not landed yet. The waiting list below is short and
// explicit, and it must shrink as each activity lands: a command on it that
// gains a handler fails the test until it is taken off.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <string>

#include "TestProgramFolder.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandTable.h"
#include "frame/MainWindow.h"
#include "frame/RibbonBar.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Commands whose activity has not landed, with the activity they wait for.
struct Waiting {
  int id;
  const char* activity;
};

const Waiting kWaiting[] = {
    // 口语
    {33074, "句子朗读: interpreting the lesson's sentences"},
    {33075, "对话练习: the dialogue with the computer"},
    {33076, "对话练习: the dialogue with the computer"},
    {33077, "对话练习: the dialogue with the computer"},
    // 游戏
    {32873, "游戏: the spoken word games"},
    {32969, "游戏: the spoken word games"},
    {32974, "游戏: the spoken word games"},
    {32977, "游戏: the spelling games"},
    {32978, "游戏: the spelling games"},
    {32970, "游戏: the spelling games"},
};

class CommandRoutingTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Started as the program starts: the second start-up step fills the
    // voice boxes and makes the voices.
    if (!HasFatalFailure()) StartUp();
    window_->ribbon().UpdateCommandStates();
  }

  // Whether the pupil can use the command's control now.
  bool ControlEnabled(int id) const {
    RibbonBar& ribbon = window_->ribbon();
    if (QAction* action = ribbon.action(id)) return action->isEnabled();
    if (QComboBox* combo = ribbon.combo(id)) return combo->isEnabled();
    if (QLineEdit* edit = ribbon.editBox(id)) return edit->isEnabled();
    ADD_FAILURE() << "no control for " << id;
    return false;
  }
};

TEST_F(CommandRoutingTest, EveryCommandReachesAHandlerOrWaitsDisabledForItsActivity) {
  std::map<int, const char*> waiting;
  for (const Waiting& w : kWaiting) {
    EXPECT_TRUE(waiting.emplace(w.id, w.activity).second) << w.id << " is on the waiting list twice";
    EXPECT_NE(FindRibbonCommand(w.id), nullptr) << w.id << " on the waiting list is no command of the ribbon";
  }
  const CommandRouter& router = window_->router();
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(std::string(command.name) + " " + command.captionText().toStdString());
    const auto wait = waiting.find(command.id);
    if (wait == waiting.end()) {
      EXPECT_TRUE(router.has(command.id)) << "no handler, and not on the waiting list";
      continue;
    }
    EXPECT_FALSE(router.has(command.id)) << "has a handler now: take it off the waiting list (" << wait->second << ")";
    EXPECT_FALSE(ControlEnabled(command.id)) << "waits for " << wait->second << " but can be used";
  }
  // The commands outside the categories all work.
  for (const FrameMenuCommand& look : LookCommands()) EXPECT_TRUE(router.has(look.id)) << look.name;
  for (const FrameMenuCommand& entry : ApplicationMenuCommands()) EXPECT_TRUE(router.has(entry.id)) << entry.name;
  EXPECT_TRUE(router.has(AboutCommand().id));
}

// A command with a handler is shown by a control the pupil can reach; an
// enabled one runs when triggered (the ribbon's update pass asks the router).
TEST_F(CommandRoutingTest, EveryCommandHasItsControlWithItsCaption) {
  RibbonBar& ribbon = window_->ribbon();
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(command.name);
    switch (command.kind) {
      case ControlKind::ComboBox: ASSERT_NE(ribbon.combo(command.id), nullptr); break;
      case ControlKind::EditBox: ASSERT_NE(ribbon.editBox(command.id), nullptr); break;
      default:
        ASSERT_NE(ribbon.action(command.id), nullptr);
        EXPECT_EQ(ribbon.action(command.id)->text(), command.captionText());
        EXPECT_EQ(ribbon.action(command.id)->isEnabled(), window_->router().isEnabled(command.id));
    }
  }
}

TEST_F(CommandRoutingTest, EveryMenuItemSitsInTheDropDownOfItsButton) {
  RibbonBar& ribbon = window_->ribbon();
  // The button each menu action hangs under, as the ribbon built it.
  std::map<const QAction*, const QAction*> shownUnder;
  for (QToolButton* button : ribbon.findChildren<QToolButton*>()) {
    if (button->menu() == nullptr) continue;
    for (const QAction* item : button->menu()->actions()) shownUnder[item] = button->defaultAction();
  }
  int items = 0;
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(command.name);
    const RibbonCommand* parent = MenuParent(command.id);
    if (command.kind != ControlKind::MenuItem) {
      EXPECT_EQ(parent, nullptr) << "only menu items have a parent";
      continue;
    }
    ++items;
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->kind, ControlKind::Button);
    EXPECT_EQ(parent->categoryText(), command.categoryText());
    EXPECT_EQ(parent->panelText(), command.panelText()) << "the button is in the item's panel";
    const auto under = shownUnder.find(ribbon.action(command.id));
    ASSERT_NE(under, shownUnder.end()) << "the item is in no drop-down menu";
    EXPECT_EQ(under->second, ribbon.action(parent->id)) << "shown under another button than " << parent->name;
  }
  EXPECT_GT(items, 0);
  EXPECT_EQ(MenuParent(12345), nullptr);
}

// Every combo box offers entries once the window is up (the voice boxes are
// filled by start-up), none of them blank, and starts on one of them.
TEST_F(CommandRoutingTest, EveryComboBoxHasEntriesAndStartsOnOne) {
  RibbonBar& ribbon = window_->ribbon();
  for (const RibbonCommand& command : RibbonCommands()) {
    SCOPED_TRACE(command.name);
    const ComboContents* contents = FindComboContents(command.id);
    const bool box = command.kind == ControlKind::ComboBox || command.kind == ControlKind::EditBox;
    EXPECT_EQ(contents != nullptr, box) << "exactly the combo and edit boxes have contents";
    if (command.kind == ControlKind::EditBox) {
      ASSERT_NE(contents, nullptr);
      EXPECT_FALSE(contents->initial.isEmpty());
      EXPECT_EQ(ribbon.editBox(command.id)->text(), contents->initial);
    }
    if (command.kind != ControlKind::ComboBox) continue;
    QComboBox* combo = ribbon.combo(command.id);
    ASSERT_NE(combo, nullptr);
    int named = 0;
    for (int i = 0; i < combo->count(); ++i) named += combo->itemText(i).isEmpty() ? 0 : 1;
    EXPECT_GT(named, 0) << "no entries";
    EXPECT_GE(combo->findText(combo->currentText()), 0) << "starts on " << combo->currentText().toStdString();
    // Entries are told apart by their text, and none is blank: a blank
    // entry reads as a choice of nothing.
    QStringList seen;
    for (int i = 0; i < combo->count(); ++i) {
      const QString entry = combo->itemText(i);
      EXPECT_FALSE(entry.trimmed().isEmpty()) << "a blank entry at " << i;
      EXPECT_FALSE(seen.contains(entry)) << entry.toStdString() << " twice";
      seen.append(entry);
    }
  }
}

}  // namespace
}  // namespace qm::test
