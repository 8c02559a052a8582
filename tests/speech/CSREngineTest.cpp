// The voices' logic over a fake engine and a recorded ribbon, on a virtual
// clock: start-up and the two engine boxes, timer 6 with the box notices,
// the settings each request carries, the speaking worker with its cut-off,
// no voices at all, no sound device, and the accent buttons.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "FakePlatformVoice.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingVoiceView.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "speech/CSREngine.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::FakePlatformVoice;
using test::RecordingVoiceView;

// The registry-style prefix means the friendly names expected below come from stripping a token
// id's path. In that case "TTS_MS_ZH-CN_HUIHUI_11.0" lists as kHui, while "Robot" keeps its id as
// its name.
const QString kTokens = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\"_s;
const QString kHui = u"[中][女]Hui"_s;
const QString kZira = u"[美][女]Zira"_s;
const QString kEspeakGb = u"[英][男]eSpeak 英音"_s;
const QString kEspeakCmn = u"[中][男]eSpeak 普通话"_s;

// Five voices: indexes 0 and 2 to 4 go to the Chinese box and 1 and 3 to the English box, as the
// first start-up test expects. "Robot" has no language tag and still lands in the Chinese box.
std::vector<VoiceToken> SampleVoices() {
  return {
      {kTokens + u"TTS_MS_ZH-CN_HUIHUI_11.0"_s, u"huihui"_s},
      {kTokens + u"TTS_MS_EN-US_ZIRA_11.0"_s, u"zira"_s},
      {u"Robot"_s, u"robot"_s},
      {u"eSpeak_en-gb"_s, u"gmw/en"_s},
      {u"eSpeak_cmn"_s, u"sit/cmn"_s},
  };
}

// The engine with its collaborators; the fake voice belongs to the engine.
struct Rig {
  // A null `voices` makes the fake's voice list unreadable. `createWorks` false makes engine
  // creation fail, so both start-up failure paths can be driven from the constructor.
  explicit Rig(std::optional<std::vector<VoiceToken>> voices = SampleVoices(), bool createWorks = true) {
    auto fake = std::make_unique<FakePlatformVoice>();
    fake->voices = std::move(voices);
    fake->createWorks = createWorks;
    // A raw pointer kept only for assertions; the engine owns the fake, so the pointer is valid
    // only while `engine` holds it.
    voice = fake.get();
    engine = std::make_unique<CSREngine>(app, timers, std::move(fake));
    // The virtual clock fires timers only through this handler, so timer 6 reaches the engine's
    // `OnTimer` only after the engine exists.
    timers.setHandler([this](int id) { engine->OnTimer(id); });
    engine->SetView(&view);
    engine->Register(router);
    // Counts each time the engine turns the "朗读中文" option off. Speaking without a working engine
    // takes this path.
    engine->switchOffReadChinese = [this] { ++switchOffs; };
  }

  // Start-up, then timer 6 reads the boxes.
  void StartAndApply() {
    // Arms timer 6 for 1000 virtual ms. Advancing exactly that far fires it once and, as asserted,
    // leaves it disarmed.
    ASSERT_TRUE(engine->StartVoices());
    timers.advance(1000);
    ASSERT_FALSE(timers.isRunning(kTimerApplyVoices));
  }

  // Polls real time, not the virtual clock, because speech runs on the engine's own worker thread.
  // Returns false if `IsSpeaking` has not gone false within `kRealComponentWaitMs`.
  bool WaitUntilSilent() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kRealComponentWaitMs);
    while (engine->IsSpeaking()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  CZAZedIzApp app;
  ManualTimerHost timers;
  RecordingVoiceView view;
  CommandRouter router;
  FakePlatformVoice* voice = nullptr;
  std::unique_ptr<CSREngine> engine;
  int switchOffs = 0;
};

// Takes a single notice from the channel and checks it is kind 1 with the given text and display
// seconds. A second queued notice is left for the next take.
void ExpectNotice(Rig& rig, const QString& text, int seconds) {
  const std::optional<Notice> notice = rig.app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value()) << "expected " << text.toStdString();
  EXPECT_EQ(notice->kind, 1);
  EXPECT_EQ(notice->text, text);
  EXPECT_EQ(notice->seconds, seconds);
}

TEST(VoicesStartUp, ListsFriendlyNamesInTheirBoxesAndArmsTimer6) {
  Rig rig;
  EXPECT_TRUE(rig.engine->StartVoices());
  EXPECT_TRUE(rig.engine->SpeechAvailable());
  EXPECT_EQ(rig.voice->creates, 1);
  // The engine keeps every voice in enumeration order; the view then gets the same names split
  // into two boxes.
  EXPECT_EQ(rig.engine->voiceNames(), (QStringList{kHui, kZira, u"Robot"_s, kEspeakGb, kEspeakCmn}));
  ASSERT_EQ(rig.view.fills.size(), 1u);
  EXPECT_EQ(rig.view.fills[0].chinese, (QStringList{kHui, u"Robot"_s, kEspeakCmn}));
  EXPECT_EQ(rig.view.fills[0].english, (QStringList{kZira, kEspeakGb}));
  // Start-up arms timer 6 for 1000 ms rather than reading the boxes at once.
  EXPECT_EQ(rig.timers.dueIn(kTimerApplyVoices), 1000);
  EXPECT_FALSE(rig.app.channel.TakeNotice().has_value());
  // The first name of each box is the voice until the pupil chooses another.
  EXPECT_EQ(rig.engine->chineseVoice().name, kHui);
  // Zira is token index 1, the first name in the English box.
  EXPECT_EQ(rig.engine->englishVoiceIndex(), 1);
}

TEST(VoicesStartUp, WithoutAnEngineNothingIsListedAndSpeechIsRefused) {
  Rig rig(SampleVoices(), /*createWorks=*/false);
  EXPECT_FALSE(rig.engine->StartVoices());
  EXPECT_FALSE(rig.engine->SpeechAvailable());
  EXPECT_TRUE(rig.view.fills.empty());
  EXPECT_FALSE(rig.timers.isRunning(kTimerApplyVoices));

  rig.engine->SpeakChinese(u"你好"_s);
  rig.engine->SpeakEnglish(u"hello"_s);
  // Both speak calls are refused, and each one turns the Chinese-reading option off once, giving a
  // count of 2.
  EXPECT_EQ(rig.switchOffs, 2);  // "朗读中文" is switched off by each
  EXPECT_FALSE(rig.engine->IsSpeaking());
  EXPECT_TRUE(rig.voice->started().empty());

  // A box change reports the engine once timer 6 fires.
  EXPECT_TRUE(rig.router.runText(kCmdEnglishSpeed, u"快1"_s));
  // A box change re-arms timer 6 at 500 ms, half the start-up delay.
  EXPECT_EQ(rig.timers.dueIn(kTimerApplyVoices), 500);
  rig.timers.advance(500);
  // With no engine, the timer reports the engine failure for 1 second instead of reading the
  // boxes.
  ExpectNotice(rig, u"语音引擎初始化失败！"_s, 1);
  EXPECT_FALSE(rig.timers.isRunning(kTimerApplyVoices));
}

TEST(VoicesStartUp, UnreadableVoiceListStillArmsTimer6) {
  // An unreadable list differs from an empty one: the boxes are never filled, yet timer 6 is still
  // armed for 1000 ms.
  Rig rig(std::nullopt);
  EXPECT_TRUE(rig.engine->StartVoices());
  EXPECT_TRUE(rig.view.fills.empty());
  EXPECT_TRUE(rig.engine->voiceNames().isEmpty());
  EXPECT_EQ(rig.timers.dueIn(kTimerApplyVoices), 1000);
}

TEST(VoicesStartUp, MissingRibbonIsReportedAndLeavesTheListAlone) {
  // Covers both a view that cannot find its boxes and no view at all. Each gets the same 5-second
  // notice, no voice list, and no timer 6.
  for (const bool noView : {false, true}) {
    SCOPED_TRACE(noView ? "no view" : "boxes not found");
    Rig rig;
    rig.view.ribbonFound = false;
    if (noView) rig.engine->SetView(nullptr);
    EXPECT_TRUE(rig.engine->StartVoices());
    ExpectNotice(rig, u"获取控件信息失败！"_s, 5);
    EXPECT_TRUE(rig.engine->voiceNames().isEmpty());
    EXPECT_TRUE(rig.engine->voiceTokens().empty());
    EXPECT_FALSE(rig.timers.isRunning(kTimerApplyVoices));
  }
}

TEST(VoicesStartUp, NoVoicesInstalledLeavesBothBoxesEmpty) {
  Rig rig(std::vector<VoiceToken>{});
  EXPECT_TRUE(rig.engine->StartVoices());
  ASSERT_EQ(rig.view.fills.size(), 1u);
  // An empty voice list still fills the view once, with two empty boxes.
  EXPECT_EQ(rig.view.fills[0], VoiceComboLists{});
  rig.timers.advance(1000);
  // When the timer fires, the empty Chinese voice box produces the empty-voice notice.
  ExpectNotice(rig, u"语音引擎不能为空！"_s, 5);
  // Speech still works with the engine's default voice.
  rig.engine->SpeakEnglish(u"hello"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  // The request carries an empty engine voice, which leaves the choice to the engine.
  EXPECT_EQ(rig.voice->started()[0].engineVoice, QString());
}

TEST(VoiceSettings, Timer6ReadsTheBoxesOnceAndAppliesTheCurrentLanguage) {
  Rig rig;
  ASSERT_TRUE(rig.engine->StartVoices());
  rig.view.texts[kCmdChineseSpeed] = u" 快2 "_s;
  rig.view.texts[kCmdChineseVolume] = u"60"_s;
  // At 999 ms the timer is still pending; the 1 ms that follows fires it.
  rig.timers.advance(999);
  EXPECT_TRUE(rig.timers.isRunning(kTimerApplyVoices));
  rig.timers.advance(1);
  EXPECT_FALSE(rig.timers.isRunning(kTimerApplyVoices));
  EXPECT_FALSE(rig.app.channel.TakeNotice().has_value());
  EXPECT_EQ(rig.engine->speechLanguage(), kSpeechChinese);
  // The " 快2 " speed text is trimmed to "快2" and sent as rate 3. The volume "60" passes through
  // unchanged, and the text stays empty until something is spoken.
  EXPECT_EQ(rig.engine->appliedSettings(), (VoiceRequest{u"huihui"_s, 3, 60, QString()}));
  EXPECT_EQ(rig.engine->chineseVoice().speed, u"快2"_s);
}

struct ReadCase {
  const char* what;
  int box;
  // `std::nullopt` puts the box id into the view's missing set; any string, even blank, is written
  // as the box text.
  std::optional<QString> text;  // nothing: the box cannot be found
  const char16_t* notice;       // null: no notice
};

// Each case gets a fresh rig, so only the one box under test is missing or blank. Blank means
// empty after trimming, so "  " and " " count as empty. An empty English voice still fails the
// read, but no notice is shown for it.
TEST(VoiceSettings, ReadReportsMissingAndEmptyBoxes) {
  const ReadCase cases[] = {
      {"Chinese voice box missing", kCmdChineseVoice, std::nullopt, u"获取控件失败！"},
      {"English volume box missing", kCmdEnglishVolume, std::nullopt, u"获取控件失败！"},
      {"Chinese voice empty", kCmdChineseVoice, u"  "_s, u"语音引擎不能为空！"},
      {"Chinese speed empty", kCmdChineseSpeed, QString(), u"语音速度不能为空！"},
      {"English speed empty", kCmdEnglishSpeed, QString(), u"语音速度不能为空！"},
      {"Chinese volume empty", kCmdChineseVolume, QString(), u"语音音量不能为空！"},
      {"English volume empty", kCmdEnglishVolume, u" "_s, u"语音音量不能为空！"},
      {"English voice empty", kCmdEnglishVoice, QString(), nullptr},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    ASSERT_TRUE(rig.engine->StartVoices());
    if (c.text)
      rig.view.texts[c.box] = *c.text;
    else
      rig.view.missing.insert(c.box);
    EXPECT_FALSE(rig.engine->ReadVoiceSettings());
    if (c.notice)
      ExpectNotice(rig, QString::fromUtf16(c.notice), 5);
    else
      EXPECT_FALSE(rig.app.channel.TakeNotice().has_value());
  }
}

TEST(VoiceSettings, ChineseNameTakesTheLastMatchEnglishTheFirst) {
  // Two voices per friendly name.
  std::vector<VoiceToken> voices = SampleVoices();
  // These appended voices become token indexes 5 and 6 and share friendly names with indexes 0 and
  // 1.
  voices.push_back({kTokens + u"TTS_OTHER_HUIHUI"_s, u"huihui2"_s});
  voices.push_back({kTokens + u"TTS_OTHER_ZIRA"_s, u"zira2"_s});
  Rig rig(voices);
  ASSERT_TRUE(rig.engine->StartVoices());
  ASSERT_TRUE(rig.engine->ReadVoiceSettings());
  // The Chinese name kHui matches indexes 0 and 5 and the last match, 5, wins. The English name
  // kZira matches 1 and 6 and the first match, 1, wins.
  EXPECT_EQ(rig.engine->chineseVoiceIndex(), 5);
  EXPECT_EQ(rig.engine->englishVoiceIndex(), 1);

  rig.view.texts[kCmdChineseVoice] = u"nobody"_s;
  rig.view.texts[kCmdEnglishVoice] = kEspeakGb;
  ASSERT_TRUE(rig.engine->ReadVoiceSettings());
  // A name with no match falls back to index 0. kEspeakGb matches only index 3.
  EXPECT_EQ(rig.engine->chineseVoiceIndex(), 0);
  EXPECT_EQ(rig.engine->englishVoiceIndex(), 3);
}

// Box changes made through the router take effect on the very next request, even though timer 6 is
// still pending for 500 ms.
TEST(VoiceSettings, BoxChangeArmsTimer6AndReachesTheNextRequestAtOnce) {
  Rig rig;
  rig.StartAndApply();
  EXPECT_TRUE(rig.router.runText(kCmdEnglishSpeed, u"慢2"_s));
  EXPECT_TRUE(rig.router.runText(kCmdEnglishVolume, u"250"_s));
  EXPECT_TRUE(rig.router.runText(kCmdEnglishVoice, kEspeakGb));
  EXPECT_EQ(rig.timers.dueIn(kTimerApplyVoices), 500);

  rig.engine->SpeakEnglish(u"hello"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  // "慢2" becomes rate -4 and the volume text "250" arrives as 100.
  EXPECT_EQ(rig.voice->started()[0], (VoiceRequest{u"gmw/en"_s, -4, 100, u"hello"_s}));

  EXPECT_TRUE(rig.router.runText(kCmdChineseVoice, kEspeakCmn));
  EXPECT_TRUE(rig.router.runText(kCmdChineseVolume, u"30"_s));
  rig.engine->SpeakChinese(u"你好"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(2));
  // The Chinese speed box was never changed and goes out as rate 0. The new voice and volume apply
  // at once, and the engine's current language becomes Chinese.
  EXPECT_EQ(rig.voice->started()[1], (VoiceRequest{u"sit/cmn"_s, 0, 30, u"你好"_s}));
  EXPECT_EQ(rig.engine->speechLanguage(), kSpeechChinese);
}

TEST(Speaking, TextsAreCleanedAndOneChineseCharacterIsNotSpoken) {
  Rig rig;
  rig.StartAndApply();
  // A lone Chinese character, "n." and blank text are all dropped before any worker request, so
  // nothing is speaking.
  rig.engine->SpeakChinese(u" 好 "_s);
  rig.engine->SpeakChinese(u"n."_s);
  rig.engine->SpeakEnglish(u"   "_s);
  EXPECT_FALSE(rig.engine->IsSpeaking());

  // The test expects the "adv." prefix, the spaces and the trailing "…" to be removed, leaving
  // "很快地".
  rig.engine->SpeakChinese(u"adv. 很快地…"_s);
  // `IsSpeaking` turns true when the request is queued, not when the fake voice receives it.
  EXPECT_TRUE(rig.engine->IsSpeaking());  // at once, before the worker has started
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  EXPECT_EQ(rig.voice->started()[0], (VoiceRequest{u"huihui"_s, 0, 100, u"很快地"_s}));
  EXPECT_TRUE(rig.engine->IsSpeaking());
  // The fake holds each utterance until `FinishOne`. The ending is then recorded as complete, not
  // cut off.
  rig.voice->FinishOne();
  ASSERT_TRUE(rig.WaitUntilSilent());
  ASSERT_EQ(rig.voice->ended().size(), 1u);
  EXPECT_FALSE(rig.voice->ended()[0].cutOff);

  rig.engine->SpeakEnglish(u"  Good morning.  "_s);
  ASSERT_TRUE(rig.voice->WaitStarted(2));
  // English text is only trimmed; the final period is kept.
  EXPECT_EQ(rig.voice->started()[1], (VoiceRequest{u"zira"_s, 0, 100, u"Good morning."_s}));
  rig.voice->FinishOne();
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_EQ(rig.voice->started().size(), 2u);
}

TEST(Speaking, NewRequestCutsOffTheOneBeingSaid) {
  Rig rig;
  rig.StartAndApply();
  rig.engine->SpeakEnglish(u"first"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  rig.engine->SpeakEnglish(u"second"_s);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  ASSERT_TRUE(rig.voice->WaitStarted(2));
  ASSERT_GE(rig.voice->ended().size(), 1u);
  // Starting "second" first ends "first" as a cut-off, and speaking status stays true across the
  // handover.
  EXPECT_TRUE(rig.voice->ended()[0].cutOff);
  EXPECT_EQ(rig.voice->started()[1].text, u"second"_s);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  rig.voice->FinishOne();
  ASSERT_TRUE(rig.WaitUntilSilent());
  EXPECT_FALSE(rig.voice->ended().back().cutOff);
}

TEST(Speaking, RequestsInQuickSuccessionEndWithTheLast) {
  Rig rig;
  rig.StartAndApply();
  // Four requests in a row. The worker may skip the middle ones, so up to four, but not
  // necessarily four, reach the voice.
  for (const QString& text : {u"one"_s, u"two"_s, u"three"_s, u"four"_s}) rig.engine->SpeakEnglish(text);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  // Whatever the worker took in between, the last text is said and nothing after it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kRealComponentWaitMs);
  // Waits in real time until "four" is the newest started text, whatever came before it.
  while (rig.voice->started().empty() || rig.voice->started().back().text != u"four"_s) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  rig.voice->FinishOne();
  ASSERT_TRUE(rig.WaitUntilSilent());
  const auto ended = rig.voice->ended();
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back().request.text, u"four"_s);
  EXPECT_FALSE(ended.back().cutOff);
  // Every ending before the last was a cut-off; only "four" ran to completion.
  for (size_t i = 0; i + 1 < ended.size(); ++i) EXPECT_TRUE(ended[i].cutOff);
  EXPECT_LE(rig.voice->started().size(), 4u);
}

TEST(Speaking, SkipStopsAtOnce) {
  Rig rig;
  rig.StartAndApply();
  rig.engine->SpeakEnglish(u"a long text"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  rig.engine->Skip();
  // `Skip` clears speaking status synchronously; the fake voice's cut-off ending may follow a
  // little later.
  EXPECT_FALSE(rig.engine->IsSpeaking());
  ASSERT_TRUE(rig.voice->WaitEnded(1));
  EXPECT_TRUE(rig.voice->ended()[0].cutOff);

  // A skip before the worker took the text drops it.
  rig.engine->SpeakEnglish(u"dropped"_s);
  // Skipping before the worker picks up "dropped" discards it. The loop below then waits only for
  // "kept" to reach the voice.
  rig.engine->Skip();
  EXPECT_FALSE(rig.engine->IsSpeaking());
  rig.engine->SpeakEnglish(u"kept"_s);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kRealComponentWaitMs);
  while (rig.voice->started().back().text != u"kept"_s) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  rig.voice->FinishOne();
  EXPECT_TRUE(rig.WaitUntilSilent());
}

TEST(Speaking, EngineEndsWhileSpeaking) {
  Rig rig;
  rig.StartAndApply();
  rig.engine->SpeakEnglish(u"never finished"_s);
  ASSERT_TRUE(rig.voice->WaitStarted(1));
  // Ending the engine cuts off the voice and joins the worker promptly.
  const auto before = std::chrono::steady_clock::now();
  // The fake never finishes on its own, so destroying the engine must cut the utterance off and
  // join the worker. The test allows under one real second.
  rig.engine.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

// Runs once without a device and once with one. With a device missing, only the first spoken
// reading raises the kind-2, 5-second notice; the other readings are still passed to the voice.
TEST(Speaking, WithoutASoundDeviceTheFirstReadingSaysSoOnceAndSpeechGoesOn) {
  for (const bool deviceMissing : {true, false}) {
    SCOPED_TRACE(deviceMissing ? "no device" : "a device");
    Rig rig;
    rig.voice->deviceMissing = deviceMissing;
    rig.StartAndApply();
    EXPECT_FALSE(rig.app.channel.TakeNotice().has_value());
    // A single Chinese character is never spoken, so it cannot be the "first reading" that raises
    // the notice.
    rig.engine->SpeakChinese(u"好"_s);  // not read, so nothing to say yet
    EXPECT_FALSE(rig.app.channel.TakeNotice().has_value());

    int notices = 0;
    const QString texts[] = {u"hello"_s, u"你好"_s, u"goodbye"_s};
    // Index 1 is spoken as Chinese, the others as English. `WaitStarted(i + 1)` counts cumulative
    // starts across the loop.
    for (size_t i = 0; i < std::size(texts); ++i) {
      if (i == 1)
        rig.engine->SpeakChinese(texts[i]);
      else
        rig.engine->SpeakEnglish(texts[i]);
      if (const std::optional<Notice> notice = rig.app.channel.TakeNotice()) {
        ++notices;
        EXPECT_EQ(notice->kind, 2);
        EXPECT_EQ(notice->text, u"没有找到声音输出设备"_s);
        EXPECT_EQ(notice->seconds, 5);
      }
      // The reading goes on as with sound.
      ASSERT_TRUE(rig.voice->WaitStarted(i + 1));
      EXPECT_EQ(rig.voice->started()[i].text, texts[i]);
      rig.voice->FinishOne();
      ASSERT_TRUE(rig.WaitUntilSilent());
    }
    EXPECT_EQ(notices, deviceMissing ? 1 : 0);
  }
}

TEST(AccentButtons, EachSetsTheAccentAndIsCheckedWhileItHolds) {
  Rig rig;
  // Pairs each button with the accent value it sets: 1, 2 and 3.
  const std::pair<int, int> buttons[] = {{kCmdAccentAmerican, 1}, {kCmdAccentBritish, 2}, {kCmdAccentBoth, 3}};
  // With no saved accent the value is 0, so no button is checked.
  for (const auto& [id, accent] : buttons) EXPECT_FALSE(rig.router.isChecked(id));  // nothing saved: 0
  for (const auto& [id, accent] : buttons) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(rig.router.run(id));
    EXPECT_EQ(rig.engine->Accent(), accent);
    EXPECT_EQ(rig.app.settings.pronunciation, accent);  // kept in the settings file
    // Exactly one button is checked: the one pressed last.
    for (const auto& [other, otherAccent] : buttons) EXPECT_EQ(rig.router.isChecked(other), other == id);
  }
  // The accent does not depend on the voices.
  Rig noVoices(SampleVoices(), false);
  noVoices.engine->StartVoices();
  EXPECT_TRUE(noVoices.router.run(kCmdAccentBritish));
  EXPECT_EQ(noVoices.engine->Accent(), 2);
}

}  // namespace
}  // namespace qm
