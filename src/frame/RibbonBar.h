#pragma once
// The ribbon: the application button, the nine category tabs, the "样式"
// menu and the help button on the tab row, and below them the panels of the
// chosen category. Everything comes from the command table; what a command
// does, and whether it is enabled or checked, comes from the CommandRouter.
// A window too narrow for the panels stacks their buttons two to a column
// and then collapses panels from the right into drop-down buttons that show
// the panel's own controls, so no panel is cut and nothing scrolls.

#include <QStringList>
#include <QWidget>

#include <map>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace qm {

class CommandRouter;

class RibbonBar : public QWidget {
  Q_OBJECT

 public:
  RibbonBar(const CommandRouter& router, QWidget* parent = nullptr);

  // Enabled and checked states of every control, from the router.
  void UpdateCommandStates();

  void SetComboText(int id, const QString& text);
  QString comboText(int id) const;
  // Expanded shows the panels; minimised leaves only the tab row, whose
  // tabs stay there to bring the panels back (a click on any tab, or
  // Ctrl+F1, the shortcut of "显示").
  void SetExpanded(bool expanded);
  bool isExpanded() const;
  void SelectCategory(const QString& category);
  QString currentCategory() const;

  // The entries of "最近使用的文档" in the 文件 menu, newest first; the
  // menu is disabled while there are none.
  void SetRecentFiles(const QStringList& paths);
  QMenu* recentFilesMenu() const { return recentMenu_; }
  QTabBar* tabBar() const { return tabs_; }

  // The control of a command, for tests and for the update pass.
  QAction* action(int id) const;
  QComboBox* combo(int id) const;
  QLineEdit* editBox(int id) const;

 signals:
  void commandTriggered(int id);
  void textCommand(int id, const QString& text);
  void colourRequested(int id);
  void categoryChosen(const QString& category);
  // A tab was clicked while the ribbon was minimised.
  void expandRequested();
  void recentFileChosen(const QString& path);

 private:
  QWidget* BuildCategoryPage(const QString& category);
  QAction* MakeAction(int id, const QString& caption);

  const CommandRouter& router_;
  QTabBar* tabs_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QComboBox*> combos_;
  std::map<int, QLineEdit*> edits_;
};

}  // namespace qm
