// The text textSlots between worker threads and the frame.

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/TextChannel.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

TEST(TextChannel, EmptySlotsTakeNothing) {
  TextChannel channel;
  // An empty notice slot yields an empty optional, and each empty text slot yields an empty
  // QString.
  EXPECT_FALSE(channel.PeekNotice().has_value());
  EXPECT_FALSE(channel.TakeNotice().has_value());
  EXPECT_TRUE(channel.TakeFrameCommand().isEmpty());
  EXPECT_TRUE(channel.TakeStatusText().isEmpty());
  EXPECT_TRUE(channel.TakeDesktopText().isEmpty());
}

TEST(TextChannel, NewerNoticeReplacesAnUntakenOne) {
  TextChannel channel;
  // This notice is never taken, so the next ShowNotice overwrites it completely: kind, text and
  // seconds.
  channel.ShowNotice(1, u"打开播放数据文件失败!"_s, 5);
  channel.ShowNotice(3, u"软件启动完成"_s, 3);

  const std::optional<Notice> peeked = channel.PeekNotice();
  ASSERT_TRUE(peeked.has_value());
  EXPECT_EQ(peeked->kind, 3);
  EXPECT_EQ(peeked->text, u"软件启动完成"_s);
  // The expected seconds is 3 from the second call, not 5 from the first, so no part of the first
  // notice survives.
  EXPECT_EQ(peeked->seconds, 3) << "the second notice keeps its own seconds";

  const std::optional<Notice> taken = channel.TakeNotice();
  ASSERT_TRUE(taken.has_value()) << "peeking does not take";
  EXPECT_EQ(taken->text, u"软件启动完成"_s);
  EXPECT_FALSE(channel.TakeNotice().has_value()) << "taking empties the slot";
}

// Each text slot with its writer and its take-and-empty.
struct TextSlot {
  // The name is used only to label failure messages.
  const char* name;
  // These are member-function pointers, called as (channel.*write)(...) and (channel.*take)(), so
  // one loop body can test every slot.
  void (TextChannel::*write)(const QString&);
  QString (TextChannel::*take)();
};

TEST(TextChannel, TextSlotsKeepTheLatestValueUntilTaken) {
  const std::vector<TextSlot> textSlots = {
      {"frame command", &TextChannel::PostFrameCommand, &TextChannel::TakeFrameCommand},
      {"status text", &TextChannel::SetStatusText, &TextChannel::TakeStatusText},
      {"desktop text", &TextChannel::SetDesktopText, &TextChannel::TakeDesktopText},
  };
  // Each slot gets a fresh channel, so one slot's leftovers cannot affect the next slot's checks.
  for (const TextSlot& slot : textSlots) {
    TextChannel channel;
    (channel.*slot.write)(u"PlayRecordSentence:"_s);
    (channel.*slot.write)(u"第0003行/共0010行"_s);
    // After two writes, only the latest value is returned.
    EXPECT_EQ((channel.*slot.take)(), u"第0003行/共0010行"_s) << slot.name;
    EXPECT_TRUE((channel.*slot.take)().isEmpty()) << slot.name;
    // Writing one slot must leave the other two slots and the notice empty.
    for (const TextSlot& other : textSlots)
      if (&other != &slot) EXPECT_TRUE((channel.*other.take)().isEmpty()) << slot.name << " leaked into " << other.name;
    EXPECT_FALSE(channel.PeekNotice().has_value()) << slot.name;
  }
}

TEST(TextChannel, ConcurrentWritersNeverTearANotice) {
  // Writers post notices whose three parts are derived from one number; the
  // taker checks that every notice it gets still belongs together.
  TextChannel channel;
  constexpr int kWriters = 6;
  constexpr int kPerWriter = 3000;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::atomic<int> takenCount{0};

  // The text grows with n: zero to 49 extra characters depending on n % 50. Notices therefore
  // differ in length, which makes a text mixed from two writes detectable.
  auto textFor = [](int n) { return QStringLiteral("notice %1 ").arg(n) + QString(n % 50, u'字'); };

  std::thread taker([&] {
    auto check = [&](const Notice& notice) {
      // Seconds carries n, and both the kind and the text are derived from it. For n = 7 the kind
      // must be 2 and the text "notice 7 " followed by 7 extra characters; any mismatch means the
      // parts came from different writes.
      const int n = notice.seconds;
      if (notice.kind != n % 3 + 1 || notice.text != textFor(n)) ++torn;
      ++takenCount;
    };
    while (!done) {
      if (auto notice = channel.TakeNotice()) check(*notice);
      // Taking the status text keeps a second slot under contention while notices are being taken.
      channel.TakeStatusText();
    }
    // The writers are joined before done is set, so this last take collects the final notice, and
    // the slot is left empty for the check at the end.
    if (auto notice = channel.TakeNotice()) check(*notice);
  });

  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kPerWriter; ++i) {
        const int n = w * kPerWriter + i;
        channel.ShowNotice(n % 3 + 1, textFor(n), n);
        channel.SetStatusText(textFor(n));
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  done = true;
  taker.join();

  EXPECT_EQ(torn.load(), 0);
  EXPECT_GT(takenCount.load(), 0);
  EXPECT_FALSE(channel.TakeNotice().has_value()) << "the taker emptied the slot at the end";
}

}  // namespace
}  // namespace qm
