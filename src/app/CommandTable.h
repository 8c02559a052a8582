#pragma once
// The ribbon as data: every category, panel and command with its fixed id,
// ID_ name and caption, and the entries of every combo box. The ribbon widget
// is built from this table and nothing else, so a command exists once.

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

enum class ControlKind {
  Button,
  MenuItem,  // an entry of the drop-down menu of the button above it
  ComboBox,
  EditBox,
  CheckBox,
  ColourButton,
};

struct RibbonCommand {
  const char16_t* category;
  const char16_t* panel;
  ControlKind kind;
  const char* name;  // the ID_ name
  int id;
  const char16_t* caption;

  QString categoryText() const { return QString::fromUtf16(category); }
  QString panelText() const { return QString::fromUtf16(panel); }
  QString captionText() const { return QString::fromUtf16(caption); }
};

// Commands in ribbon order: category by category, panel by panel.
const std::vector<RibbonCommand>& RibbonCommands();

// The nine categories in tab order.
QStringList RibbonCategories();

const RibbonCommand* FindRibbonCommand(int id);

// The button whose drop-down menu holds a menu item; null for other kinds.
const RibbonCommand* MenuParent(int menuItemId);

struct ComboContents {
  QStringList entries;  // in list order; an empty text is an empty entry
  QString initial;
  int width = 0;  // edit boxes only
};

// Entries and initial text of a combo or edit box; null for other ids.
const ComboContents* FindComboContents(int id);

// Commands outside the categories.
struct FrameMenuCommand {
  const char* name;
  int id;
  const char16_t* caption;
};
inline constexpr int kAppExitId = 57665;
inline constexpr int kAppAboutId = 57664;
inline constexpr int kFirstLookId = 215;
inline constexpr int kLastLookId = 219;
inline constexpr int kDefaultLookId = 216;
const std::vector<FrameMenuCommand>& LookCommands();
// The application button's menu (above its recent-file list) and the button
// without text beside the look menu, which opens the help file.
const std::vector<FrameMenuCommand>& ApplicationMenuCommands();
const FrameMenuCommand& AboutCommand();
inline constexpr auto kAppExitCaption = u"退出(&X)";
inline constexpr auto kRecentFilesCaption = u"最近使用的文档";
inline constexpr auto kLookMenuCaption = u"样式";

// The mode a category stands for, 0 for none ("配置").
int ModeOfCategory(const QString& category);

}  // namespace qm
