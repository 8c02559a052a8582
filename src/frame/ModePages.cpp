/*
 * Builds the stacked client area: an empty page first, then one placeholder page for each entry of
 * ModePanes, filed under its mode in pages_. SetPage later swaps a placeholder for a subsystem's
 * own page, and ShowMode picks the page to show by mode.
 */
#include "frame/ModePages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm {
namespace {

// The title is set at 1.8 times the label's font size, with a greyed note under it; stretches of 1
// above and 2 below put both a little above the middle.
QWidget* WaitingPage(const ModePaneInfo& pane) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("modePage%1").arg(pane.mode));
  auto* layout = new QVBoxLayout(page);
  auto* title = new QLabel(QString::fromUtf16(pane.title), page);
  QFont font = title->font();
  font.setPointSizeF(font.pointSizeF() * 1.8);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  auto* note = new QLabel(QStringLiteral("这一部分还在制作中，暂时不能使用。"), page);
  note->setAlignment(Qt::AlignCenter);
  note->setEnabled(false);
  layout->addStretch(1);
  layout->addWidget(title);
  layout->addWidget(note);
  layout->addStretch(2);
  return page;
}

}  // namespace

// Built once at the first call and shared by every caller: nine entries, modes 1 to 9.
const std::vector<ModePaneInfo>& ModePanes() {
  static const std::vector<ModePaneInfo> panes = {
      {1, 604, u"练习：单词朗读、录音、打字和听写"},
      {2, 607, u"测试"},
      {3, 609, u"学习：单词表"},
      {4, 610, u"学课文：资料库和课文播放"},
      {5, 611, u"选词语：单词文本"},
      {6, 612, u"游戏"},
      {7, 613, u"口语：句子练习和配音"},
      {8, 615, u"制作字幕"},
      {9, 616, u"机器朗读"},
  };
  return panes;
}

// The empty page goes in first, so it is shown until ShowMode picks a mode.
ModePages::ModePages(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("modePages"));
  empty_ = new QWidget(this);
  addWidget(empty_);
  for (const ModePaneInfo& pane : ModePanes()) {
    QWidget* page = WaitingPage(pane);
    pages_[pane.mode] = page;
    addWidget(page);
  }
  setCurrentWidget(empty_);
}

void ModePages::SetPage(int mode, QWidget* page) {
  const auto it = pages_.find(mode);
  if (it == pages_.end() || !page) return;
  // Read before removeWidget, which can change the current widget; the new page is then put on
  // show in its place.
  const bool shown = currentWidget() == it->second;
  removeWidget(it->second);
  it->second->deleteLater();
  it->second = page;
  addWidget(page);
  if (shown) setCurrentWidget(page);
}

QWidget* ModePages::page(int mode) const {
  const auto it = pages_.find(mode);
  return it == pages_.end() ? nullptr : it->second;
}

void ModePages::ShowMode(int mode) {
  const auto it = pages_.find(mode);
  // A mode with no page, such as 0 or 12, records 0 and shows the empty page.
  shownMode_ = it == pages_.end() ? 0 : mode;
  setCurrentWidget(it == pages_.end() ? empty_ : it->second);
}

}  // namespace qm
