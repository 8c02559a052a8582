#include "frame/RibbonBar.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "frame/FrameCommandSet.h"

namespace qm {
namespace {

// The tip of a command whose activity has not come yet: it is disabled, and
// says why.
const QString kWaitingTip = QStringLiteral("此功能正在准备中");

// A checked (switched on) button is filled with the look's highlight, so
// that it never looks like a button the mouse is merely over.
// A switched-on button is filled with the look's highlight, so that it
// never looks merely hovered. Drawn by a proxy of the look's style, not a
// style sheet: a style sheet restyles every control of every category and
// would cost a tenth of the start-up.
class CheckedButtonStyle final : public QProxyStyle {
 public:
  CheckedButtonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelButtonTool && (option->state & State_On)) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(option->palette.color(QPalette::Shadow));
      painter->setBrush(option->palette.color(QPalette::Highlight));
      painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
      painter->restore();
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ToolButtonLabel && (option->state & State_On)) {
      QStyleOptionToolButton label = *qstyleoption_cast<const QStyleOptionToolButton*>(option);
      label.palette.setColor(QPalette::ButtonText, option->palette.color(QPalette::HighlightedText));
      QProxyStyle::drawControl(element, &label, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

QStyle* CheckedButtonStyleInstance() {
  static QStyle* const style = new CheckedButtonStyle;
  return style;
}

// One panel: its controls in a row, its caption underneath. A window too
// narrow for every panel first stacks the buttons of some panels two to a
// column, then collapses panels, as office ribbons do: the panel shows one
// drop-down button with its caption, and the button opens the panel's
// controls in a pop-up. The controls are moved, never copied, so
// each command keeps its one control, its id and the update pass reaches it.
class RibbonPanel : public QFrame {
 public:
  RibbonPanel(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setObjectName(QStringLiteral("ribbonPanel"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(4, 3, 4, 1);
    outer_->setSpacing(1);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("ribbonPanelControls"));
    grid_ = new QGridLayout(content_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(2);
    grid_->setVerticalSpacing(kRowSpacing);
    outer_->addWidget(content_, 1);
    label_ = new QLabel(caption, this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setEnabled(false);  // drawn muted, as a caption
    outer_->addWidget(label_);

    dropDown_ = new QToolButton(this);
    dropDown_->setObjectName(QStringLiteral("collapsedPanel"));
    dropDown_->setText(caption + QStringLiteral("\n▾"));
    dropDown_->setToolTip(caption);
    dropDown_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dropDown_->setAutoRaise(true);
    dropDown_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    dropDown_->hide();
    outer_->addWidget(dropDown_, 1);

    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("panelDropDown"));
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(4, 3, 4, 1);
    popupLayout->setSpacing(1);
    auto* popupCaption = new QLabel(caption, popup_);
    popupCaption->setAlignment(Qt::AlignCenter);
    popupCaption->setEnabled(false);
    popupLayout->addWidget(popupCaption);
    QObject::connect(dropDown_, &QToolButton::clicked, popup_, [this] { ShowPopup(); });
  }

  // A button, or a box with its caption (which takes both rows).
  void AddControl(QWidget* control, bool field) {
    controls_.push_back({control, field});
    Arrange();
  }

  // A command run from the pop-up closes it, as a menu closes; a box keeps
  // it open while the pupil chooses or types.
  void CloseOnCommand(QToolButton* button) {
    QObject::connect(button, &QToolButton::triggered, popup_, &QWidget::hide);
  }

  void SetCollapsed(bool collapsed) {
    if (collapsed == collapsed_) return;
    collapsed_ = collapsed;
    popup_->hide();
    if (collapsed) {
      static_cast<QVBoxLayout*>(popup_->layout())->insertWidget(0, content_, 1);
    } else {
      outer_->insertWidget(0, content_, 1);
    }
    content_->show();
    label_->setVisible(!collapsed);
    dropDown_->setVisible(collapsed);
  }

  // Buttons two to a column instead of one row.
  void SetStacked(bool stacked) {
    if (stacked == stacked_) return;
    stacked_ = stacked;
    Arrange();
  }

  int ExpandedWidth(bool stacked) const {
    int width = 0;
    for (const std::vector<QWidget*>& column : Columns(stacked)) {
      int columnWidth = 0;
      for (const QWidget* control : column) columnWidth = qMax(columnWidth, Size(control).width());
      width += columnWidth + (width > 0 ? grid_->horizontalSpacing() : 0);
    }
    return Framed(qMax(width, label_->sizeHint().width()));
  }
  int CollapsedWidth() const { return Framed(dropDown_->sizeHint().width()); }
  // Room for one row of any control, and for two rows of buttons.
  int ExpandedHeight() const {
    int height = 0;
    for (const Control& control : controls_) {
      const int controlHeight = Size(control.widget).height();
      height = qMax(height, control.field ? controlHeight : 2 * controlHeight + kRowSpacing);
    }
    const QMargins margins = outer_->contentsMargins();
    return height + outer_->spacing() + label_->sizeHint().height() + margins.top() + margins.bottom() +
           2 * frameWidth();
  }

 private:
  static constexpr int kRowSpacing = 1;

  // What the grid gives a control: its size hint, never below its minimum.
  static QSize Size(const QWidget* control) { return control->sizeHint().expandedTo(control->minimumSize()); }

  struct Control {
    QWidget* widget;
    bool field;
  };

  // The controls column by column: one each, or buttons in pairs.
  std::vector<std::vector<QWidget*>> Columns(bool stacked) const {
    std::vector<std::vector<QWidget*>> columns;
    bool open = false;  // the last column holds one button and has room
    for (const Control& control : controls_) {
      if (stacked && !control.field && open) {
        columns.back().push_back(control.widget);
        open = false;
        continue;
      }
      columns.push_back({control.widget});
      open = stacked && !control.field;
    }
    return columns;
  }

  void Arrange() {
    for (const Control& control : controls_) grid_->removeWidget(control.widget);
    int column = 0;
    for (const std::vector<QWidget*>& widgets : Columns(stacked_)) {
      if (widgets.size() == 1) {
        grid_->addWidget(widgets[0], 0, column, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
      } else {
        grid_->addWidget(widgets[0], 0, column, Qt::AlignLeft);
        grid_->addWidget(widgets[1], 1, column, Qt::AlignLeft);
      }
      ++column;
    }
  }

  int Framed(int inner) const {
    const QMargins margins = outer_->contentsMargins();
    return inner + margins.left() + margins.right() + 2 * frameWidth();
  }

  void ShowPopup() {
    popup_->adjustSize();
    QPoint at = dropDown_->mapToGlobal(QPoint(0, dropDown_->height()));
    // Kept on the screen when the panel sits at the window's right edge.
    if (const QScreen* screen = dropDown_->screen()) {
      const QRect room = screen->availableGeometry();
      at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
  }

  QVBoxLayout* outer_;
  QWidget* content_;
  QGridLayout* grid_;
  std::vector<Control> controls_;
  QLabel* label_;
  QToolButton* dropDown_;
  QFrame* popup_;
  bool collapsed_ = false;
  bool stacked_ = false;
};

// The panels of one category in a row. When the row is wider than the
// ribbon, panels stack their buttons from the right, then collapse from the
// right, until it fits; a panel that fits again afterwards opens up again.
// So nothing needs a scroll bar and every command stays one or two clicks
// away.
class RibbonPage : public QWidget {
 public:
  static constexpr int kMargin = 2;
  static constexpr int kSpacing = 3;

  void AddPanel(RibbonPanel* panel) { panels_.push_back(panel); }

  QSize sizeHint() const override {
    int height = 0;
    for (const RibbonPanel* panel : panels_) height = qMax(height, panel->ExpandedHeight());
    return {RowWidth(std::vector<Shape>(panels_.size(), Shape::Row)), height + 2 * kMargin};
  }
  // Every panel collapsed: the narrowest the row can be.
  QSize minimumSizeHint() const override {
    return {RowWidth(std::vector<Shape>(panels_.size(), Shape::Collapsed)), sizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Fit();
  }
  bool event(QEvent* event) override {
    // A panel's controls changed size (a voice box got its voices).
    if (event->type() == QEvent::LayoutRequest) Fit();
    return QWidget::event(event);
  }

 private:
  enum class Shape { Row, Stacked, Collapsed };

  int PanelWidth(size_t i, Shape shape) const {
    if (shape == Shape::Collapsed) return panels_[i]->CollapsedWidth();
    return panels_[i]->ExpandedWidth(shape == Shape::Stacked);
  }

  int RowWidth(const std::vector<Shape>& shapes) const {
    int width = 2 * kMargin + kSpacing * qMax(0, static_cast<int>(panels_.size()) - 1);
    for (size_t i = 0; i < panels_.size(); ++i) width += PanelWidth(i, shapes[i]);
    return width;
  }

  std::vector<Shape> Shapes() const {
    const size_t count = panels_.size();
    std::vector<Shape> shapes(count, Shape::Row);
    for (Shape narrower : {Shape::Stacked, Shape::Collapsed})
      for (size_t i = count; i-- > 0 && RowWidth(shapes) > width();)
        if (PanelWidth(i, narrower) < PanelWidth(i, shapes[i])) shapes[i] = narrower;
    // Room left over opens panels again, from the left.
    for (Shape wider : {Shape::Stacked, Shape::Row})
      for (size_t i = 0; i < count; ++i) {
        if (shapes[i] <= wider) continue;
        const Shape was = shapes[i];
        shapes[i] = wider;
        if (RowWidth(shapes) > width()) shapes[i] = was;
      }
    return shapes;
  }

  void Fit() {
    const std::vector<Shape> shapes = Shapes();
    int x = kMargin;
    const int height = this->height() - 2 * kMargin;
    for (size_t i = 0; i < panels_.size(); ++i) {
      RibbonPanel* panel = panels_[i];
      // A drop-down shows its panel in one row.
      panel->SetStacked(shapes[i] == Shape::Stacked);
      panel->SetCollapsed(shapes[i] == Shape::Collapsed);
      const int panelWidth = PanelWidth(i, shapes[i]);
      panel->setGeometry(x, kMargin, panelWidth, height);
      x += panelWidth + kSpacing;
    }
  }

  std::vector<RibbonPanel*> panels_;
};

QToolButton* MakeButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setStyle(CheckedButtonStyleInstance());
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
  recentMenu_ = appMenu->addMenu(QString::fromUtf16(kRecentFilesCaption));
  recentMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
  recentMenu_->setToolTipsVisible(true);
  recentMenu_->setEnabled(false);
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
    pages_->addWidget(BuildCategoryPage(category));
  }
  layout->addWidget(pages_);
  int panelHeight = 0;
  for (int i = 0; i < pages_->count(); ++i) panelHeight = qMax(panelHeight, pages_->widget(i)->sizeHint().height());
  pages_->setFixedHeight(panelHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    pages_->setCurrentIndex(index);
    emit categoryChosen(tabs_->tabText(index));
  });
  // A minimised ribbon opens again at a click on any tab, the tab of the
  // category on show included.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && !isExpanded()) emit expandRequested();
  });
  // "显示" sits in a panel that a minimised ribbon hides; its shortcut is
  // the ribbon's own so that it works then too.
  if (QAction* toggle = action(kCmdShowToolbar)) {
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    toggle->setToolTip(toggle->text() + QStringLiteral(" (Ctrl+F1)"));
    addAction(toggle);
  }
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
  auto* page = new RibbonPage;
  page->setObjectName(QStringLiteral("ribbonPage"));
  RibbonPanel* panel = nullptr;
  QString panelName;
  QToolButton* lastButton = nullptr;
  for (const RibbonCommand& command : RibbonCommands()) {
    if (command.categoryText() != category) continue;
    if (!panel || command.panelText() != panelName) {
      panelName = command.panelText();
      panel = new RibbonPanel(panelName, page);
      page->AddPanel(panel);
      lastButton = nullptr;
    }
    const int id = command.id;
    const QString caption = command.captionText();
    switch (command.kind) {
      case ControlKind::Button:
        lastButton = MakeButton(MakeAction(id, caption), panel);
        panel->CloseOnCommand(lastButton);
        panel->AddControl(lastButton, false);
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
        panel->CloseOnCommand(button);
        panel->AddControl(button, false);
        break;
      }
      case ControlKind::ColourButton: {
        auto* action = new QAction(caption, this);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        actions_[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { emit colourRequested(id); });
        auto* button = MakeButton(action, panel);
        panel->CloseOnCommand(button);
        panel->AddControl(button, false);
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
        panel->AddControl(Labelled(caption, combo, panel), true);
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
        panel->AddControl(Labelled(caption, edit, panel), true);
        break;
      }
    }
  }
  return page;
}

void RibbonBar::UpdateCommandStates() {
  for (const auto& [id, action] : actions_) {
    action->setEnabled(router_.isEnabled(id));
    const bool checked = router_.isChecked(id);
    if (checked && !action->isCheckable()) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(checked);
    if (!router_.has(id))
      action->setToolTip(kWaitingTip);
    else if (action->toolTip() == kWaitingTip)
      action->setToolTip(QString());  // the caption again
  }
  const auto showWaiting = [this](int id, QWidget* control) {
    control->setEnabled(router_.isEnabled(id));
    if (!router_.has(id))
      control->setToolTip(kWaitingTip);
    else if (control->toolTip() == kWaitingTip)
      control->setToolTip(QString());
  };
  for (const auto& [id, combo] : combos_) showWaiting(id, combo);
  for (const auto& [id, edit] : edits_) showWaiting(id, edit);
}

void RibbonBar::SetRecentFiles(const QStringList& paths) {
  recentMenu_->clear();
  int number = 0;
  for (const QString& path : paths) {
    ++number;
    QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
    entry->setToolTip(path);
    entry->setData(path);
    connect(entry, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
  }
  recentMenu_->setEnabled(!paths.isEmpty());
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
