/*
 * Builds the word list's parts and wires them to Qt. PlaylistWordText presents the 选词语 page's text
 * window as the list's WordTextView. The constructor creates the list and fills its hooks with the
 * clipboard, file dialogs and desktop opening. It then creates the example player, a timer host,
 * the 学习 page, its pane and the reading, in that order, because each later part takes references
 * to earlier ones. LineWordEntries finds which of the lesson's vocabulary words occur in a line.
 */
#include "study/WordListMode.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "app/CZAZedIzApp.h"
#include "app/FrameServices.h"
#include "lexicon/Lexicon.h"
#include "lexicon/PlaylistPage.h"
#include "platform/Random.h"
#include "platform/TimerHost.h"
#include "player/CVLCPlayer.h"
#include "study/WordList.h"
#include "study/WordListPage.h"
#include "study/WordListPane.h"
#include "study/WordReading.h"

namespace qm {

// The 选词语 page's word text window as the list's text.
class PlaylistWordText final : public WordTextView {
 public:
  explicit PlaylistWordText(PlaylistPage& page) : page_(page) {}
  QString Text() const override { return page_.wordText()->toPlainText(); }
  void SetText(const QString& text) override { page_.wordText()->setPlainText(text); }
  void ScrollToTop() override { page_.wordText()->moveCursor(QTextCursor::Start); }
  QString SelectedTreeItemName() const override { return page_.selectedItemName(); }
  void SelectTreeItem(const QString& text) override {
    // MatchRecursive searches nested items too; only the first match is selected, and no match
    // does nothing.
    const QList<QTreeWidgetItem*> found = page_.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty()) page_.SelectItemWithoutLoading(found.first());
  }
  void SetAppendMode(bool on) override { page_.SetAppendMode(on); }

 private:
  PlaylistPage& page_;
};

WordListMode::WordListMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, UserStores& stores,
                           Lexicon& lexicon, PlaylistPage& playlist, TimerHost& frameTimers, SpeechEngine* speech,
                           QObject* parent)
    : QObject(parent), app_(app), lexicon_(lexicon) {
  // random_ and text_ must exist before words_, which keeps references to both; declared in this
  // order, they are also destroyed after it.
  random_ = std::make_unique<SystemRandom>();
  text_ = std::make_unique<PlaylistWordText>(playlist);
  words_ = std::make_unique<WordList>(app_, stores, lexicon_, *text_, *random_);
  WordListHooks& hooks = words_->hooks;
  hooks.clipboardText = [] { return QApplication::clipboard()->text(); };
  hooks.chooseTextFile = [&playlist](const QString& folder) {
    return QFileDialog::getOpenFileName(&playlist, QStringLiteral("文件"), folder, QStringLiteral("文本文件 (*.txt)"));
  };
  hooks.chooseExportFile = [&playlist](const QString& proposed) {
    return QFileDialog::getSaveFileName(&playlist, QStringLiteral("导出单词"), proposed, QStringLiteral("文本文件 (*.txt)"));
  };
  hooks.openExternally = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  // SetText from the list fires textChanged, which comes back here; that is how every command's
  // change reaches OnWordTextChanged.
  connect(playlist.wordText(), &QTextEdit::textChanged, this, [this] { words_->OnWordTextChanged(); });
  words_->Register(router);

  // VLC's "--no-video" option keeps the example player to sound only.
  examplePlayer_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, QStringList{QStringLiteral("--no-video")});
  // The frame gets a raw pointer; the player is owned here, so that pointer is good only while
  // this mode lives.
  frame.players.wordListExamples = examplePlayer_.get();
  // The pane's own timer loads a clicked row; the others are the reading's.
  timers_ = std::make_unique<QtTimerHost>([this](int id) {
    if (id == kTimerEntryClick)
      pane_->OnTimer(id);
    else if (reading_)
      reading_->OnTimer(id);
  });
  // No parent is given here; the header says the frame's pages take ownership.
  page_ = new WordListPage;
  pane_ = std::make_unique<WordListPane>(app_, stores, lexicon_, *words_, *timers_, *page_, examplePlayer_.get());
  page_->rowClicked = [this](int row) { pane_->OnRowClicked(row); };
  page_->exampleClicked = [this](int sentence) { pane_->OnExampleLinkClicked(sentence); };
  pane_->Register(router, frame);

  // The reading gets both the mode's own timer host and the frame's.
  reading_ = std::make_unique<WordReading>(app_, lexicon_, *pane_, *timers_, frameTimers, frame.players, *page_, speech);
  reading_->Register(router, frame);
  reading_->Connect(*pane_);
}

void WordListMode::OnFrameTimer(int id) {
  if (reading_) reading_->OnTimer(id);
}

WordListMode::~WordListMode() {
  // Cancels the extraction before the members are destroyed, so no adoption is queued for a list
  // that is going away.
  words_->CancelVocabularyExtraction();
  if (examplePlayer_) examplePlayer_->Stop();
}

QStringList WordListMode::LineWordEntries(const QString& englishLine) const {
  QStringList entries;
  for (const QString& word : words_->foundWords()) {
    // The word is escaped so its characters match literally, and \b requires whole words: "cat"
    // matches "The Cat sat." but not "category".
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                   QRegularExpression::CaseInsensitiveOption);
    if (!englishLine.contains(whole)) continue;
    const QString meaning = lexicon_.LookupMeaning(word);
    // Entries follow the order of foundWords; a word with no meaning is listed alone.
    entries.append(meaning.isEmpty() ? word : word + QStringLiteral(" : ") + meaning);
  }
  return entries;
}

}  // namespace qm
