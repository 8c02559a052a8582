/*
 * Wires the 口语 mode together: it creates the player, the timer host, the page, the pane drawing on
 * that page and the dubbing activity, fills the callbacks each of them needs and registers the
 * dubbing commands. Timer ids go to random reading first when it exists and claims them, otherwise
 * to dubbing. Random reading is added later through AddRandomReading, which also points the 示范
 * button at it. Destruction removes the activities before the player stops.
 */
#include "practice/SentencePracticeMode.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include "app/CZAZedIzApp.h"
#include "app/FrameServices.h"
#include "export/ConversionRunner.h"
#include "export/Converters.h"
#include "platform/TimerHost.h"
#include "player/CVLCPlayer.h"
#include "practice/Dubbing.h"
#include "practice/RandomSentenceReading.h"
#include "practice/SentenceExercisePage.h"
#include "practice/SentencePane.h"

namespace qm {

SentencePracticeMode::SentencePracticeMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame,
                                           AudioSystem& audio, QObject* parent)
    : QObject(parent), app_(app), frame_(frame) {
  // Only the lesson's sound and timing are used: the video window stays
  // hidden and the player opens no window of its own.
  player_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, QStringList{QStringLiteral("--no-video")});
  // The frame keeps this raw pointer; the destructor clears it only while it still points at this
  // player.
  frame.players.sentencePractice = player_.get();
  timers_ = std::make_unique<QtTimerHost>([this](int id) {
    // randomReading_ stays null until AddRandomReading runs, so until then every timer goes to
    // dubbing.
    if (randomReading_ && randomReading_->OnTimer(id)) return;
    if (dubbing_) dubbing_->OnTimer(id);
  });
  page_ = new SentenceExercisePage(app_.font.face, app_.layoutScaleY);
  pane_ = std::make_unique<SentencePane>(app_, *page_, *timers_);
  pane_->SetPlayer(player_.get());
  // The hint counts the lesson's sentences when the page shows, not when the mode is built.
  page_->idleHint = [this] { return SentencePracticeHint(int(app_.playScript.sentences.fgnSentences.size())); };

  dubbing_ = std::make_unique<Dubbing>(app_, *pane_, frame, audio);
  // Presses in the sentence box are passed on to dubbing only.
  page_->sentencePressed = [this](const QString& line) { dubbing_->OnSentenceBoxPressed(line); };
  dubbing_->chooseMp3Path = [this](const QString& name, const QString& folder) {
    QFileDialog dialog(page_, QString(), QDir(folder).filePath(name), QStringLiteral("MyType Files (*.mp3)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mp3"));
    // A cancelled dialog, or one that selects no file, gives an empty path.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };
  dubbing_->openFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
  dubbing_->startMp3Conversion = [this](const QString& wav, const QString& mp3) {
    // No conversion starts without a runner or while the runner is busy; false is returned to
    // dubbing then.
    if (!runner_ || !runner_->CheckIdle()) return false;
    ConversionItem item;
    item.source = wav;
    item.output = mp3;
    return runner_->start(ExportKind::Mp3, FindConverter(app_.paths.ffmpeg), QString(), {item});
  };
  dubbing_->Register(router);
}

void SentencePracticeMode::AddRandomReading(CommandRouter& router, Recognizers& recognizers, VocabularyWriter& writer) {
  randomReading_ = std::make_unique<RandomSentenceReading>(app_, *pane_, frame_, recognizers, writer);
  randomReading_->Register(router);
  page_->modelPressed = [this] { randomReading_->PlayModel(); };
}

SentencePracticeMode::~SentencePracticeMode() {
  // The recording closes with the dubbing; the player stops before it goes.
  randomReading_.reset();
  dubbing_.reset();
  // The activities are reset first, while the pane and player they use still exist.
  if (frame_.players.sentencePractice == player_.get()) frame_.players.sentencePractice = nullptr;
  if (player_) player_->Stop();
}

}  // namespace qm
