#include "frame/MainWindow.h"

// The composition of the program: which subsystem gets which collaborator,
// and how the pages and activities are wired to the frame and to each other.
// Everything else in MainWindow is the window itself.

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "app/CZAZedIzApp.h"
#include "exercise/TestMode.h"
#include "exercise/TestPage.h"
#include "export/ExportCommands.h"
#include "frame/FrameController.h"
#include "frame/ModePages.h"
#include "lexicon/DictionaryLookup.h"
#include "lexicon/DictionaryWindow.h"
#include "lexicon/GradeWordsDialog.h"
#include "lexicon/Lexicon.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"
#include "platform/DesktopLauncher.h"
#include "platform/MediaPlayer.h"
#include "platform/Random.h"
#include "platform/TimerHost.h"
#include "player/AuthoringPage.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "player/LessonTextAdapter.h"
#include "player/SentenceLoop.h"
#include "recognition/Recognizers.h"
#include "recognition/VocabularyWriter.h"
#include "practice/SentenceExercisePage.h"
#include "practice/SentencePane.h"
#include "practice/SentencePracticeMode.h"
#include "speech/CSREngine.h"
#include "speech/EspeakVoice.h"
#include "study/MachineReading.h"
#include "study/MachineReadingPage.h"
#include "study/WordDrills.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPage.h"
#include "study/WordListRules.h"
#include "study/WordPracticePage.h"
#include "study/WordReadingPractice.h"
#include "study/WordReading.h"

namespace qm {

void MainWindow::WireModes() {
  // The voices: made now, started by the second start-up step.
  speechTimers_ = std::make_unique<QtTimerHost>([this](int id) { speech_->OnTimer(id); });
  speech_ = std::make_unique<CSREngine>(app_, *speechTimers_, std::make_unique<EspeakVoice>());
  speech_->SetView(this);
  speech_->Register(router_);
  controller_->createVoices = [this] { return speech_->StartVoices(); };

  // Look-ups: the local lexicon first when chosen, else the dictionary
  // window (its browser is made at the first look-up).
  lexicon_ = std::make_unique<Lexicon>(app_);
  userStores_ = std::make_unique<UserStores>(app_.paths);
  dictionary_ = std::make_unique<DictionaryLookup>(
      app_, DictionaryAddresses{config_.bingDictionary, config_.youdaoDictionary, config_.baiduDictionary});
  dictionary_->lookupMeaning = [this](const QString& word) { return lexicon_->LookupMeaning(word); };
  dictionary_->localDefinitionPage = [this](const QString& word) {
    return lexicon_->WriteDefinitionPage(word) ? app_.paths.dictWordHtml : QString();
  };
  dictionary_->showDictionary = [this](const QUrl& address) {
    dictionaryWindow_->ShowAddress(
        QRect(200, 100, qMax(400, app_.screenWidth - 400), qMax(300, app_.screenHeight - 200)), address);
  };
  dictionary_->Register(router_);
  dictionaryWindow_ = std::make_unique<DictionaryWindow>();

  // The pages of the modes whose activities exist.
  lesson_ = std::make_unique<LessonMode>(app_, router_, *controller_, speech_.get());
  lesson_->SetDictionary(dictionary_.get());
  lesson_->SetUserStores(userStores_.get());
  pages_->SetPage(4, lesson_->page());
  playlistPage_ = new PlaylistPage(*userStores_);
  pages_->SetPage(5, playlistPage_);
  controller_->modeShown[5] = [this] { playlistPage_->RebuildTree(); };
  // A first start with an empty word book offers a grade's words, once; a
  // demonstration run (screenshots) asks nothing and changes nothing.
  controller_->afterStartup.push_back([this] {
    if (app_.demonstration) return;
    ShowGradeWordsOffer(GradeWordsOffer(*userStores_, app_.paths.gradeWordsOfferFile), this,
                        [this](bool filled, const QString& grade) {
                          if (!filled) {
                            app_.channel.ShowNotice(1, QStringLiteral("保存失败"), 3);
                            return;
                          }
                          playlistPage_->RebuildTree();
                          app_.channel.ShowNotice(3, grade + QStringLiteral("的单词已放进我的词库"), 3);
                        });
  });
  wordList_ = std::make_unique<WordListMode>(app_, router_, *controller_, *userStores_, *lexicon_, *playlistPage_,
                                             *timers_, speech_.get());
  speech_->switchOffReadChinese = [this] { wordList_->reading().SwitchOffReadChinese(); };
  pages_->SetPage(3, wordList_->page());
  // The lesson's words: analysed after each script, jumped by, listed per line.
  lesson_->scriptLoaded = [this] { wordList_->words().StartVocabularyExtraction(); };
  lesson_->lessonWords = [this] { return wordList_->words().foundWords(); };
  lesson_->lookupMeaning = [this](const QString& word) { return lexicon_->LookupMeaning(word); };
  wordList_->words().hooks.newWordFlagsChanged = [this](const std::vector<bool>& flags) {
    lesson_->loop().SetNewWordFlags(flags);
  };
  wordList_->words().hooks.leaveLesson = [this] { lesson_->LeaveLesson(); };
  lesson_->textView().lineWordEntries = [this](int line) {
    return wordList_->LineWordEntries(app_.playScript.fgnText(line));
  };
  machineReadingPage_ = new MachineReadingPage;
  pages_->SetPage(9, machineReadingPage_);
  machineReadingTimers_ = std::make_unique<QtTimerHost>([this](int id) { machineReading_->OnTimer(id); });
  machineReading_ = std::make_unique<MachineReading>(app_, *machineReadingTimers_, *machineReadingPage_, speech_.get());
  machineReading_->clipboardText = [] { return QGuiApplication::clipboard()->text(); };
  machineReading_->chooseTextFile = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("文本文件"), app_.paths.programFolder,
                                        QStringLiteral("文本文件 (*.txt)"));
  };
  machineReading_->Register(router_, *controller_);
  // The 测试 page owns its generation and its session; the tests are made
  // from the word list of the 选词语 page.
  auto* testPage = new TestPage(app_, router_, *controller_, *lexicon_, *userStores_);
  pages_->SetPage(2, testPage);
  testPage->mode().wordList = [this] { return wordList_->words().CurrentWordList(); };
  testPage->mode().windowLines = [this] { return wordList_->words().wordText().split(u'\n'); };
  testPage->session().lookUpSelection = [this](const QString& text) { dictionary_->LookUpSelection(text); };
  WireWordDrills();

  // 制作字幕 has no ribbon category: the lesson menu opens it on the chosen
  // lesson (else the open one).
  authoringPage_ = new AuthoringPage(app_);
  pages_->SetPage(8, authoringPage_);
  router_.setCommand(kCmdMakeSubtitles, [this] {
    controller_->StopPractice();
    if (MediaPlayer* lesson = controller_->players.lesson; lesson && lesson->IsPlaying()) lesson->Pause();
    app_.AppMode = 8;
    pages_->ShowMode(8);
    const QStringList chosen = lesson_->page()->SelectedFilePaths();
    const QString medium = chosen.isEmpty() ? app_.currentMediaPath : chosen.first();
    if (!medium.isEmpty()) authoringPage_->authoring().OpenMedium(medium);
  });
  // 返回课文 goes back the way the ribbon's lesson category does.
  authoringPage_->backToLesson = [this] { ChooseModeCategory(4); };

  // "最近使用的文档" opens a lesson as a click in the library tree does.
  controller_->openLesson = [this](const QString& path) {
    lesson_->page()->RevealPath(path);
    return lesson_->OpenLesson(path);
  };
  // The 行 counter of the status line follows the cursor of the text windows.
  FollowCursorLine(playlistPage_->wordText());
  FollowCursorLine(machineReadingPage_->box());
}

// The 练习 page: dictation, typing and reading aloud on the word list's
// words, said in their recordings on the pronunciation player.
void MainWindow::WireWordDrills() {
  wordPracticePage_ = new WordPracticePage(app_.layoutScaleY);
  pages_->SetPage(1, wordPracticePage_);
  wordDrillTimers_ = std::make_unique<QtTimerHost>([this](int id) { wordDrills_->OnTimer(id); });
  drillRandom_ = std::make_unique<SystemRandom>();
  WordDrills::Sources sources;
  sources.playPronunciation = [this](const QString& word, int accent) {
    if (MediaPlayer* player = controller_->players.pronunciation) lexicon_->PlayWordPronunciation(word, accent, *player);
  };
  sources.hasBritishRecording = [this](const QString& word) { return lexicon_->HasRecordedPronunciation(word); };
  sources.wordInfoText = [this](const QString& word) { return lexicon_->BuildWordInfoText(word); };
  sources.infoPrefix = [this] { return app_.lists.frenchPrefix; };
  sources.pronunciationPlayer = [this] { return controller_->players.pronunciation; };
  wordDrills_ = std::make_unique<WordDrills>(app_, *wordDrillTimers_, *wordPracticePage_, *drillRandom_,
                                             *userStores_, std::move(sources));
  wordDrills_->Register(router_, *controller_);
  wordPracticePage_->answerChanged = [this] {
    if (wordDrills_) wordDrills_->OnAnswerTextChanged();
  };
  wordPracticePage_->answerPressed = [this](int line, int column) {
    if (wordDrills_) wordDrills_->OnAnswerPressed(line, column);
  };
  controller_->modeShown[1] = [this] { wordDrills_->FollowWordList(wordList_->words().CurrentWordList()); };

  // The word reading on the same page: each word read to the recogniser and
  // judged by it. The writers take their pronunciations from the lexicon.
  vocabularyWriter_ = std::make_unique<VocabularyWriter>(
      VocabularyWriter::Files{app_.paths.qmsoftLm, app_.paths.qmsoftDict, app_.paths.jsgfFile, app_.paths.qmsoftWords},
      [this](const QString& word) { return lexicon_->LookupPhonemes(word); });
  recognizers_ = std::make_unique<Recognizers>(app_.processes, RecognizerFiles::FromPaths(app_.paths));
  wordReadingTimers_ = std::make_unique<QtTimerHost>([this](int id) { wordReading_->OnTimer(id); });
  WordReadingPractice::Sources reading;
  reading.playPronunciation = [this](const QString& word, int accent) {
    if (MediaPlayer* player = controller_->players.pronunciation) lexicon_->PlayWordPronunciation(word, accent, *player);
  };
  reading.hasBritishRecording = [this](const QString& word) { return lexicon_->HasRecordedPronunciation(word); };
  reading.pronunciationPlayer = [this] { return controller_->players.pronunciation; };
  wordReading_ = std::make_unique<WordReadingPractice>(app_, *wordReadingTimers_, *wordPracticePage_, *drillRandom_,
                                                       *userStores_, *recognizers_, *vocabularyWriter_,
                                                       std::move(reading));
  wordReading_->currentWordList = [this] { return wordList_->words().CurrentWordList(); };
  wordReading_->Register(router_, *controller_);
  wordPracticePage_->modelPressed = [this] { wordReading_->PlayModel(); };
}

// A change of the text is answered after the word list's own "第1行" (its
// handler was connected first), so the counter shows the cursor's line then
// too.
void MainWindow::FollowCursorLine(QTextEdit* window) {
  const auto show = [this, window] {
    const int count = WindowLineCount(window->toPlainText());
    const int line = count == 0 ? 0 : qMin(window->textCursor().blockNumber() + 1, count);
    app_.channel.SetStatusText(LinePositionText(line, count));
  };
  connect(window, &QTextEdit::cursorPositionChanged, this, show);
  connect(window, &QTextEdit::textChanged, this, show);
}

// The 口语 page: dubbing records through the microphone's input, and its
// word notes read the lesson's vocabulary.
void MainWindow::WireSentencePractice() {
  sentencePractice_ = std::make_unique<SentencePracticeMode>(app_, router_, *controller_, *audio_);
  pages_->SetPage(7, sentencePractice_->page());
  SentencePane& pane = sentencePractice_->pane();
  pane.foundWords = [this] { return wordList_->words().foundWords(); };
  pane.lookupMeaning = [this](const QString& word) { return lexicon_->LookupMeaning(word); };
  pane.translateSentence = [this](const QString& sentence) { return lexicon_->TranslateSentence(sentence); };
  sentencePractice_->AddRandomReading(router_, *recognizers_, *vocabularyWriter_);
  sentencePractice_->SetConverter(lesson_->exports().runner());
}

void MainWindow::WireStartupSteps() {
  controller_->createPlayers = [this] { CreateHiddenPlayers(); };
  controller_->writeLauncher = [this] { WriteDesktopLauncher(app_.paths.programFolder); };
  // The connection test must not hold the window: it answers later, and
  // until then the program counts as offline.
  controller_->testInternet = [this] {
    auto* probe = new QTcpSocket(this);
    connect(probe, &QTcpSocket::connected, this, [this, probe] {
      app_.InternetOnline = 1;
      probe->deleteLater();
    });
    connect(probe, &QTcpSocket::errorOccurred, probe, &QObject::deleteLater);
    QTimer::singleShot(3000, probe, &QObject::deleteLater);
    probe->connectToHost(QUrl(config_.bingDictionary).host(), 443);
    return false;
  };
}

void MainWindow::CreateHiddenPlayers() {
  // Sound only: the hidden players never open a video window of their own.
  const QStringList soundOnly = {QStringLiteral("--no-video")};
  secondPlayer_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, soundOnly);
  pronunciationPlayer_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder, soundOnly);
  controller_->players.second = secondPlayer_.get();
  controller_->players.pronunciation = pronunciationPlayer_.get();
}

}  // namespace qm
