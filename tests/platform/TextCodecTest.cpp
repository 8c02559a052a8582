// The code-page boundary: GB18030 decoding, encoding with GBK codes for GBK
// characters and GB18030 codes for every other one, byte counts, byte-order
// marks, UTF-8 detection, and the Western code page beside ours.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <iconv.h>

#include <thread>
#include <vector>

#include "platform/TextCodec.h"

namespace qm {
using namespace Qt::StringLiterals;
namespace {

// fromHex reads pairs of hex digits into bytes, so expected byte sequences can be written as
// readable text.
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
      {"two-byte code of a character beyond the BMP", Hex("fe51"), u"𠂇"_s},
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
  // A default-initialised member lets most cases omit readsBackAs. An empty value means the
  // decoded text must equal the input text.
  QString readsBackAs = {};  // empty: the text itself
};

TEST(Cp936Encode, Cases) {
  const std::vector<EncodeCase> cases = {
      {"empty", QString(), QByteArray()},
      {"ascii", u"abc 123"_s, "abc 123"},
      // GBK characters keep the bytes every stored file already holds.
      {"two-byte characters", u"中文"_s, Hex("d6d0cec4")},
      {"full-width comma", u"，"_s, Hex("a3ac")},
      {"gbk-only character is kept", u"镕"_s, Hex("e946")},
      {"phonetic g is in GBK", u"ɡ"_s, Hex("a8c0")},
      // Everything else gets its GB18030 code.
      {"phonetic ae", u"æ"_s, Hex("81308a33")},
      {"schwa", u"ə"_s, Hex("8130ac35")},
      {"esh", u"ʃ"_s, Hex("8130b036")},
      {"stress mark among letters", u"ˈæp"_s, Hex("8130b734") + Hex("81308a33") + "p"},
      {"rare character of extension B", u"𠀀"_s, Hex("95328236")},
      {"rare character in a name", u"王𪚥"_s, Hex("cdf5") + Hex("9835ee37")},
      {"emoji, a surrogate pair", u"😀"_s, Hex("9439fc36")},
      {"emoji between letters", u"a😀b"_s, "a" + Hex("9439fc36") + "b"},
      {"BMP character outside GBK", u"한"_s, Hex("83368433")},
      {"euro sign has a two-byte GB18030 code", u"€"_s, Hex("a2e3")},
      {"outside character among Chinese", u"中한文"_s, Hex("d6d0") + Hex("83368433") + Hex("cec4")},
      {"private-use placeholder keeps its old two-byte code", QString(QChar(0xE78D)), Hex("a6d9"),
       QString(QChar(0xFE10))},
      // A lone surrogate is no character: "#" stands for it.
      {"lone high surrogate before a letter", QString(QChar(0xD83D)) + u"x"_s, "#x", u"#x"_s},
      {"lone high surrogate at the end", u"x"_s + QChar(0xD83D), "x#", u"x#"_s},
      {"lone low surrogate", QString(QChar(0xDE00)) + u"中"_s, QByteArray("#") + Hex("d6d0"), u"#中"_s},
  };
  for (const EncodeCase& c : cases) {
    // The bytes are compared as hex, so a failure message shows readable codes rather than raw
    // bytes.
    EXPECT_EQ(Cp936Encode(c.text).toHex(), c.expected.toHex()) << c.name;
    // Cp936Length must equal the size of the encoded bytes. A lone surrogate, for instance, counts
    // as the one byte of its "#".
    EXPECT_EQ(Cp936Length(c.text), c.expected.size()) << c.name << ": the length counts the written bytes";
    // This decodes the expected bytes rather than Cp936Encode's output, so the decode check holds
    // even when the encoding check has failed.
    EXPECT_EQ(Cp936Decode(c.expected), c.readsBackAs.isEmpty() ? c.text : c.readsBackAs) << c.name << ": read back";
  }
}

// The C library's GBK code of one BMP character; empty when GBK has none.
QByteArray GbkCode(char16_t c) {
  // The descriptor is static: it is opened on the first call and reused for every later call,
  // which this single-threaded test can rely on.
  static iconv_t cd = iconv_open("GBK", "UTF-16LE");
  // Calling iconv with null buffers resets the descriptor's conversion state, so a failed earlier
  // conversion cannot affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char16_t in = c;
  char out[4];
  char* inPtr = reinterpret_cast<char*>(&in);
  char* outPtr = out;
  // The input is one UTF-16 code unit, 2 bytes. The 4-byte output buffer holds any GBK code.
  size_t inLeft = sizeof(in);
  size_t outLeft = sizeof(out);
  // iconv returns (size_t)-1 when the character has no GBK code, and an empty result then means
  // "none".
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return QByteArray();
  // The bytes written are the buffer size minus what remains unused. A two-byte code leaves
  // outLeft at 2, giving 4 - 2 = 2 bytes.
  return QByteArray(out, static_cast<qsizetype>(sizeof(out) - outLeft));
}

TEST(Cp936Encode, EveryCharacterComesBackAndGbkKeepsItsCodes) {
  // Every character of the BMP (surrogates aside) and a few of the planes
  // above (emoji, rare characters): encoded and decoded, it is itself again;
  // a character with a two-byte GBK code keeps exactly that code.
  int lost = 0;
  // moved counts characters whose own two-byte GBK code differs from what Cp936Encode produced.
  int moved = 0;
  int standardisedCount = 0;
  char32_t firstLost = 0;
  char32_t firstMoved = 0;
  // Each character is encoded and decoded on its own. firstLost and firstMoved keep the first
  // offender for the failure message.
  auto check = [&](char32_t u) {
    const QString text = QString::fromUcs4(&u, 1);
    const QByteArray bytes = Cp936Encode(text);
    const QString back = Cp936Decode(bytes);
    // A few private-use characters come back as the standard characters
    // they stood for (U+E78D as U+FE10), the same glyph.
    const char32_t first = back.isEmpty() ? 0 : back.toUcs4().value(0);
    // A result counts as standardised, rather than lost, only if all of these hold: the input is
    // private-use, its code has two bytes, exactly one character comes back, and that character is
    // neither private-use nor U+FFFD.
    const bool standardised = u >= 0xE000 && u <= 0xF8FF && bytes.size() == 2 &&
                              back == QString::fromUcs4(&first, 1) &&
                              QChar::category(first) != QChar::Other_PrivateUse && first != 0xFFFD;
    // The post-increment is 0 only for the first lost character, so firstLost records that one
    // alone.
    if (back != text && !standardised && lost++ == 0) firstLost = u;
    if (standardised) ++standardisedCount;
    // GbkCode takes one 16-bit unit, so characters above the BMP are checked only for the round
    // trip.
    if (u > 0xFFFF) return;
    const QByteArray gbk = GbkCode(static_cast<char16_t>(u));
    // Only characters that GBK gives a two-byte code are compared. A single-byte code or no code
    // skips the check.
    if (gbk.size() == 2 && bytes != gbk && moved++ == 0) firstMoved = u;
  };
  // The loop starts at 0x80, past ASCII, and skips surrogate values, which are not characters on
  // their own.
  for (char32_t u = 0x80; u <= 0xFFFF; ++u)
    if (!QChar::isSurrogate(u)) check(u);
  for (char32_t u : {U'😀', U'🍎', U'👍', U'𠀀', U'𪚥', U'𫟼', U'𝐀'}) check(u);
  // The test expects exactly 24 private-use characters to come back as standard characters.
  EXPECT_EQ(standardisedCount, 24);
  EXPECT_EQ(lost, 0) << "first lost: U+" << std::hex << static_cast<unsigned>(firstLost);
  EXPECT_EQ(moved, 0) << "first with another code: U+" << std::hex << static_cast<unsigned>(firstMoved);
}

TEST(Cp936Length, CountsCodePageBytes) {
  const std::vector<std::pair<QString, int>> cases = {
      {QString(), 0},  {u"abc"_s, 3},   {u"中a"_s, 3}, {u"中文，"_s, 6},   {u"😀"_s, 4},
      {u"a😀中"_s, 7}, {u"한"_s, 4},     {u"镕"_s, 2},  {u"ˈæpəl"_s, 14}, {u"€"_s, 2},
      {QString(QChar(0xD83D)), 1},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(Cp936Length(text), length) << text.toStdString();
}

TEST(Cp936RoundTrip, KeepsEveryCharacter) {
  EXPECT_EQ(Cp936RoundTrip(u"中😀文 ok"_s), u"中😀文 ok"_s);
  EXPECT_EQ(Cp936RoundTrip(u"plain"_s), u"plain"_s);
  EXPECT_EQ(Cp936RoundTrip(u"镕，ˈæ𪚥"_s), u"镕，ˈæ𪚥"_s);
  // A lone surrogate has no code and becomes "#". The characters around it survive unchanged.
  EXPECT_EQ(Cp936RoundTrip(u"a"_s + QChar(0xDE00) + u"中"_s), u"a#中"_s) << "only a lone surrogate is replaced";
}

TEST(Cp936Codec, ThreadsConvertIndependently) {
  // Each thread converts through its own converters; shared converter state
  // would mix up the shift state and the output of different threads.
  const QString text = u"中文 mixed 😀 镕 한 text，"_s;
  const QByteArray encoded = Cp936Encode(text);
  const QString decoded = Cp936Decode(encoded);
  // Each thread writes only its own element, so no counter is shared between threads.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The reference results are computed once on the main thread. Each worker then repeats the
    // conversion 2000 times against them.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (Cp936Encode(text) != encoded) ++failures[t];
        if (Cp936Decode(encoded) != decoded) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(decoded, text);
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

struct CodePageCase {
  const char* name;
  QByteArray bytes;
  bool cp936;
};

// Chinese characters of two high bytes each: "你好" repeated.
QByteArray ChineseBytes(int characters) { return Hex("c4e3bac3").repeated(characters / 2); }

TEST(IsCp936Text, CodePageTextAgainstWesternText) {
  // Empty and ASCII input pass, because nothing contradicts the code page.
  const std::vector<CodePageCase> cases = {
      {"empty", QByteArray(), true},
      {"pure ascii", "Hello, world\r\n", true},
      {"GBK Chinese", Hex("c4e3bac3a3accac0bde7") + "\r\n", true},
      {"GBK characters with a letter for the second byte", Hex("e9468140815c"), true},
      {"four-byte GB18030 character", Hex("9439fc36"), true},
      // A lone Western accent before a space, a point or the end.
      {"accent at the end", "caf\xE9", false},
      {"accent before a point", "Il a exist\xE9.\r\n", false},
      {"accent before a letter reads as a GBK code", "r\xE9gnait", true},
      {"French line", "avant l'existence du c\xE2" "ble, o\xF9 le pr\xE9sentateur", false},
      {"curly quote before a space", "He said \x93wait\x94 and left", false},
      {"0x80 is no code-page byte", "5 \x80", false},
      {"0xFF is no code-page byte", "\xFF", false},
      {"German letters", "Stra\xDF" "e ist gro\xDF", false},
      // A cut character among many Chinese ones: at most one for a hundred.
      {"one cut character among a hundred", ChineseBytes(100) + "\xC4\r\n", true},
      {"one cut character among ninety-eight", ChineseBytes(98) + "\xC4\r\n", false},
      {"two cut characters among two hundred", ChineseBytes(200) + "\xC4\n\xC4\n", true},
      // Western codes that pair with the letter after them are no Chinese.
      {"a hundred accents before letters and one at the end", QByteArray("\xE9t").repeated(100) + "\xE9.", false},
  };
  for (const CodePageCase& c : cases) EXPECT_EQ(IsCp936Text(c.bytes), c.cp936) << c.name;
}

TEST(Cp1252Decode, LatinOneAndTheWindowsCodes) {
  // Bytes 0x80–0x9F map to Windows characters such as the euro sign and curly quotes. The five
  // codes Windows leaves unassigned become the C1 control characters of the same value. Bytes from
  // 0xA0 upward are Latin-1.
  const std::vector<DecodeCase> cases = {
      {"empty", QByteArray(), QString()},
      {"ascii", "plain text", u"plain text"_s},
      {"Latin-1 letters", "\xC9t\xE9 \xE0 \xE7" "a \xFC\xDF \xFF", u"Été à ça üß ÿ"_s},
      {"quote marks, ellipsis, dashes", "\x91" "a\x92 \x93" "b\x94\x85 \x96 \x97", u"‘a’ “b”… – —"_s},
      {"euro, ligatures, caron letters", "\x80 \x8C\x9C \x8A\x9A \x8E\x9E \x9F \x83", u"€ Œœ Šš Žž Ÿ ƒ"_s},
      {"codes Windows leaves free", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"_s},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Cp1252Decode(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace qm
