// The player over the real library, on short clips made with ffmpeg in a
// folder whose name has Chinese characters and spaces. The players have no
// window and sound goes to the library's dummy output, so no sound card or
// display is needed. The player is polled, as its owners poll it: every wait
// is a poll with a generous time-out (the library starts slowly on a loaded
// machine); only the checks that nothing happens wait a short, fixed time.
//
// The dummy sound output takes sound as fast as it is decoded, so a clip
// runs in real time only while its last two seconds are still ahead and
// ends that much early; the tests allow for it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "QtPrinters.h"
#include "TestClips.h"
#include "player/CVLCPlayer.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::WaitFor;

constexpr int kEnded = 6;
constexpr int kError = 7;
constexpr qint32 kClipMs = test::TestClips::kClipMs;

const QStringList kHeadless = {u"--aout=adummy"_s, u"--vout=dummy"_s};

class CVLCPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty()) << "ffmpeg is needed to make the clips";
  }

  // A player for the program folder of the clips (which has no Player.cfg).
  static std::unique_ptr<CVLCPlayer> MakePlayer() {
    auto player = std::make_unique<CVLCPlayer>(Clips().folder(), kHeadless);
    EXPECT_TRUE(player->IsValid());
    return player;
  }

  static test::TestClips& Clips() { return test::TestClips::Get(); }

  // Opens and plays a clip and waits until it plays.
  static ::testing::AssertionResult StartPlaying(CVLCPlayer& player, const QString& path) {
    if (path.isEmpty()) return ::testing::AssertionFailure() << "no clip";
    player.Open(path);
    player.Play();
    if (WaitFor([&] { return player.IsPlaying(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "never reached Playing, state " << player.GetState();
  }
};

TEST_F(CVLCPlayerTest, NeverOpenedIsNeitherPlayingNorPaused) {
  auto player = MakePlayer();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPaused());
  EXPECT_EQ(player->GetTime(), -1);
  EXPECT_EQ(player->GetLength(), 0);
  EXPECT_TRUE(player->ListSubtitleTracks().isEmpty());
  EXPECT_FALSE(player->IsFullscreen());

  // With nothing to play, pausing, playing and seeking change nothing.
  player->Pause();
  player->Play();
  player->SeekTo(1000);
  EXPECT_FALSE(WaitFor([&] { return player->IsPlaying() || player->IsPaused(); }, 300));
  EXPECT_EQ(player->GetTime(), -1);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(CVLCPlayerTest, LibraryThatCannotStartMakesEveryOperationDoNothing) {
  CVLCPlayer player(Clips().folder(), kHeadless + QStringList{u"--qm-no-such-option"_s});
  ASSERT_FALSE(player.IsValid());
  player.BindWindow(0x1234567);
  player.Open(Clips().video());
  player.SetVolume(100);
  player.SetRate(2.0f);
  player.SetSubtitleFile(Clips().subtitleFile());
  player.SelectSubtitleTrack(2);
  player.SelectAudioTrack(1);
  player.Play();
  player.SeekTo(1000);
  player.Pause();
  EXPECT_EQ(player.GetState(), 0);
  EXPECT_EQ(player.GetTime(), 0);
  EXPECT_EQ(player.GetLength(), 0);
  EXPECT_TRUE(player.ListSubtitleTracks().isEmpty());
  EXPECT_FALSE(player.IsFullscreen());
  EXPECT_EQ(player.CurrentSubtitleTrack(), -1);
  EXPECT_EQ(player.CurrentAudioTrack(), -1);
  EXPECT_EQ(player.CurrentVolume(), -1);
  EXPECT_FALSE(player.HasVideoOutput());
  player.Stop();
}

TEST_F(CVLCPlayerTest, OpenLoadsWithoutStarting) {
  auto player = MakePlayer();
  player->Open(Clips().video());
  EXPECT_FALSE(WaitFor([&] { return player->IsPlaying(); }, 300));
  EXPECT_EQ(player->GetLength(), 0);  // known once it plays
}

TEST_F(CVLCPlayerTest, PlaysPausesSeeksAndStopsAClipWithAChinesePath) {
  auto player = MakePlayer();
  ASSERT_TRUE(StartPlaying(*player, Clips().video()));
  ASSERT_TRUE(WaitFor([&] { return player->GetLength() > 0; }));
  EXPECT_NEAR(player->GetLength(), kClipMs, 300);
  EXPECT_TRUE(WaitFor([&] { return player->GetTime() > 200; }));

  // Pause toggles: paused while playing, playing again while paused.
  player->Pause();
  ASSERT_TRUE(WaitFor([&] { return player->IsPaused(); }));
  const qint32 pausedAt = player->GetTime();
  EXPECT_FALSE(WaitFor([&] { return player->GetTime() != pausedAt; }, 300)) << "time moved while paused";
  player->Pause();
  ASSERT_TRUE(WaitFor([&] { return player->IsPlaying(); }));

  // Seeking works while paused and while playing.
  player->Pause();
  ASSERT_TRUE(WaitFor([&] { return player->IsPaused(); }));
  // Far enough from the end that the rest of the clip plays for a while: on
  // a loaded machine a seek near the end can run into it before a poll.
  player->SeekTo(1500);
  EXPECT_TRUE(WaitFor([&] { return player->GetTime() >= 1400 && player->GetTime() <= 1700; }))
      << "time " << player->GetTime();
  EXPECT_TRUE(player->IsPaused());
  player->Pause();
  ASSERT_TRUE(WaitFor([&] { return player->IsPlaying(); }))
      << "state " << player->GetState() << ", time " << player->GetTime();
  player->SeekTo(300);
  EXPECT_TRUE(WaitFor([&] { return player->GetTime() >= 300 && player->GetTime() < 1500; }))
      << "time " << player->GetTime();

  player->Stop();
  EXPECT_TRUE(WaitFor([&] { return !player->IsPlaying() && !player->IsPaused(); }));
  EXPECT_EQ(player->GetTime(), -1);
}

TEST_F(CVLCPlayerTest, RateIsAppliedAndSpeedsPlaybackUp) {
  auto player = MakePlayer();
  player->Open(Clips().video());
  player->SetRate(2.0f);  // kept by the player until the medium plays
  EXPECT_FLOAT_EQ(player->CurrentRate(), 2.0f);
  player->Play();
  ASSERT_TRUE(WaitFor([&] { return player->IsPlaying() && player->GetTime() > 0; }));

  const qint32 start = player->GetTime();
  QElapsedTimer wall;
  wall.start();
  ASSERT_TRUE(WaitFor([&] { return wall.elapsed() >= 800 || player->GetTime() >= 2800; }));
  const double mediaMs = player->GetTime() - start;
  EXPECT_GT(mediaMs, 1.3 * wall.elapsed()) << "media " << mediaMs << " ms in " << wall.elapsed() << " ms";

  for (const float ignored : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    player->SetRate(ignored);
    EXPECT_FLOAT_EQ(player->CurrentRate(), 2.0f) << "rate " << ignored;
  }
  player->SetRate(0.75f);
  EXPECT_FLOAT_EQ(player->CurrentRate(), 0.75f);
}

TEST_F(CVLCPlayerTest, AnEndedClipPlaysAgain) {
  for (const bool shortSound : {true, false}) {
    SCOPED_TRACE(shortSound ? "sound" : "video");
    auto player = MakePlayer();
    ASSERT_TRUE(StartPlaying(*player, shortSound ? Clips().sound() : Clips().video()));
    if (!shortSound) player->SeekTo(kClipMs - 300);
    ASSERT_TRUE(WaitFor([&] { return player->GetState() == kEnded; })) << "state " << player->GetState();
    EXPECT_FALSE(player->IsPlaying());
    // The library ignores a plain play once the medium has ended.
    player->Play();
    EXPECT_TRUE(WaitFor([&] { return player->GetState() != kEnded; }));
    if (shortSound) {
      // The short sound plays through to its end again.
      EXPECT_TRUE(WaitFor([&] { return player->GetState() == kEnded; })) << "state " << player->GetState();
    } else {
      // From the start again: the video plays for more than a second.
      EXPECT_TRUE(WaitFor([&] { return player->IsPlaying(); })) << "state " << player->GetState();
      EXPECT_LT(player->GetTime(), 1500);
    }
  }
}

TEST_F(CVLCPlayerTest, AMissingFileNeverPlays) {
  auto player = MakePlayer();
  player->Open(Clips().folder() + u"/没有 这个.mp3"_s);
  player->Play();
  bool everPlayed = false;
  EXPECT_TRUE(WaitFor([&] {
    everPlayed = everPlayed || player->IsPlaying() || player->IsPaused();
    return player->GetState() == kEnded || player->GetState() == kError;
  })) << "state " << player->GetState();
  EXPECT_FALSE(everPlayed);
  EXPECT_EQ(player->GetLength(), 0);
}

// "name::id" with a name of more than one character.
const QRegularExpression kTrackEntry(u"^\\S(.*\\S)?::-?\\d+$"_s);

int TrackId(const QString& entry) { return entry.section(u"::"_s, -1).toInt(); }

TEST_F(CVLCPlayerTest, ListsEmbeddedSubtitleTracksAndSelectsThem) {
  auto player = MakePlayer();
  ASSERT_TRUE(StartPlaying(*player, Clips().twoSubtitles()));
  QStringList tracks;
  ASSERT_TRUE(WaitFor([&] {
    tracks = player->ListSubtitleTracks();
    return tracks.size() >= 3;
  })) << tracks.join(u" | ").toStdString();

  // The library's "off" entry heads the list, then the two streams.
  ASSERT_EQ(tracks.size(), 3) << tracks.join(u" | ").toStdString();
  for (const QString& entry : tracks) EXPECT_TRUE(kTrackEntry.match(entry).hasMatch()) << entry.toStdString();
  EXPECT_TRUE(tracks[0].endsWith(u"::-1"_s)) << tracks[0].toStdString();
  EXPECT_TRUE(tracks[1].contains(u"英文字幕"_s)) << tracks[1].toStdString();
  EXPECT_TRUE(tracks[2].contains(u"中文字幕"_s)) << tracks[2].toStdString();

  for (const QString& entry : {tracks[2], tracks[1], tracks[0]}) {
    const int id = TrackId(entry);
    player->SelectSubtitleTrack(id);
    EXPECT_TRUE(WaitFor([&] { return player->CurrentSubtitleTrack() == id; }))
        << entry.toStdString() << " selected, current " << player->CurrentSubtitleTrack();
  }
}

TEST_F(CVLCPlayerTest, SelectsAnAudioTrack) {
  auto player = MakePlayer();
  ASSERT_TRUE(StartPlaying(*player, Clips().video()));
  ASSERT_TRUE(WaitFor([&] { return player->CurrentAudioTrack() >= 0; }));
  const int track = player->CurrentAudioTrack();
  player->SelectAudioTrack(-1);
  EXPECT_TRUE(WaitFor([&] { return player->CurrentAudioTrack() == -1; }));
  player->SelectAudioTrack(track);
  EXPECT_TRUE(WaitFor([&] { return player->CurrentAudioTrack() == track; }));
}

TEST_F(CVLCPlayerTest, ListsNothingForNoSubtitleTracksAndForTenOrMore) {
  struct Case {
    const char* name;
    QString clip;
    QStringList expected;
  };
  test::TestClips& clips = Clips();
  for (const Case& c : {Case{"none", clips.video(), {}}, Case{"nine streams", clips.manySubtitles(9), {}},
                        Case{"eight streams",
                             clips.manySubtitles(8),
                             {u"Second::"_s, u"Track 3::"_s, u"Track 4::"_s, u"Track 5::"_s, u"Track 6::"_s,
                              u"Track 7::"_s, u"Track 8::"_s}}}) {
    SCOPED_TRACE(c.name);
    auto player = MakePlayer();
    ASSERT_TRUE(StartPlaying(*player, c.clip));
    QStringList tracks;
    if (c.expected.isEmpty()) {
      // Give the library time to announce the tracks it has.
      EXPECT_FALSE(WaitFor([&] { return !(tracks = player->ListSubtitleTracks()).isEmpty(); }, 500))
          << tracks.join(u" | ").toStdString();
      continue;
    }
    ASSERT_TRUE(WaitFor([&] { return (tracks = player->ListSubtitleTracks()).size() > c.expected.size(); }))
        << tracks.join(u" | ").toStdString();
    // The "off" entry, then every stream but the one titled "X", trimmed.
    ASSERT_EQ(tracks.size(), c.expected.size() + 1) << tracks.join(u" | ").toStdString();
    EXPECT_TRUE(tracks[0].endsWith(u"::-1"_s)) << tracks[0].toStdString();
    for (int i = 0; i < c.expected.size(); ++i) {
      EXPECT_TRUE(tracks[i + 1].startsWith(c.expected[i])) << tracks[i + 1].toStdString();
      EXPECT_TRUE(kTrackEntry.match(tracks[i + 1]).hasMatch()) << tracks[i + 1].toStdString();
    }
  }
}

// Without a window there is no video to show subtitles over, so the library
// adds the file's track but selects it only in a player with a window (see
// the video tests).
TEST_F(CVLCPlayerTest, SubtitleFileIsAddedAsATrackBeforeOrDuringPlayback) {
  const QString subtitles = Clips().subtitleFile();
  ASSERT_FALSE(subtitles.isEmpty());
  for (const bool beforePlay : {true, false}) {
    SCOPED_TRACE(beforePlay ? "before Play" : "while playing");
    auto player = MakePlayer();
    player->Open(Clips().video());
    if (beforePlay) player->SetSubtitleFile(subtitles);
    player->Play();
    ASSERT_TRUE(WaitFor([&] { return player->IsPlaying(); }));
    if (!beforePlay) player->SetSubtitleFile(subtitles);
    // The video has no subtitle streams: the file's track and the "off" entry.
    QStringList tracks;
    EXPECT_TRUE(WaitFor([&] { return (tracks = player->ListSubtitleTracks()).size() == 2; }))
        << tracks.join(u" | ").toStdString();
    if (tracks.size() == 2) {
      EXPECT_EQ(TrackId(tracks[0]), -1);
      EXPECT_GE(TrackId(tracks[1]), 0) << tracks[1].toStdString();
    }
  }
}

}  // namespace
}  // namespace qm
