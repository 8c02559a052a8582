#include "player/AuthoringPage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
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
  player_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, QStringList{QStringLiteral("--no-video")});
  timers_ = std::make_unique<QtTimerHost>([this](int id) { authoring_->OnTimer(id); });
  authoring_ = std::make_unique<ScriptAuthoring>(app_.channel, env_, *timers_, *this);
  authoring_->SetPlayer(player_.get());

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  const auto add = [this, row](const QString& caption, auto action) {
    auto* button = new QPushButton(caption, this);
    connect(button, &QPushButton::clicked, this, action);
    row->addWidget(button);
    buttons_.append(button);
  };
  add(QStringLiteral("打开文件"), [this] { ChooseMedium(); });
  add(QStringLiteral("播放/暂停"), [this] { authoring_->PlayPause(); });
  add(QStringLiteral("倒退2秒"), [this] { authoring_->SeekBack(); });
  add(QStringLiteral("快进5秒"), [this] { authoring_->SeekForward(); });
  add(QStringLiteral("更新开始时间"), [this] { authoring_->StampStart(); });
  add(QStringLiteral("更新结束时间"), [this] { authoring_->StampEnd(); });
  add(QStringLiteral("导出字幕"), [this] { authoring_->Export(); });
  row->addStretch();
  layout->addLayout(row);

  list_ = new QTableWidget(0, 3, this);
  list_->setObjectName(QStringLiteral("authoringList"));
  list_->setHorizontalHeaderLabels({QStringLiteral("开始时间(毫秒)"), QStringLiteral("英文"), QStringLiteral("中文")});
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(list_, &QTableWidget::cellClicked, this, [this](int clicked, int) { authoring_->ClickRow(clicked); });
  layout->addWidget(list_);
}

AuthoringPage::~AuthoringPage() {
  authoring_.reset();
  if (player_) player_->Stop();
}

QPushButton* AuthoringPage::button(const QString& caption) const {
  for (QPushButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void AuthoringPage::ChooseMedium() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开文件"), app_.paths.libraryFolder,
                                                    QStringLiteral("所有文件 (*.*)"));
  if (!path.isEmpty()) authoring_->OpenMedium(path);
}

void AuthoringPage::ShowLines(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) {
  list_->setRowCount(int(lines.size()));
  for (int i = 0; i < lines.size(); ++i) {
    list_->setItem(i, 0, new QTableWidgetItem(QString::number(startTimes.value(i))));
    list_->setItem(i, 1, new QTableWidgetItem(lines[i].english));
    list_->setItem(i, 2, new QTableWidgetItem(lines[i].chinese));
  }
  list_->resizeColumnToContents(0);
  if (!lines.isEmpty()) list_->selectRow(0);
}

void AuthoringPage::ShowStartTime(int row, qint32 ms) {
  if (QTableWidgetItem* item = list_->item(row, 0)) item->setText(QString::number(ms));
}

void AuthoringPage::SelectRow(int row) {
  list_->selectRow(row);
  list_->scrollToItem(list_->item(row, 0));
  list_->setFocus();
}

}  // namespace qm
