/*
 * Builds the subtitle-authoring page and wires it to a ScriptAuthoring object that makes every
 * decision. Buttons and row clicks call into that object, and it calls back through the
 * AuthoringListView methods to fill and update the table and the source line. The page owns a
 * sound-only player and a QtTimerHost whose timeouts go to ScriptAuthoring::OnTimer. The overwrite
 * question on export comes back to the page through confirmOverwrite.
 */
#include "player/AuthoringPage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CZAZedIzApp.h"
#include "platform/TimerHost.h"
#include "player/CVLCPlayer.h"

namespace qm {

AuthoringPage::AuthoringPage(CZAZedIzApp& app, QWidget* parent)
    : QWidget(parent), app_(app), env_(app.scriptEnvironment()) {
  setObjectName(QStringLiteral("authoringPage"));
  setFont(QFont(QStringLiteral("微软雅黑"), 12));
  // The "--no-video" option keeps this player sound-only even for a video file.
  player_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, QStringList{QStringLiteral("--no-video")});
  // The lambda reads authoring_ only when a timeout arrives, which happens through the event loop
  // after authoring_ is set on the next line.
  timers_ = std::make_unique<QtTimerHost>([this](int id) { authoring_->OnTimer(id); });
  authoring_ = std::make_unique<ScriptAuthoring>(app_.channel, env_, *timers_, *this);
  authoring_->SetPlayer(player_.get());
  authoring_->confirmOverwrite = [this](const QString& lrc) { return AskOverwrite(lrc); };

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  // Each button is kept in buttons_ so button() can find it by caption. With two buttons of one
  // caption, only the first could be found.
  const auto add = [this, row](const QString& caption, auto action) {
    auto* button = new QPushButton(caption, this);
    connect(button, &QPushButton::clicked, this, action);
    row->addWidget(button);
    buttons_.append(button);
  };
  // Leave runs before the frame switches pages. When backToLesson is unset, only the leaving
  // happens.
  add(QStringLiteral("返回课文"), [this] {
    authoring_->Leave();
    if (backToLesson) backToLesson();
  });
  add(QStringLiteral("打开文件"), [this] { ChooseMedium(); });
  add(QStringLiteral("播放/暂停"), [this] { authoring_->PlayPause(); });
  add(QStringLiteral("倒退2秒"), [this] { authoring_->SeekBack(); });
  add(QStringLiteral("快进5秒"), [this] { authoring_->SeekForward(); });
  add(QStringLiteral("更新开始时间"), [this] { authoring_->StampStart(); });
  add(QStringLiteral("更新结束时间"), [this] { authoring_->StampEnd(); });
  add(QStringLiteral("导出字幕"), [this] { authoring_->Export(); });
  row->addStretch();
  layout->addLayout(row);

  source_ = new QLabel(this);
  source_->setObjectName(QStringLiteral("authoringSource"));
  source_->setWordWrap(true);
  layout->addWidget(source_);

  list_ = new QTableWidget(0, 3, this);
  list_->setObjectName(QStringLiteral("authoringList"));
  list_->setHorizontalHeaderLabels({QStringLiteral("开始时间(毫秒)"), QStringLiteral("英文"), QStringLiteral("中文")});
  // The texts share the width the window gives and wrap, so every sentence
  // is read whole, whatever the window's size.
  QHeaderView* header = list_->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Stretch);
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Only the clicked row goes to the logic; the column is ignored.
  connect(list_, &QTableWidget::cellClicked, this, [this](int clicked, int) { authoring_->ClickRow(clicked); });
  layout->addWidget(list_);
}

// The authoring object is dropped first, while the player and timer host it was given still exist.
// The player is then stopped before its own destructor releases it.
AuthoringPage::~AuthoringPage() {
  authoring_.reset();
  if (player_) player_->Stop();
}

// Linear search by exact caption; an unknown caption gives nullptr.
QPushButton* AuthoringPage::button(const QString& caption) const {
  for (QPushButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void AuthoringPage::ChooseMedium() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开文件"), app_.paths.libraryFolder,
                                                    QStringLiteral("所有文件 (*.*)"));
  // A cancelled dialog gives an empty path, and then nothing is opened.
  if (!path.isEmpty()) authoring_->OpenMedium(path);
}

// The default button is 不覆盖, so pressing Enter keeps the existing file. Only an explicit Yes
// returns true.
bool AuthoringPage::AskOverwrite(const QString& lrcPath) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("导出字幕"),
                  QStringLiteral("“%1”已经存在。要用新的时间覆盖它吗？").arg(QFileInfo(lrcPath).fileName()),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("overwriteQuestion"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("覆盖"));
  box.button(QMessageBox::No)->setText(QStringLiteral("不覆盖"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// Another page shown in its place (not the window minimised): the medium
// stops sounding.
void AuthoringPage::hideEvent(QHideEvent* event) {
  // A spontaneous hide comes from the window system, such as minimising, and leaves playback
  // alone. Only a page switch calls Leave.
  if (!event->spontaneous()) authoring_->Leave();
  QWidget::hideEvent(event);
}

void AuthoringPage::ShowLines(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) {
  // clearContents drops the old items but keeps the header labels. The row count is then set to
  // the number of lines.
  list_->clearContents();
  list_->setRowCount(int(lines.size()));
  const auto text = [](const QString& t) {
    auto* item = new QTableWidgetItem(t);
    item->setToolTip(t);
    return item;
  };
  for (int i = 0; i < lines.size(); ++i) {
    // startTimes.value(i) gives 0 past the end of the list, so a time list shorter than the lines
    // shows 0 in the remaining rows.
    list_->setItem(i, 0, new QTableWidgetItem(QString::number(startTimes.value(i))));
    list_->setItem(i, 1, text(lines[i].english));
    list_->setItem(i, 2, text(lines[i].chinese));
  }
  if (!lines.isEmpty()) list_->selectRow(0);
}

void AuthoringPage::ShowSource(const QString& text) { source_->setText(text); }

void AuthoringPage::ShowStartTime(int row, qint32 ms) {
  // A row with no item, for example out of range, changes nothing.
  if (QTableWidgetItem* item = list_->item(row, 0)) item->setText(QString::number(ms));
}

// Selects the row, scrolls it into view and gives the table the keyboard focus.
void AuthoringPage::SelectRow(int row) {
  list_->selectRow(row);
  list_->scrollToItem(list_->item(row, 0));
  list_->setFocus();
}

}  // namespace qm
