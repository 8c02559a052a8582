// The code-page boundary: GB18030 decoding, GBK encoding with "#" for what
// the code page cannot hold, byte counts, byte-order marks and UTF-8 detection.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <thread>
#include <vector>

#include "platform/TextCodec.h"

namespace qm {
using namespace Qt::StringLiterals;
namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  QString expected;
};

TEST(Cp936Decode, Cases) {
  const std::vector<DecodeCase> cases = {
      {"empty", QByteArray(), QString()},
      {"ascii", "plain text", u"plain text"_s},
      {"two-byte characters", Hex("d6d0cec4"), u"中文"_s},
      {"mixed", QByteArray("A") + Hex("d6d0") + "b", u"A中b"_s},
      {"gbk-only character", Hex("e946"), u"镕"_s},
      {"four-byte GB18030 character outside the BMP", Hex("9439fc36"), u"😀"_s},
      {"four-byte GB18030 character inside the BMP", Hex("83368433"), u"한"_s},
      {"truncated lead byte at the end", Hex("d6d0d6"), u"中\uFFFD"_s},
      {"invalid byte in the middle", QByteArray("a\xFF" "b"), u"a\uFFFDb"_s},
      {"lone 0x80", QByteArray("\x80"), u"\uFFFD"_s},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Cp936Decode(c.bytes), c.expected) << c.name;
}

struct EncodeCase {
  const char* name;
  QString text;
  QByteArray expected;
};

TEST(Cp936Encode, Cases) {
  const std::vector<EncodeCase> cases = {
      {"empty", QString(), QByteArray()},
      {"ascii", u"abc 123"_s, "abc 123"},
      {"two-byte characters", u"中文"_s, Hex("d6d0cec4")},
      {"full-width comma", u"，"_s, Hex("a3ac")},
      {"gbk-only character is kept", u"镕"_s, Hex("e946")},
      {"emoji, a surrogate pair, is one #", u"😀"_s, "#"},
      {"emoji between letters", u"a😀b"_s, "a#b"},
      {"two emoji give two #", u"😀😀"_s, "##"},
      {"BMP character outside GBK", u"한"_s, "#"},
      {"euro sign is not in GBK", u"€"_s, "#"},
      {"outside character among Chinese", u"中한文"_s, Hex("d6d0") + "#" + Hex("cec4")},
      {"lone high surrogate before a letter", QString(QChar(0xD83D)) + u"x"_s, "#x"},
      {"lone high surrogate at the end", u"x"_s + QChar(0xD83D), "x#"},
      {"lone low surrogate", QString(QChar(0xDE00)) + u"中"_s, QByteArray("#") + Hex("d6d0")},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(Cp936Encode(c.text).toHex(), c.expected.toHex()) << c.name;
}

TEST(Cp936Length, CountsCodePageBytes) {
  const std::vector<std::pair<QString, int>> cases = {
      {QString(), 0},    {u"abc"_s, 3},  {u"中a"_s, 3},     {u"中文，"_s, 6},
      {u"😀"_s, 1},     {u"a😀中"_s, 4}, {u"한"_s, 1},       {u"镕"_s, 2},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(Cp936Length(text), length) << text.toStdString();
}

TEST(Cp936RoundTrip, ReplacesWhatTheCodePageCannotHold) {
  EXPECT_EQ(Cp936RoundTrip(u"中😀文 ok"_s), u"中#文 ok"_s);
  EXPECT_EQ(Cp936RoundTrip(u"plain"_s), u"plain"_s);
  EXPECT_EQ(Cp936RoundTrip(u"镕，"_s), u"镕，"_s);
}

TEST(Cp936Codec, ThreadsConvertIndependently) {
  // Each thread converts through its own converters; shared converter state
  // would mix up the shift state and the output of different threads.
  const QString text = u"中文 mixed 😀 镕 한 text，"_s;
  const QByteArray encoded = Cp936Encode(text);
  const QString decoded = Cp936Decode(encoded);
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (Cp936Encode(text) != encoded) ++failures[t];
        if (Cp936Decode(encoded) != decoded) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(decoded, u"中文 mixed # 镕 # text，"_s);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

struct MarkCase {
  QByteArray bytes;
  bool utf16Le;
  bool utf8;
};

TEST(ByteOrderMarks, Detection) {
  const std::vector<MarkCase> cases = {
      {QByteArray(), false, false},
      {QByteArray("\xFF"), false, false},
      {QByteArray("\xFF\xFE"), true, false},
      {QByteArray("\xFF\xFE" "a\0", 4), true, false},
      {QByteArray("\xFE\xFF"), false, false},  // big-endian mark is not ours
      {QByteArray("\xEF\xBB"), false, false},
      {QByteArray("\xEF\xBB\xBF"), false, true},
      {QByteArray("\xEF\xBB\xBF" "abc"), false, true},
      {QByteArray("abc"), false, false},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(HasUtf16LeBom(c.bytes), c.utf16Le) << c.bytes.toHex().constData();
    EXPECT_EQ(HasUtf8Bom(c.bytes), c.utf8) << c.bytes.toHex().constData();
  }
}

struct Utf8Case {
  const char* name;
  QByteArray bytes;
  bool utf8;
};

TEST(IsUtf8Text, Cases) {
  const std::vector<Utf8Case> cases = {
      {"empty", QByteArray(), false},
      {"pure ascii", "Hello, world\r\n", false},
      {"two-byte sequence", "caf\xC3\xA9", true},
      {"three-byte sequence", "\xE4\xB8\xAD\xE6\x96\x87", true},
      {"four-byte sequence", "smile \xF0\x9F\x98\x80", true},
      {"mark alone", "\xEF\xBB\xBF", true},
      {"truncated three-byte sequence at the end", "ab\xE4\xB8", false},
      {"truncated four-byte sequence at the end", "\xF0\x9F\x98", false},
      {"lone continuation byte", "\xA9", false},
      {"continuation byte between letters", "a\x80z", false},
      {"lead byte followed by ascii", "\xC3" "a", false},
      {"code page 936 Chinese", Hex("d6d0cec4"), false},
      {"overlong two-byte form passes the byte rule", "\xC0\x80", true},
      {"F8 takes four continuation bytes", "\xF8\x88\x80\x80\x80", true},
      {"F8 with three continuation bytes", "\xF8\x88\x80\x80", false},
      {"FB takes four continuation bytes", "\xFB\xBF\xBF\xBF\xBF", true},
      {"FC takes five continuation bytes", "\xFC\x84\x80\x80\x80\x80", true},
      {"FD with four continuation bytes", "\xFD\x80\x80\x80\x80", false},
      {"FE takes four continuation bytes", "\xFE\x80\x80\x80\x80", true},
      {"FF takes four continuation bytes", "\xFF\x80\x80\x80\x80", true},
      {"FE with a fifth continuation byte", "\xFE\x80\x80\x80\x80\x80", false},
      {"ascii after a complete sequence", "\xC3\xA9" "abc", true},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(IsUtf8Text(c.bytes), c.utf8) << c.name;
}

}  // namespace
}  // namespace qm
