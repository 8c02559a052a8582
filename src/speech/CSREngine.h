#pragma once
// The speech engine object: one voice shared by every activity, the voice
// list of the two engine boxes, the speed and volume boxes, and the accent
// buttons of the word-study modes.
//
// Start-up: the frame's second start-up step calls StartVoices (create the
// voice; when that works, fill the engine boxes, which arms timer 6). Timer 6
// reads the six voice boxes and applies them; a change in any of them arms it
// again after 500 ms and takes effect at the next request at once.
//
// Requests come from the user-interface thread. Each is handed with its
// voice, rate and volume to the one speaking worker, which cuts off whatever
// was still being said and speaks the new text; IsSpeaking follows it. The
// worker never touches windows; notices go through the text channel.
//
// Without a sound device the voices still work and keep time, silently; the
// first text read says so with a notice (kind 2), once.

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "speech/PlatformVoice.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceComboView.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class TimerHost;

inline constexpr int kTimerApplyVoices = 6;  // once: 1000 ms after the boxes are filled, 500 ms after a change

// The accent buttons of "单词朗读控制"; the accent is settings line 6.
inline constexpr int kCmdAccentAmerican = 32784;  // ID_INCRESE_INDENT "美音"
inline constexpr int kCmdAccentBritish = 32783;   // ID_DECRESE_INDENT "英音"
inline constexpr int kCmdAccentBoth = 32813;      // ID_TEXT_CENTER "美英"

inline constexpr int kSpeechChinese = 1;
inline constexpr int kSpeechEnglish = 2;

class CSREngine final : public SpeechEngine {
 public:
  // timers: the host whose timer 6 is routed to OnTimer.
  CSREngine(CZAZedIzApp& app, TimerHost& timers, std::unique_ptr<PlatformVoice> voice);
  ~CSREngine() override;
  CSREngine(const CSREngine&) = delete;
  CSREngine& operator=(const CSREngine&) = delete;

  // The ribbon; null (the default) means the boxes cannot be found.
  void SetView(VoiceComboView* view) { view_ = view; }

  // The six voice boxes (33055–33060) and the accent buttons.
  void Register(CommandRouter& router);

  // The second start-up step: CreateVoices; when it works SpeechAvailable
  // turns true and FillVoiceCombos runs. Returns SpeechAvailable.
  bool StartVoices();

  // Makes the voice and its audio output; false when there is no engine.
  bool CreateVoices();
  // Lists the voices under their friendly names in the two engine boxes,
  // then arms timer 6 (1000 ms).
  void FillVoiceCombos();
  // Reads the six boxes; false with a notice when one is missing or empty.
  bool ReadVoiceSettings();
  // The voice, rate and volume of the current language for the next request.
  void ApplyVoiceSettings();

  void OnTimer(int id);
  // One of the six boxes now shows text (the pupil chose or typed it).
  void OnVoiceComboChanged(int commandId, const QString& text);

  // SpeechEngine.
  void SpeakChinese(const QString& text) override;
  void SpeakEnglish(const QString& text) override;
  bool IsSpeaking() const override;
  void Skip() override;

  bool SpeechAvailable() const { return speechAvailable_; }

  // 1 American, 2 British, 3 both (the word-study modes play by it).
  int Accent() const;
  void SetAccent(int accent);

  // Switches the word reading's "朗读中文" off; called when a text is to be
  // spoken but there are no voices.
  std::function<void()> switchOffReadChinese;

  // State, for the ribbon's update pass and for tests.
  const QStringList& voiceNames() const { return voiceNames_; }
  const std::vector<VoiceToken>& voiceTokens() const { return voiceTokens_; }
  int chineseVoiceIndex() const { return chineseVoiceIndex_; }
  int englishVoiceIndex() const { return englishVoiceIndex_; }
  int speechLanguage() const { return speechLanguage_; }
  // What the last ApplyVoiceSettings chose (the text is empty).
  const VoiceRequest& appliedSettings() const { return applied_; }
  struct VoiceTexts {
    QString name;
    QString speed = QStringLiteral("正常");
    QString volume = QStringLiteral("100");
  };
  const VoiceTexts& chineseVoice() const { return chinese_; }
  const VoiceTexts& englishVoice() const { return english_; }

 private:
  void Queue(const QString& text);
  void WorkerLoop();
  // The worker's body for one request: speaks it, cutting off nothing but
  // itself when a newer request or Skip arrives.
  void SpeakPending(VoiceRequest request);
  void Notice(const QString& text, int seconds = 5);

  CZAZedIzApp& app_;
  TimerHost& timers_;
  std::unique_ptr<PlatformVoice> voice_;
  VoiceComboView* view_ = nullptr;

  bool speechAvailable_ = false;
  bool deviceNoticeShown_ = false;  // "没有找到声音输出设备", once a run
  std::vector<VoiceToken> voiceTokens_;
  QStringList voiceNames_;  // same order as voiceTokens_
  VoiceTexts chinese_;
  VoiceTexts english_;
  int chineseVoiceIndex_ = 0;
  int englishVoiceIndex_ = 0;
  int speechLanguage_ = kSpeechChinese;
  VoiceRequest applied_;

  // Shared with the worker.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<VoiceRequest> pending_;  // the text to be spoken next
  bool busy_ = false;                    // the worker is speaking
  bool quit_ = false;
  std::atomic<bool> cutOff_{false};
  std::thread worker_;
};

}  // namespace qm
