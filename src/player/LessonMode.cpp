/*
 * Runs the lesson player mode: opening sound, video and Flash lessons from the library page,
 * loading their subtitle scripts, and serving the player and word menus. The constructor builds
 * the library, player, timers, subtitle writer, page, text adapter and SentenceLoop, then plugs
 * this class into the loop through its hooks and into the page through signals. Commands go to the
 * CommandRouter by id, and each context menu item only runs the router command with that id, so a
 * menu and a shortcut share one handler and one enabled/checked state. Subtitle state is shared
 * through app_.settings, app_.playScript and the markedSubtitles_ flag.
 */
#include "player/LessonMode.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/ProgramConfig.h"
#include "app/FrameServices.h"
#include "export/ExportCommands.h"
#include "lexicon/DictionaryLookup.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "platform/DesktopLauncher.h"
#include "platform/TimerHost.h"
#include "player/CVLCPlayer.h"
#include "player/LessonLibrary.h"
#include "player/LessonPage.h"
#include "player/LessonTextAdapter.h"
#include "player/SentenceLoop.h"
#include "player/SentenceRules.h"
#include "script/FileKinds.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleText.h"
#include "script/SubtitleWriters.h"
#include "web/WebModule.h"
#include "web/WebViews.h"

namespace qm {
namespace {

// Command ids shared by the router, the menus and the frame; each menu item looks up its enabled
// and checked state by its id.
constexpr int kCmdLoadSubtitle = 33025;
constexpr int kCmdCloseSubtitle = 33026;
constexpr int kCmdMarkedSubtitles = 33027;
constexpr int kCmdCompactMode = 33031;
constexpr int kCmdLayoutOneToOne = 32998;
constexpr int kCmdLayoutManyToOne = 32999;
// Eight consecutive ids, one per embedded subtitle track listed by the player.
constexpr int kCmdFirstMediaSubtitle = 2074;  // … 2081
constexpr int kCmdProgramSubtitleBoth = 2082;  // 2083 English, 2084 Chinese
constexpr int kCmdChineseFirst = 2090;
constexpr int kCmdEnglishFirst = 2091;
constexpr int kCmdFirstAudioTrack = 2085;  // … 2089
constexpr int kCmdLookUpWord = 33078;
constexpr int kCmdRemoveFromWordBook = 33079;
constexpr int kCmdSaveToWordBook = 33080;
constexpr int kCmdSubtitleStreams = 32950;

// One subtitle colour: its command id, the name stored in settings and passed to the subtitle
// style, and the menu caption.
struct ColourItem {
  int id;
  const char16_t* name;
  const char16_t* caption;
};
constexpr ColourItem kColours[] = {
    {2055, u"White", u"白色"},      {2056, u"WeakGray", u"浅灰色"},   {2057, u"WeakYellow", u"浅黄色"},
    {2058, u"Yellow", u"黄色"},     {2059, u"GoldYellow", u"金黄色"}, {2060, u"QingSe", u"青色"},
    {2061, u"Green", u"绿色"},      {2062, u"HighGreen", u"亮绿色"},  {2063, u"WeakZhiSe", u"浅紫色"},
    {2064, u"Pink", u"粉红色"},
};

// The id part of a track entry "name::id".
int TrackId(const QString& entry) { return entry.mid(entry.lastIndexOf(QStringLiteral("::")) + 2).toInt(); }
// lastIndexOf keeps a name that itself holds "::" whole: "a::b::5" gives the name "a::b" and,
// through TrackId, the id 5.
QString TrackName(const QString& entry) { return entry.left(entry.lastIndexOf(QStringLiteral("::"))); }

}  // namespace

LessonMode::LessonMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, SpeechEngine* speech,
                       QObject* parent)
    : QObject(parent), app_(app), router_(router), frame_(frame) {
  // The library fills app_.libraryRoots in place, and the app writes that list back.
  library_ = std::make_unique<LessonLibrary>(app_.paths, app_.libraryRoots, app_.channel);
  player_ = std::make_unique<CVLCPlayer>(app_.paths.programFolder);
  // The callback reaches loop_ only when a timer fires, so loop_ (created below) must exist before
  // any lesson timer is started.
  timers_ = std::make_unique<QtTimerHost>([this](int id) { loop_->OnTimer(id); });
  writer_ = std::make_unique<ProgramSubtitleWriter>(
      ProgramSubtitleFiles{app_.paths.scriptBothAss, app_.paths.scriptEngAss, app_.paths.scriptChnAss});
  page_ = new LessonPage(*library_, router_);
  textView_ = std::make_unique<LessonTextAdapter>(*page_->lessonText(), *page_->wordPanel());
  loop_ = std::make_unique<SentenceLoop>(app_, *player_, *timers_, *textView_, speech);

  // The loop calls back into this class through these hooks for script loading, subtitle files and
  // ribbon text.
  SentenceLoopHooks& hooks = loop_->hooks;
  hooks.loadPlayScript = [this] { return LoadScriptForMedium(); };
  hooks.writeProgramSubtitles = [this](int offset) {
    WriteProgramSubtitles(offset);
    // After the program subtitles are rewritten (for example at a new offset), an active annotated
    // file is rewritten too; if that write fails, annotated mode is switched off so the player
    // falls back to the program files.
    if (markedSubtitles_ && !WriteMarkedSubtitles()) markedSubtitles_ = false;
  };
  hooks.programSubtitleFile = [this](int choice) {
    // While annotated mode is on, the player gets the annotated file whatever subtitle choice is
    // set.
    return markedSubtitles_ ? app_.paths.mediaBothMeAss : writer_->current().forChoice(choice);
  };
  hooks.saveUserSubtitles = [this](int offset) {
    return SaveUserSubtitles(app_.playScript, app_.currentMediaPath, offset, &app_.channel);
  };
  hooks.showRibbonText = [this](int id, const QString& text) {
    // The ribbon follows through the frame's view.
    frame_.ShowComboText(id, text);
  };

  frame_.players.lesson = player_.get();
  // Each time the frame shows this mode, keyboard focus goes to the lesson text, so key presses
  // reach the loop.
  frame_.modeShown[4] = [this] { page_->lessonText()->setFocus(); };

  connect(page_, &LessonPage::openRequested, this, [this](const QString& path) { OpenLesson(path); });
  connect(page_, &LessonPage::keyPressed, this, [this](int key) { loop_->OnKeyPressed(key); });
  connect(page_, &LessonPage::textClicked, this, [this](int position) { loop_->OnLessonTextClickedAt(position); });
  connect(page_, &LessonPage::textReleased, this, [this] { ShowWordMenu(); });
  connect(page_, &LessonPage::videoClicked, this, [this] { loop_->OnVideoClicked(); });
  connect(page_, &LessonPage::videoDoubleClicked, this, [this] { loop_->OnVideoDoubleClicked(); });
  connect(page_, &LessonPage::flashLeft, this, [this] {
    LeaveFlashLesson();
    // Leaving a Flash lesson takes the pupil back to the library tree.
    page_->ShowLibraryTree();
  });
  page_->lessonText()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page_->lessonText(), &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowTextMenu(at); });
  connect(page_, &LessonPage::playerMenuRequested, this, [this](const QPoint& at) { ShowPlayerMenu(at); });

  // Page commands, then loop commands, then this mode's own; CreateExports must run after loop_
  // exists because it sets loop_->hooks.cancelExport.
  page_->RegisterCommands();
  loop_->Register(router_);
  RegisterCommands();
  CreateExports();
}

void LessonMode::CreateExports() {
  ExportHooks hooks;
  hooks.selectedFiles = [this] { return page_->SelectedFilePaths(); };
  hooks.exportLayout = [this] { return exportLayout_; };
  hooks.stopLessonPlayer = [this] { player_->Stop(); };
  // The export commands reach the page, player and file dialogs only through these hooks.
  hooks.showInFileManager = [](const QString& path) { ShowInFileManager(path); };
  hooks.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  hooks.chooseMp3Path = [this](const QString& folder) {
    return QFileDialog::getSaveFileName(page_, QStringLiteral("保存为MP3文件"), folder,
                                        QStringLiteral("MyType Files (*.mp3)"));
  };
  // The notes' look-ups run on the export's worker: each opens its own
  // read-only store connection and reads only the paths, fixed at start-up.
  hooks.annotate = AnnotatorOf([&app = app_](const QString& word) {
    // Each look-up builds its own Lexicon, so nothing is shared with the UI thread.
    Lexicon lexicon(app);
    const Phonetics phonetics = lexicon.LookupPhonetics(word);
    // The American pronunciation is preferred; the British one is used when the American is empty.
    return WordEntry{phonetics.american.isEmpty() ? phonetics.british : phonetics.american,
                     lexicon.LookupMeaning(word)};
  });
  // The config file is read once here for its home page.
  exports_ = std::make_unique<ExportCommands>(app_, LoadProgramConfig(app_.paths.configFile).homePage, std::move(hooks));
  exports_->Register(router_);
  // Lets the loop cancel a running export.
  loop_->hooks.cancelExport = [this] { exports_->cancel(); };
}

LessonMode::~LessonMode() {
  // Cleared before the members are destroyed after this body, so the frame never holds a pointer
  // to a deleted player.
  frame_.players.lesson = nullptr;
  if (player_) player_->Stop();
}

bool LessonMode::OpenLesson(const QString& path) {
  // A lesson opens only once the last one's words are analysed and no
  // background job (an MP3 export) needs the player; the pupil is told why.
  if (app_.TaskIdle == 0 || exports_->mp3Running()) {
    // Checked first, so a busy program refuses even a missing file with this notice.
    app_.channel.ShowNotice(1, QStringLiteral("有任务在进行中"), 5);
    return false;
  }
  if (app_.VocabReady == 0) {
    app_.channel.ShowNotice(1, QStringLiteral("请先等待词汇分析完成"), 3);
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    app_.channel.ShowNotice(1, QStringLiteral("播放文件不存在"), 3);
    return false;
  }
  // Flash lessons go to the web view; any kind other than audio or video is refused.
  const int kind = GetFileKind(path);
  if (kind == kFileKindFlash) return OpenFlashLesson(path);
  if (kind != kFileKindAudio && kind != kFileKindVideo) {
    app_.channel.ShowNotice(1, QStringLiteral("这个文件不是课件，不能播放。"), 3);
    return false;
  }
  // A video lesson plays in the video area with the program's subtitles
  // over the picture; a sound lesson binds no window (a cover picture in an
  // MP3 would otherwise open a window of its own).
  const bool video = kind == kFileKindVideo;
  // The last lesson's annotated file no longer applies.
  markedSubtitles_ = false;
  // The player stops before its output window is rebound below.
  player_->Stop();
  LeaveFlashLesson();
  page_->ShowVideoArea(video);
  // A window id of 0 leaves sound lessons without a video window.
  player_->BindWindow(video ? page_->videoOutput()->winId() : 0);
  page_->ShowWordPanel();
  // Everything visible is ready before the loop starts the medium, and the loop then calls
  // loadPlayScript through its hook.
  loop_->OpenMedium(path);
  return true;
}

bool LessonMode::OpenFlashLesson(const QString& path) {
  // The Flash view is created once and reused; if creation fails, flash_ stays null, so the next
  // Flash lesson tries again.
  if (flash_ == nullptr) {
    flash_ = WebModule::Get().CreateFlashView(app_.paths.flashEmulatorFolder, page_);
    if (flash_ == nullptr) {
      app_.channel.ShowNotice(1, QStringLiteral("没有安装网页组件，不能播放Flash课件。"), 5);
      return false;
    }
    // The pane shows the emulator's own explanation; the notice only points
    // the pupil to it.
    flash_->onMovieLoaded = [this](bool ok, const QString&) {
      if (!ok) app_.channel.ShowNotice(1, QStringLiteral("这个Flash课件不能播放。"), 3);
    };
    page_->SetFlashPane(flash_->widget());
  }
  // A Flash lesson has no player, text or subtitles: the lesson before ends.
  player_->Stop();
  timers_->stop(kTimerLessonTick);
  loop_->ResetLesson();
  // Clearing the medium path disables every command gated on hasMedium while Flash plays.
  app_.currentMediaPath.clear();
  page_->ShowVideoArea(false);
  page_->ShowFlashPane(true);
  flash_->Load(path);
  return true;
}

// Full teardown back to the library tree: player, tick timer, loop state, Flash pane, video area
// and word panel.
void LessonMode::LeaveLesson() {
  player_->Stop();
  timers_->stop(kTimerLessonTick);
  loop_->ResetLesson();
  LeaveFlashLesson();
  page_->ShowVideoArea(false);
  page_->wordPanel()->clear();
  page_->ShowLibraryTree();
}

void LessonMode::LeaveFlashLesson() {
  // Does nothing when no Flash view exists or its pane is already hidden, so it can be called
  // before every lesson.
  if (flash_ == nullptr || !page_->flashPaneShown()) return;
  flash_->Clear();
  page_->ShowFlashPane(false);
}

bool LessonMode::LoadScriptForMedium() {
  // candidates_ is refilled on every load; the stream chooser and ChooseSubtitleStream read it
  // later.
  candidates_ = {};
  const QString script = FindSubtitleForMedia(app_.currentMediaPath, app_.scriptEnvironment(), &candidates_);
  if (script.isEmpty()) {
    // Without a script, the previous lesson's lines are dropped so they cannot play against the
    // new medium.
    app_.playScript.ClearPlayScript();
    app_.channel.ShowNotice(1, QStringLiteral("没有发现字幕文件"), 5);
    return false;
  }
  app_.playScript.currentScriptPath = script;
  // On an unreadable script the path stays set but the loop is told the load failed.
  if (LoadPlayScript(app_.playScript, app_.scriptEnvironment()) == ScriptLoad::Unreadable) {
    app_.channel.ShowNotice(1, QString::fromUtf16(kUnreadableSubtitleNotice), 5);
    return false;
  }
  // The listener runs from the event loop, only after this hook has returned to the SentenceLoop.
  if (scriptLoaded) QTimer::singleShot(0, this, [this] { scriptLoaded(); });
  return true;
}

void LessonMode::ChooseSubtitleStream(int row) {
  // An out-of-range row, including any row when there are no candidates, is ignored.
  if (row < 0 || row >= candidates_.paths.size()) return;
  const QString chosen = candidates_.paths[row];
  // Picking the current script is refused only when there is something else to pick; with a single
  // candidate it is loaded again.
  if (chosen == app_.playScript.currentScriptPath && candidates_.paths.size() > 1) {
    app_.channel.ShowNotice(1, QStringLiteral("您选中的字幕与当前字幕相同。"), 3);
    return;
  }
  // The loop is reset and annotated subtitles dropped before the new script replaces the old one.
  loop_->ResetLesson();
  DropMarkedSubtitles();
  app_.playScript.currentScriptPath = chosen;
  LoadPlayScript(app_.playScript, app_.scriptEnvironment());
  loop_->UseLoadedScript(1000);
  // Here the listener is called at once, not deferred as in LoadScriptForMedium.
  if (scriptLoaded) scriptLoaded();
}

void LessonMode::WriteProgramSubtitles(int offsetMs) {
  // The style comes from the current settings, so language order, font size and colour changes
  // take effect on the next write.
  const ProgramSubtitleStyle style{app_.settings.subtitleLanguageOrder, app_.settings.subtitleFontSize,
                                   app_.settings.subtitleColourName};
  writer_->WriteProgramSubtitles(app_.playScript, style, offsetMs);
}

void LessonMode::ShowSubtitleChoice() {
  // Choosing a program subtitle leaves annotated mode.
  DropMarkedSubtitles();
  const QString file = writer_->current().forChoice(app_.settings.subtitleChoice);
  // An empty file name for the choice leaves the player's subtitles as they are.
  if (!file.isEmpty()) player_->SetSubtitleFile(file);
}

// 使用带注释字幕: the lesson's words need the vocabulary analysis first.
void LessonMode::UseMarkedSubtitles() {
  if (app_.VocabReady == 0) {
    app_.channel.ShowNotice(1, QStringLiteral("词汇解析没有完成，请稍后再操作。"), 5);
    return;
  }
  // The notes are drawn over the picture: a sound lesson has none to show
  // them on.
  if (GetFileKind(app_.currentMediaPath) != kFileKindVideo) {
    app_.channel.ShowNotice(1, QStringLiteral("带注释字幕显示在视频画面上，声音课件没有画面，不能显示。"), 5);
    return;
  }
  // The file is written by the frame command's handler (registered in RegisterCommands), which
  // calls WriteMarkedSubtitles.
  app_.channel.PostFrameCommand(QStringLiteral("CreateMarkedAssForMedia:"));
}

// The annotated file takes a lesson's lines and words in well under a
// second, so it is written here and handed to the player at once.
bool LessonMode::WriteMarkedSubtitles() {
  // Without a lessonWords callback the vocabulary is built from the script texts and an empty word
  // list.
  const QStringList words = lessonWords ? lessonWords() : QStringList();
  const QStringList vocabulary = BuildScriptVocabulary(app_.playScript.fgnTexts(), words);
  // Meanings come from the lookupMeaning callback, or empty strings when none is set; the home
  // page is read again from the config file on each write.
  const bool written = WriteAnnotatedSubtitles(
      app_.paths.mediaBothMeAss, app_.playScript, loop_->subtitleOffset(), vocabulary,
      [this](const QString& word) { return lookupMeaning ? lookupMeaning(word) : QString(); },
      QDateTime::currentDateTime(), LoadProgramConfig(app_.paths.configFile).homePage);
  if (!written) {
    app_.channel.ShowNotice(1, QStringLiteral("带注释字幕写入失败"), 3);
    return false;
  }
  // Set only after a successful write, so the hooks above never hand the player a file that failed
  // to write.
  markedSubtitles_ = true;
  player_->SetSubtitleFile(app_.paths.mediaBothMeAss);
  return true;
}

void LessonMode::RegisterCommands() {
  // Enabled-state predicates: a medium is open, and the loop has a script.
  const auto hasMedium = [this] { return !app_.currentMediaPath.isEmpty(); };
  const auto scriptLoaded = [this] { return loop_->scriptLoaded(); };
  router_.setCommand(kCmdLoadSubtitle, [this] { LoadSubtitleFile(); }, hasMedium);
  router_.setCommand(
      kCmdCloseSubtitle,
      [this] {
        DropMarkedSubtitles();
        player_->SetSubtitleFile(app_.paths.blankAss);
      },
      hasMedium);
  router_.setCommand(kCmdMarkedSubtitles, [this] { UseMarkedSubtitles(); }, scriptLoaded);
  frame_.frameCommands.setHandler(QStringLiteral("CreateMarkedAssForMedia:"),
                                  [this](const QString&) { WriteMarkedSubtitles(); });
  // Compact mode cannot be toggled in fullscreen; its check mark follows the frame's state.
  router_.setCommand(kCmdCompactMode, [this] { frame_.SetCompactMode(!frame_.compactMode()); },
                     [this] { return !player_->IsFullscreen(); }, [this] { return frame_.compactMode(); });
  for (int k = 0; k < 3; ++k) {
    // The three program subtitle commands store three consecutive choice values; the checked one
    // is the stored choice.
    const int choice = 25 + k;
    router_.setCommand(
        kCmdProgramSubtitleBoth + k,
        [this, choice] {
          app_.settings.subtitleChoice = choice;
          ShowSubtitleChoice();
        },
        scriptLoaded, [this, choice] { return app_.settings.subtitleChoice == choice; });
  }
  router_.setCommand(kCmdChineseFirst, [this] { SetLanguageOrder(QStringLiteral("chneng")); }, scriptLoaded,
                     [this] { return app_.settings.subtitleLanguageOrder != QLatin1String("engchn"); });
  router_.setCommand(kCmdEnglishFirst, [this] { SetLanguageOrder(QStringLiteral("engchn")); }, scriptLoaded,
                     [this] { return app_.settings.subtitleLanguageOrder == QLatin1String("engchn"); });
  for (const ColourItem& colour : kColours) {
    const QString name = QString::fromUtf16(colour.name);
    router_.setCommand(colour.id, [this, name] { SetSubtitleColour(name); }, scriptLoaded,
                       [this, name] { return app_.settings.subtitleColourName == name; });
  }
  for (int id = 2065; id <= 2069; ++id)
    router_.setCommand(id, [this] { SetSubtitleColour(QStringLiteral("Green")); }, scriptLoaded);
  for (int k = 0; k < 8; ++k) {
    router_.setCommand(
        kCmdFirstMediaSubtitle + k,
        [this, k] {
          // The index points into the track list as last read from the player, so it can be stale;
          // a missing entry is ignored.
          if (k >= subtitleTracks_.size()) return;
          // For the entry "English::3" the player selects track 3, and 3 is stored as the subtitle
          // choice.
          const int id = TrackId(subtitleTracks_[k]);
          DropMarkedSubtitles();
          player_->SelectSubtitleTrack(id);
          app_.settings.subtitleChoice = id;
        },
        [this, k] { return k < subtitleTracks_.size(); },
        [this, k] { return k < subtitleTracks_.size() && app_.settings.subtitleChoice == TrackId(subtitleTracks_[k]); });
  }
  // The export layout is read through the exportLayout hook; the two items are checked
  // exclusively.
  router_.setCommand(kCmdLayoutOneToOne, [this] { exportLayout_ = 1; }, {}, [this] { return exportLayout_ == 1; });
  router_.setCommand(kCmdLayoutManyToOne, [this] { exportLayout_ = 0; }, {}, [this] { return exportLayout_ == 0; });
  router_.setCommand(kCmdSubtitleStreams, [this] { ShowStreamChooser(); }, hasMedium);
}

void LessonMode::SetLanguageOrder(const QString& order) {
  app_.settings.subtitleLanguageOrder = order;
  WriteProgramSubtitles(loop_->subtitleOffset());
  ShowSubtitleChoice();
}

void LessonMode::SetSubtitleColour(const QString& colourName) {
  app_.settings.subtitleColourName = colourName;
  // A colour choice also sets the font size back to "20" before the program subtitles are
  // rewritten.
  app_.settings.subtitleFontSize = QStringLiteral("20");
  WriteProgramSubtitles(loop_->subtitleOffset());
  ShowSubtitleChoice();
}

void LessonMode::LoadSubtitleFile() {
  const QString chosen = QFileDialog::getOpenFileName(
      page_, QStringLiteral("字幕文件"), QFileInfo(app_.currentMediaPath).absolutePath(),
      QStringLiteral("字幕( *.script *.srt *.ass *.smi *.ssa *.idx )"));
  if (chosen.isEmpty()) return;
  DropMarkedSubtitles();
  // Any path containing ".script" loads as the lesson's play script; other formats go straight to
  // the player as its subtitle file.
  if (chosen.contains(QStringLiteral(".script"))) {
    app_.playScript.currentScriptPath = chosen;
    LoadPlayScript(app_.playScript, app_.scriptEnvironment());
    app_.settings.subtitleChoice = 25;
    loop_->UseLoadedScript(300);
    return;
  }
  player_->SetSubtitleFile(chosen);
  // The player may report new tracks after loading an external file, so the list is read again.
  subtitleTracks_ = player_->ListSubtitleTracks();
  app_.settings.subtitleChoice = static_cast<int>(subtitleTracks_.size());
}

void LessonMode::AddMenuCommand(QMenu* menu, int id, const QString& caption, bool enabled) {
  QAction* action = menu->addAction(caption);
  // The caller's flag can only disable an item the router would enable, never enable one the
  // router disables.
  action->setEnabled(enabled && router_.isEnabled(id));
  // Only checked items are made checkable, so unchecked ones show no box.
  if (router_.isChecked(id)) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  connect(action, &QAction::triggered, this, [this, id] { router_.run(id); });
}

void LessonMode::ShowPlayerMenu(const QPoint& globalPosition) {
  QMenu menu(page_);
  menu.setObjectName(QStringLiteral("playerMenu"));
  AddPlayerItems(&menu);
  menu.exec(globalPosition);
}

void LessonMode::AddPlayerItems(QMenu* menu) {
  // Refreshed here so the track captions and the track commands' enabled and checked predicates
  // match the player now.
  subtitleTracks_ = player_->ListSubtitleTracks();
  AddMenuCommand(menu, kCmdPlayerStop, QStringLiteral("停止"));
  // A lesson standing still goes on from the same item.
  AddMenuCommand(menu, kCmdPlayerPause, loop_->canResume() ? QStringLiteral("播放") : QStringLiteral("暂停"));
  AddMenuCommand(menu, kCmdPlayerReplay, QStringLiteral("重新播放"));
  menu->addSeparator();
  AddMenuCommand(menu, kCmdLoadSubtitle, QStringLiteral("加载字幕"));
  AddMenuCommand(menu, kCmdCloseSubtitle, QStringLiteral("关闭字幕"));
  QMenu* media = menu->addMenu(QStringLiteral("媒体自带字幕"));
  // The library names its tracks in English ("Disable", "Track 1").
  for (int k = 0; k < subtitleTracks_.size() && k < 8; ++k)
    AddMenuCommand(media, kCmdFirstMediaSubtitle + k, MediaSubtitleCaption(TrackName(subtitleTracks_[k]), k + 1));
  media->setEnabled(!media->isEmpty());
  QMenu* program = menu->addMenu(QStringLiteral("软件字幕"));
  AddMenuCommand(program, kCmdProgramSubtitleBoth, QStringLiteral("中英双语字幕"));
  AddMenuCommand(program, kCmdProgramSubtitleBoth + 1, QStringLiteral("英文字幕"));
  AddMenuCommand(program, kCmdProgramSubtitleBoth + 2, QStringLiteral("中文字幕"));
  program->addSeparator();
  AddMenuCommand(program, kCmdChineseFirst, QStringLiteral("中文在上"));
  AddMenuCommand(program, kCmdEnglishFirst, QStringLiteral("英文在上"));
  QMenu* colours = program->addMenu(QStringLiteral("字幕颜色"));
  for (const ColourItem& colour : kColours) AddMenuCommand(colours, colour.id, QString::fromUtf16(colour.caption));
  QMenu* audio = menu->addMenu(QStringLiteral("声道"));
  audio->setEnabled(false);  // the lessons of the library have one sound track
  menu->addSeparator();
  AddMenuCommand(menu, kCmdMarkedSubtitles, QStringLiteral("使用带注释字幕"));
  AddMenuCommand(menu, kCmdCompactMode, QStringLiteral("精简模式"));
}

void LessonMode::ShowTextMenu(const QPoint& viewportPosition) {
  QTextEdit* text = page_->lessonText();
  // A right-click inside the pupil's selection keeps it; anywhere else it
  // selects the word under the cursor, as a left-click and drag would.
  const int position = text->cursorForPosition(viewportPosition).position();
  const QTextCursor current = text->textCursor();
  // Both selection bounds are inclusive, so a right-click just after the last selected character
  // still keeps the selection.
  if (!current.hasSelection() || position < current.selectionStart() || position > current.selectionEnd()) {
    QTextCursor word = text->cursorForPosition(viewportPosition);
    word.select(QTextCursor::WordUnderCursor);
    text->setTextCursor(word);
  }
  const QString selection = text->textCursor().selectedText().trimmed();
  // A word is one selected stretch without spaces that IsForeignText accepts against the common
  // Chinese characters list.
  const bool isWord =
      !selection.isEmpty() && !selection.contains(u' ') && IsForeignText(selection, app_.lists.commonHanZi);
  // An empty selectedWord_ disables the look-up command through its predicate, and the word items
  // are disabled by isWord.
  selectedWord_ = isWord ? selection : QString();

  QMenu menu(page_);
  menu.setObjectName(QStringLiteral("wordMenu"));
  const std::pair<int, const char16_t*> items[] = {
      {kCmdLookUpWord, u"查字典"}, {kCmdSaveToWordBook, u"保存到我的词库"}, {kCmdRemoveFromWordBook, u"从我的词库删除"}};
  for (const auto& [id, caption] : items) AddMenuCommand(&menu, id, QString::fromUtf16(caption), isWord);
  menu.addSeparator();
  QAction* copy = menu.addAction(QStringLiteral("复制"));
  copy->setEnabled(text->textCursor().hasSelection());
  connect(copy, &QAction::triggered, text, &QTextEdit::copy);
  menu.addSeparator();
  QMenu* player = menu.addMenu(QStringLiteral("播放控制"));
  // The player items sit in a sub-menu, built as in the player's own menu.
  AddPlayerItems(player);
  menu.exec(text->viewport()->mapToGlobal(viewportPosition));
}

void LessonMode::SetDictionary(DictionaryLookup* dictionary) {
  dictionary_ = dictionary;
  // Without a dictionary the look-up command is never registered here.
  if (!dictionary_) return;
  // The look-up is deferred 200 ms and reads the selection again when it runs.
  router_.setCommand(kCmdLookUpWord, [this] { QTimer::singleShot(200, this, [this] { LookUpSelection(); }); },
                     [this] { return !selectedWord_.isEmpty(); });
}

void LessonMode::SetUserStores(UserStores* stores) {
  // The word book commands use the stores passed here, so stores must outlive this mode's router
  // commands.
  if (!stores) return;
  router_.setCommand(kCmdSaveToWordBook,
                     [this, stores] { SaveSelectedWordToWordBook(*stores, app_.channel, selectedWord_); });
  router_.setCommand(kCmdRemoveFromWordBook,
                     [this, stores] { RemoveSelectedWordFromWordBook(*stores, app_.channel, selectedWord_); });
}

void LessonMode::LookUpSelection() {
  if (!dictionary_) return;
  QTextEdit* text = page_->lessonText();
  // The word of the menu, when the next line's highlight has taken the
  // selection away meanwhile.
  QString selection = text->textCursor().selectedText();
  // An empty selection falls back to the word remembered when the menu was built.
  if (selection.trimmed().isEmpty()) selection = selectedWord_;
  const QString message = dictionary_->LookUpSelection(selection);
  // A non-empty message is appended to the end of the word panel.
  if (!message.isEmpty()) {
    // The local meaning also stays in the word panel.
    QTextCursor end(page_->wordPanel()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(message);
    return;
  }
  // With no message, the selection collapses to its start so the word is no longer highlighted.
  QTextCursor cursor = text->textCursor();
  cursor.setPosition(cursor.selectionStart());
  text->setTextCursor(cursor);
}

void LessonMode::ShowWordMenu() {
  // With pick-translation on and a dictionary present, releasing a selection looks it up straight
  // away and shows no menu.
  if (app_.settings.wordPickTranslation != 0 && dictionary_) {
    if (!page_->lessonText()->textCursor().selectedText().trimmed().isEmpty())
      QTimer::singleShot(200, this, [this] { LookUpSelection(); });
    return;
  }
  const QString selection = page_->lessonText()->textCursor().selectedText().trimmed();
  // Only a single foreign word gets the menu; phrases and Chinese text are ignored.
  if (selection.isEmpty() || selection.contains(u' ') || !IsForeignText(selection, app_.lists.commonHanZi)) return;
  // No menu while click-read is on.
  if (loop_->clickReadOn()) return;
  selectedWord_ = selection;
  QMenu menu(page_);
  const std::pair<int, const char16_t*> items[] = {
      {kCmdLookUpWord, u"查字典"}, {kCmdRemoveFromWordBook, u"从我的词库删除"}, {kCmdSaveToWordBook, u"保存到我的词库"}};
  for (const auto& [id, caption] : items) {
    QAction* action = menu.addAction(QString::fromUtf16(caption));
    // Unlike AddMenuCommand, no caller flag and no check marks: the router alone decides the
    // enabled state.
    action->setEnabled(router_.isEnabled(id));
    connect(action, &QAction::triggered, this, [this, id] { router_.run(id); });
  }
  menu.exec(QCursor::pos());
}

void LessonMode::ShowStreamChooser() {
  QDialog dialog(page_);
  dialog.setWindowTitle(QStringLiteral("选择字幕"));
  auto* layout = new QVBoxLayout(&dialog);
  // One row per candidate script; the second column shows its file name and, in brackets, its
  // layout.
  auto* list = new QTableWidget(static_cast<int>(candidates_.paths.size()), 2, &dialog);
  list->setObjectName(QStringLiteral("subtitleStreams"));
  list->setHorizontalHeaderLabels({QStringLiteral("NO"), QStringLiteral("字幕语言")});
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setShowGrid(true);
  list->verticalHeader()->hide();
  list->setColumnWidth(0, 50);
  list->setColumnWidth(1, 530);
  for (int row = 0; row < candidates_.paths.size(); ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    list->setItem(row, 0, number);
    list->setItem(row, 1, new QTableWidgetItem(QFileInfo(candidates_.paths[row]).fileName() + QStringLiteral("  (") +
                                               candidates_.layouts.value(row) + u')'));
  }
  layout->addWidget(list);
  dialog.resize(620, 300);
  connect(list, &QTableWidget::cellDoubleClicked, &dialog, [this, &dialog](int row) {
    // The timer is parented to the dialog, so a dialog closed within the 500 ms delay never runs
    // the choice.
    QTimer::singleShot(500, &dialog, [this, &dialog, row] {
      ChooseSubtitleStream(row);
      dialog.accept();
    });
  });
  // With no candidates the dialog is built but never shown.
  if (candidates_.paths.isEmpty()) return;
  dialog.exec();
}

}  // namespace qm
