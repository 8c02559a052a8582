// The ribbon in a narrow and a wide window: at 1280 pixels every command of
// the chosen category can be reached without scrolling, on the ribbon or in
// the drop-down of a collapsed panel; at 1920 pixels no panel is collapsed; a
// command run from a drop-down reaches the router, and the update pass
// reaches the controls of a collapsed panel.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestProgramFolder.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "frame/MainWindow.h"
#include "frame/RibbonBar.h"

namespace qm::test {
namespace {

// Whether the whole widget is on screen: shown, and not cut by any of the
// widgets it sits in (a scrolled-away or clipped control is not).
bool ShownWhole(const QWidget* widget) {
  if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) return false;
  QRect area = widget->rect();
  for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
    area.translate(w->pos());
    if (!w->parentWidget()->rect().contains(area)) return false;
  }
  return true;
}

// The widget through which the pupil reaches a command: the tool button of
// its action (for a menu item, the button whose menu holds it), or its box.
QWidget* ControlOf(const RibbonBar& ribbon, const RibbonCommand& command) {
  const RibbonCommand* shown = &command;
  if (command.kind == ControlKind::MenuItem) shown = MenuParent(command.id);
  if (!shown) return nullptr;
  if (QAction* action = ribbon.action(shown->id)) {
    for (QObject* object : action->associatedObjects())
      if (auto* button = qobject_cast<QToolButton*>(object)) return button;
    return nullptr;
  }
  if (QComboBox* combo = ribbon.combo(shown->id)) return combo;
  return ribbon.editBox(shown->id);
}

std::vector<const RibbonCommand*> CommandsOf(const QString& category) {
  std::vector<const RibbonCommand*> commands;
  for (const RibbonCommand& command : RibbonCommands())
    if (command.categoryText() == category) commands.push_back(&command);
  return commands;
}

class RibbonFitTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Started as the program starts, so the voice boxes hold their voices.
    if (!HasFatalFailure()) StartUp();
  }

  RibbonBar& ribbon() { return window_->ribbon(); }

  void ShowAtWidth(int width) {
    window_->showNormal();
    window_->resize(width, 720);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon().width() == width; }, kRealComponentWaitMs))
        << "the ribbon is " << ribbon().width() << " wide";
  }

  void Select(const QString& category) {
    ribbon().SelectCategory(category);
    QApplication::processEvents();
    ASSERT_EQ(ribbon().currentCategory(), category);
  }

  // The drop-down buttons of collapsed panels the pupil sees now.
  std::vector<QToolButton*> VisibleDropDowns() {
    std::vector<QToolButton*> buttons;
    for (QToolButton* button : ribbon().findChildren<QToolButton*>(QStringLiteral("collapsedPanel")))
      if (ShownWhole(button)) buttons.push_back(button);
    return buttons;
  }

  // Opens a collapsed panel's drop-down; null when nothing opens.
  QWidget* OpenDropDown(QToolButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kRealComponentWaitMs))
      return nullptr;
    return QApplication::activePopupWidget();
  }

  static void CloseDropDowns() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // The commands of the category the pupil can reach: on the ribbon, or in
  // the drop-down of a visible collapsed panel.
  std::set<int> ReachableCommands(const QString& category) {
    std::set<int> reached;
    const auto commands = CommandsOf(category);
    for (const RibbonCommand* command : commands)
      if (ShownWhole(ControlOf(ribbon(), *command))) reached.insert(command->id);
    for (QToolButton* dropDown : VisibleDropDowns()) {
      QWidget* popup = OpenDropDown(dropDown);
      EXPECT_NE(popup, nullptr) << dropDown->toolTip().toStdString() << " opens nothing";
      for (const RibbonCommand* command : commands) {
        QWidget* control = ControlOf(ribbon(), *command);
        if (popup && control && control->window() == popup && ShownWhole(control)) reached.insert(command->id);
      }
      CloseDropDowns();
    }
    return reached;
  }

  // No scroll bar, and every shown panel lies inside the ribbon.
  void ExpectNoScrolling(const QString& category) {
    for (QScrollBar* bar : ribbon().findChildren<QScrollBar*>())
      EXPECT_FALSE(bar->isVisible()) << category.toStdString() << " scrolls";
    auto* pages = ribbon().findChild<QStackedWidget*>(QStringLiteral("ribbonPanels"));
    ASSERT_NE(pages, nullptr);
    int shown = 0;
    for (QWidget* panel : pages->currentWidget()->findChildren<QWidget*>(QStringLiteral("ribbonPanel"))) {
      if (!panel->isVisible()) continue;
      ++shown;
      EXPECT_TRUE(ShownWhole(panel)) << category.toStdString() << ": a panel is cut at x " << panel->x();
    }
    EXPECT_GT(shown, 0) << category.toStdString();
  }
};

TEST_F(RibbonFitTest, EveryCommandIsReachableAt1280WithoutScrolling) {
  ShowAtWidth(1280);
  for (const QString& category : RibbonCategories()) {
    SCOPED_TRACE(category.toStdString());
    Select(category);
    ExpectNoScrolling(category);
    const std::set<int> reached = ReachableCommands(category);
    for (const RibbonCommand* command : CommandsOf(category))
      EXPECT_TRUE(reached.count(command->id)) << command->name << " " << command->captionText().toStdString()
                                              << " cannot be reached";
  }
}

TEST_F(RibbonFitTest, NothingCollapsesAt1920) {
  ShowAtWidth(1920);
  for (const QString& category : RibbonCategories()) {
    SCOPED_TRACE(category.toStdString());
    Select(category);
    ExpectNoScrolling(category);
    EXPECT_TRUE(VisibleDropDowns().empty()) << "a panel is collapsed";
    for (const RibbonCommand* command : CommandsOf(category))
      EXPECT_TRUE(ShownWhole(ControlOf(ribbon(), *command))) << command->name << " is not on the ribbon";
  }
}

// A button in a drop-down runs its command through the router and closes
// the drop-down; the update pass enables and disables it there.
TEST_F(RibbonFitTest, ACommandInACollapsedPanelReachesTheRouter) {
  ShowAtWidth(1280);
  QToolButton* target = nullptr;
  int targetId = 0;
  for (const QString& category : RibbonCategories()) {
    Select(category);
    for (QToolButton* dropDown : VisibleDropDowns()) {
      QWidget* popup = OpenDropDown(dropDown);
      ASSERT_NE(popup, nullptr);
      for (const RibbonCommand* command : CommandsOf(category)) {
        if (command->kind != ControlKind::Button) continue;
        QWidget* control = ControlOf(ribbon(), *command);
        if (control && control->window() == popup && ShownWhole(control)) {
          target = qobject_cast<QToolButton*>(control);
          targetId = command->id;
          break;
        }
      }
      if (target) break;
      CloseDropDowns();
    }
    if (target) break;
  }
  ASSERT_NE(target, nullptr) << "no collapsed panel with a button at 1280 pixels";
  SCOPED_TRACE(targetId);

  int ran = 0;
  bool enabled = false;
  window_->router().setCommand(targetId, [&ran] { ++ran; }, [&enabled] { return enabled; });
  ribbon().UpdateCommandStates();
  EXPECT_FALSE(target->isEnabled()) << "the update pass missed the collapsed control";
  enabled = true;
  ribbon().UpdateCommandStates();
  ASSERT_TRUE(target->isEnabled()) << "the update pass missed the collapsed control";

  QTest::mouseClick(target, Qt::LeftButton);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the drop-down stays open after its command";
  CloseDropDowns();
}

}  // namespace
}  // namespace qm::test
