/*
 * Connects the voice and speed boxes and the accent buttons to commands, builds the voice lists,
 * reads the boxes into the Chinese and English settings, and hands each text to one lazily started
 * worker thread. StartVoices must run first: without it SpeakChinese and SpeakEnglish only switch
 * the Chinese reading off. Queue and Skip share pending_, busy_, quit_ and cutOff_ with WorkerLoop
 * under mutex_. A new request replaces any waiting one and cuts off the one being spoken, so only
 * the latest text is ever heard.
 */
#include "speech/CSREngine.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "platform/TimerHost.h"

namespace qm {
namespace {

// Each accent command with the accent number it stores; Register makes one command per row.
constexpr int kAccents[][2] = {
    {kCmdAccentAmerican, 1},
    {kCmdAccentBritish, 2},
    {kCmdAccentBoth, 3},
};

}  // namespace

CSREngine::CSREngine(CZAZedIzApp& app, TimerHost& timers, std::unique_ptr<PlatformVoice> voice)
    : app_(app), timers_(timers), voice_(std::move(voice)) {}

// Under the lock: quit_ makes the worker return from its wait, and cutOff_ ends a Speak in
// progress. join then waits for that Speak to return.
CSREngine::~CSREngine() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    cutOff_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CSREngine::Register(CommandRouter& router) {
  for (int id : {kCmdChineseVoice, kCmdChineseSpeed, kCmdChineseVolume, kCmdEnglishVoice, kCmdEnglishSpeed,
                 kCmdEnglishVolume})
    router.setTextCommand(id, [this, id](const QString& text) { OnVoiceComboChanged(id, text); });
  for (const auto& [id, accent] : kAccents)
    router.setCommand(
        id, [this, accent = accent] { SetAccent(accent); }, {}, [this, accent = accent] { return Accent() == accent; });
}

bool CSREngine::StartVoices() {
  speechAvailable_ = CreateVoices();
  if (speechAvailable_) FillVoiceCombos();
  return speechAvailable_;
}

bool CSREngine::CreateVoices() { return voice_ && voice_->Create(); }

void CSREngine::FillVoiceCombos() {
  if (std::optional<std::vector<VoiceToken>> tokens = voice_ ? voice_->EnumerateVoices() : std::nullopt) {
    QStringList names;
    for (const VoiceToken& token : *tokens) names.append(FriendlyVoiceName(token.id));
    // Failing here returns before timer 6 is armed, so the boxes are not read until a box change
    // arms it.
    if (!view_ || !view_->ShowVoiceLists(SplitVoiceNames(names))) {
      Notice(QStringLiteral("获取控件信息失败！"));
      return;
    }
    // Tokens and names change together, so that a name's index stays its
    // token's index.
    voiceTokens_ = std::move(*tokens);
    voiceNames_ = std::move(names);
    // The boxes now show their first names; requests before timer 6 use them.
    const VoiceComboLists lists = SplitVoiceNames(voiceNames_);
    chinese_.name = lists.chinese.value(0);
    chineseVoiceIndex_ = LastVoiceIndex(voiceNames_, chinese_.name);
    english_.name = lists.english.value(0);
    englishVoiceIndex_ = FirstVoiceIndex(voiceNames_, english_.name);
  }
  // Armed even when no voices could be listed; OnTimer then reports the missing engine or reads
  // the boxes.
  timers_.start(kTimerApplyVoices, 1000);
}

bool CSREngine::ReadVoiceSettings() {
  struct Box {
    int id;
    QString* text;
    const char16_t* emptyNotice;  // null: an empty text fails without a notice
  };
  VoiceTexts chinese;
  VoiceTexts english;
  // Checked in this order; the first missing box stops the read with a notice, and an empty
  // English engine name fails without one.
  const Box boxes[] = {
      {kCmdChineseVoice, &chinese.name, u"语音引擎不能为空！"},
      {kCmdChineseSpeed, &chinese.speed, u"语音速度不能为空！"},
      {kCmdChineseVolume, &chinese.volume, u"语音音量不能为空！"},
      {kCmdEnglishVoice, &english.name, nullptr},
      {kCmdEnglishSpeed, &english.speed, u"语音速度不能为空！"},
      {kCmdEnglishVolume, &english.volume, u"语音音量不能为空！"},
  };
  for (const Box& box : boxes) {
    const std::optional<QString> text = view_ ? view_->VoiceComboText(box.id) : std::nullopt;
    if (!text) {
      Notice(QStringLiteral("获取控件失败！"));
      return false;
    }
    *box.text = text->trimmed();
    if (box.text->isEmpty()) {
      if (box.emptyNotice) Notice(QString::fromUtf16(box.emptyNotice));
      return false;
    }
  }
  // Reached only when all six boxes gave text, so a failed read leaves the previous settings and
  // indexes unchanged.
  chinese_ = chinese;
  english_ = english;
  chineseVoiceIndex_ = LastVoiceIndex(voiceNames_, chinese_.name);
  englishVoiceIndex_ = FirstVoiceIndex(voiceNames_, english_.name);
  return true;
}

void CSREngine::ApplyVoiceSettings() {
  const bool chinese = speechLanguage_ == kSpeechChinese;
  const VoiceTexts& texts = chinese ? chinese_ : english_;
  const int index = chinese ? chineseVoiceIndex_ : englishVoiceIndex_;
  VoiceRequest settings;
  // With no voices listed the engine keeps its default voice.
  if (index >= 0 && index < static_cast<int>(voiceTokens_.size()))
    settings.engineVoice = voiceTokens_[static_cast<size_t>(index)].engineVoice;
  settings.rate = VoiceRate(texts.speed);
  settings.volume = VoiceVolume(texts.volume);
  applied_ = settings;
}

void CSREngine::OnTimer(int id) {
  if (id != kTimerApplyVoices) return;
  // Stopped first so each arming fires once.
  timers_.stop(kTimerApplyVoices);
  if (!speechAvailable_) {
    Notice(QStringLiteral("语音引擎初始化失败！"), 1);
    return;
  }
  if (ReadVoiceSettings()) ApplyVoiceSettings();
}

void CSREngine::OnVoiceComboChanged(int commandId, const QString& text) {
  const QString trimmed = text.trimmed();
  switch (commandId) {
    case kCmdChineseVoice:
      chinese_.name = trimmed;
      chineseVoiceIndex_ = LastVoiceIndex(voiceNames_, trimmed);
      break;
    case kCmdChineseSpeed:
      chinese_.speed = trimmed;
      break;
    case kCmdChineseVolume:
      chinese_.volume = trimmed;
      break;
    case kCmdEnglishVoice:
      english_.name = trimmed;
      englishVoiceIndex_ = FirstVoiceIndex(voiceNames_, trimmed);
      break;
    case kCmdEnglishSpeed:
      english_.speed = trimmed;
      break;
    case kCmdEnglishVolume:
      english_.volume = trimmed;
      break;
    default:
      return;
  }
  // The new text is already in chinese_ or english_; after 500 ms the timer re-reads all six
  // boxes.
  timers_.start(kTimerApplyVoices, 500);
}

void CSREngine::SpeakChinese(const QString& text) {
  if (!speechAvailable_) {
    if (switchOffReadChinese) switchOffReadChinese();
    return;
  }
  speechLanguage_ = kSpeechChinese;
  ApplyVoiceSettings();
  const QString spoken = ChineseTextToSpeak(text);
  if (!spoken.isEmpty()) Queue(spoken);
}

void CSREngine::SpeakEnglish(const QString& text) {
  if (!speechAvailable_) {
    // Both speaking methods react to missing voices the same way.
    if (switchOffReadChinese) switchOffReadChinese();
    return;
  }
  speechLanguage_ = kSpeechEnglish;
  ApplyVoiceSettings();
  const QString spoken = text.trimmed();
  if (!spoken.isEmpty()) Queue(spoken);
}

void CSREngine::Queue(const QString& text) {
  // A pupil who hears nothing is told why, once; the reading still keeps its
  // time, so the activities go on as with sound.
  if (!deviceNoticeShown_ && voice_->SoundDeviceMissing()) {
    deviceNoticeShown_ = true;
    app_.channel.ShowNotice(2, QStringLiteral("没有找到声音输出设备"), 5);
  }
  // A copy: settings changed after this call do not alter the queued request.
  VoiceRequest request = applied_;
  request.text = text;
  {
    std::lock_guard lock(mutex_);
    // A request the worker has not yet taken is dropped; only the newest waits.
    pending_ = std::move(request);
    cutOff_ = true;  // whatever is still being said stops
    // Started on the first request and kept until the destructor.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  }
  wake_.notify_all();
}

bool CSREngine::IsSpeaking() const {
  std::lock_guard lock(mutex_);
  // After Skip this is false at once, even while Speak is still returning.
  return pending_.has_value() || (busy_ && !cutOff_);
}

void CSREngine::Skip() {
  std::lock_guard lock(mutex_);
  pending_.reset();
  cutOff_ = true;
}

void CSREngine::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The predicate guards against spurious wakeups; quit_ wins over a waiting request.
    wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
    if (quit_) return;
    VoiceRequest request = std::move(*pending_);
    pending_.reset();
    // Cleared before unlocking, so the cut-off that came with this request does not stop it; a
    // later Queue or Skip sets it again.
    cutOff_ = false;
    busy_ = true;
    // Unlocked while speaking, so Queue, Skip and IsSpeaking do not block on a long text.
    lock.unlock();
    SpeakPending(std::move(request));
    lock.lock();
    busy_ = false;
  }
}

void CSREngine::SpeakPending(VoiceRequest request) {
  request.text = request.text.trimmed();
  if (request.text.isEmpty()) return;
  // cutOff_ is atomic, so it is read here without the lock while Queue and Skip may set it.
  voice_->Speak(request, cutOff_);
}

// The accent lives in the shared settings; this object keeps no copy.
int CSREngine::Accent() const { return app_.settings.pronunciation; }

void CSREngine::SetAccent(int accent) { app_.settings.pronunciation = accent; }

void CSREngine::Notice(const QString& text, int seconds) { app_.channel.ShowNotice(1, text, seconds); }

}  // namespace qm
