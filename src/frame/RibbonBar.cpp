#include "frame/RibbonBar.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CommandRouter.h"
#include "app/CommandTable.h"

namespace qm {
namespace {

// One panel: its controls in a row, its caption underneath.
class RibbonPanel : public QFrame {
 public:
  RibbonPanel(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setObjectName(QStringLiteral("ribbonPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 3, 4, 1);
    outer->setSpacing(1);
    controls_ = new QHBoxLayout;
    controls_->setSpacing(2);
    outer->addLayout(controls_, 1);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);  // drawn muted, as a caption
    outer->addWidget(label);
  }
  QHBoxLayout* controls() { return controls_; }

 private:
  QHBoxLayout* controls_;
};

QToolButton* MakeButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setMinimumHeight(28);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

// A caption over a combo or edit box.
QWidget* Labelled(const QString& caption, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(1);
  if (!caption.isEmpty()) layout->addWidget(new QLabel(caption, box));
  layout->addWidget(field);
  layout->addStretch(1);
  return box;
}

}  // namespace

RibbonBar::RibbonBar(const CommandRouter& router, QWidget* parent) : QWidget(parent), router_(router) {
  setObjectName(QStringLiteral("ribbonBar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* tabRow = new QHBoxLayout;
  tabRow->setContentsMargins(2, 2, 2, 0);
  auto* appButton = new QToolButton(this);
  appButton->setText(QStringLiteral("文件"));
  appButton->setObjectName(QStringLiteral("applicationButton"));
  appButton->setPopupMode(QToolButton::InstantPopup);
  auto* appMenu = new QMenu(appButton);
  appMenu->addMenu(QString::fromUtf16(kRecentFilesCaption))->setEnabled(false);
  appMenu->addSeparator();
  QAction* exit = MakeAction(kAppExitId, QString::fromUtf16(kAppExitCaption));
  exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  addAction(exit);  // the shortcut works with the menu closed
  appMenu->addAction(exit);
  appButton->setMenu(appMenu);
  tabRow->addWidget(appButton);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("ribbonTabs"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  tabRow->addWidget(tabs_);
  tabRow->addStretch(1);

  auto* lookButton = new QToolButton(this);
  lookButton->setText(QString::fromUtf16(kLookMenuCaption));
  lookButton->setObjectName(QStringLiteral("lookButton"));
  lookButton->setPopupMode(QToolButton::InstantPopup);
  auto* lookMenu = new QMenu(lookButton);
  for (const FrameMenuCommand& look : LookCommands())
    lookMenu->addAction(MakeAction(look.id, QString::fromUtf16(look.caption)));
  lookButton->setMenu(lookMenu);
  tabRow->addWidget(lookButton);
  QAction* about = MakeAction(kAppAboutId, QString());
  about->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  about->setToolTip(QStringLiteral("帮助 (F1)"));
  about->setShortcut(QKeySequence::HelpContents);
  auto* aboutButton = MakeButton(about, this);
  aboutButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tabRow->addWidget(aboutButton);
  layout->addLayout(tabRow);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("ribbonPanels"));
  for (const QString& category : RibbonCategories()) {
    tabs_->addTab(category);
    // A narrow window scrolls the panels instead of squeezing them.
    auto* scroll = new QScrollArea(pages_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(BuildCategoryPage(category));
    pages_->addWidget(scroll);
  }
  layout->addWidget(pages_);
  int panelHeight = 0;
  for (int i = 0; i < pages_->count(); ++i) {
    auto* scroll = static_cast<QScrollArea*>(pages_->widget(i));
    panelHeight = qMax(panelHeight, scroll->widget()->sizeHint().height());
  }
  // Room for the scroll bar of a narrow window.
  pages_->setFixedHeight(panelHeight + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    pages_->setCurrentIndex(index);
    emit categoryChosen(tabs_->tabText(index));
  });
  UpdateCommandStates();
}

QAction* RibbonBar::MakeAction(int id, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QStringLiteral("command%1").arg(id));
  actions_[id] = action;
  connect(action, &QAction::triggered, this, [this, id] {
    emit commandTriggered(id);
    UpdateCommandStates();
  });
  return action;
}

QWidget* RibbonBar::BuildCategoryPage(const QString& category) {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(3);
  RibbonPanel* panel = nullptr;
  QString panelName;
  QToolButton* lastButton = nullptr;
  for (const RibbonCommand& command : RibbonCommands()) {
    if (command.categoryText() != category) continue;
    if (!panel || command.panelText() != panelName) {
      panelName = command.panelText();
      panel = new RibbonPanel(panelName, page);
      row->addWidget(panel);
      lastButton = nullptr;
    }
    const int id = command.id;
    const QString caption = command.captionText();
    switch (command.kind) {
      case ControlKind::Button:
        lastButton = MakeButton(MakeAction(id, caption), panel);
        panel->controls()->addWidget(lastButton);
        break;
      case ControlKind::MenuItem: {
        if (!lastButton) break;
        QMenu* menu = lastButton->menu();
        if (!menu) {
          menu = new QMenu(lastButton);
          lastButton->setMenu(menu);
          lastButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        menu->addAction(MakeAction(id, caption));
        break;
      }
      case ControlKind::CheckBox: {
        QAction* action = MakeAction(id, caption);
        action->setCheckable(true);
        auto* button = MakeButton(action, panel);
        panel->controls()->addWidget(button);
        break;
      }
      case ControlKind::ColourButton: {
        auto* action = new QAction(caption, this);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        actions_[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { emit colourRequested(id); });
        panel->controls()->addWidget(MakeButton(action, panel));
        break;
      }
      case ControlKind::ComboBox: {
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("combo%1").arg(id));
        const ComboContents* contents = FindComboContents(id);
        if (contents) combo->addItems(contents->entries);
        // The font size may also be typed.
        combo->setEditable(id == 32836);
        if (contents) combo->setCurrentText(contents->initial);
        combo->setMinimumContentsLength(6);
        combos_[id] = combo;
        connect(combo, &QComboBox::textActivated, this, [this, id](const QString& text) {
          emit textCommand(id, text);
          UpdateCommandStates();
        });
        panel->controls()->addWidget(Labelled(caption, combo, panel));
        break;
      }
      case ControlKind::EditBox: {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        const ComboContents* contents = FindComboContents(id);
        if (contents) {
          edit->setText(contents->initial);
          if (contents->width > 0) edit->setFixedWidth(contents->width);
        }
        edits_[id] = edit;
        connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] { emit textCommand(id, edit->text()); });
        panel->controls()->addWidget(Labelled(caption, edit, panel));
        break;
      }
    }
  }
  row->addStretch(1);
  return page;
}

void RibbonBar::UpdateCommandStates() {
  for (const auto& [id, action] : actions_) {
    action->setEnabled(router_.isEnabled(id));
    const bool checked = router_.isChecked(id);
    if (checked && !action->isCheckable()) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(checked);
  }
  for (const auto& [id, combo] : combos_) combo->setEnabled(router_.isEnabled(id));
  for (const auto& [id, edit] : edits_) edit->setEnabled(router_.isEnabled(id));
}

void RibbonBar::SetComboText(int id, const QString& text) {
  if (QComboBox* box = combo(id)) {
    const QSignalBlocker block(box);
    const int index = box->findText(text);
    if (index >= 0)
      box->setCurrentIndex(index);
    else if (box->isEditable())
      box->setEditText(text);
    else {
      box->addItem(text);
      box->setCurrentIndex(box->count() - 1);
    }
  } else if (QLineEdit* edit = editBox(id)) {
    edit->setText(text);
  }
}

QString RibbonBar::comboText(int id) const {
  if (QComboBox* box = combo(id)) return box->currentText();
  if (QLineEdit* edit = editBox(id)) return edit->text();
  return {};
}

void RibbonBar::SetExpanded(bool expanded) { pages_->setVisible(expanded); }

bool RibbonBar::isExpanded() const { return !pages_->isHidden(); }

void RibbonBar::SelectCategory(const QString& category) {
  for (int i = 0; i < tabs_->count(); ++i)
    if (tabs_->tabText(i) == category) tabs_->setCurrentIndex(i);
}

QString RibbonBar::currentCategory() const { return tabs_->tabText(tabs_->currentIndex()); }

QAction* RibbonBar::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QComboBox* RibbonBar::combo(int id) const {
  const auto it = combos_.find(id);
  return it == combos_.end() ? nullptr : it->second;
}

QLineEdit* RibbonBar::editBox(int id) const {
  const auto it = edits_.find(id);
  return it == edits_.end() ? nullptr : it->second;
}

}  // namespace qm
