// Line-oriented text files: the subtitle reader's CStdioFileEx, the plain
// list readers and the writers (whole and atomic).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Builds UTF-16 little-endian bytes by hand: the low byte and then the high byte of each UTF-16
// code unit, so a character outside the BMP comes out as its two surrogate units. withMark puts
// the FF FE byte-order mark in front; for example "a" gives FF FE 61 00, or just 61 00 without the
// mark.
QByteArray Utf16Le(const QString& text, bool withMark = true) {
  QByteArray out = withMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xFF));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
  return out;
}

class TextFileTest : public ::testing::Test {
 protected:
  // Returns the full path inside the temporary folder. The cases reuse one name, and WriteOnly
  // truncates, so each case sees only its own bytes. The QFile closes when the helper returns,
  // before the caller opens the path.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Gives an empty array when the file cannot be opened, so a missing file compares equal to an
  // empty one.
  QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Lists files only, hidden ones included, sorted by name, so folders are never counted but any
  // leftover file is.
  QStringList entries() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Each test gets a fresh folder, which QTemporaryDir removes when the fixture is destroyed.
  QTemporaryDir dir_;
};

// Collects lines until the first false from ReadString, so the result ends at the end of the file
// or at the first failed read.
std::vector<QString> ReadAll(CStdioFileEx& file) {
  std::vector<QString> lines;
  QString line;
  while (file.ReadString(line)) lines.push_back(line);
  return lines;
}

// One reader case: the raw file bytes, whether Open should detect UTF-16, and the lines expected
// in order.
struct ReaderCase {
  const char* name;
  QByteArray bytes;
  bool unicode;
  std::vector<QString> lines;
};

TEST_F(TextFileTest, ReaderSplitsLinesOfEveryKind) {
  // Longer than the reader's UTF-16 line limit: the first line read holds kMaxUnicodeLine
  // characters and the other 5000 - kMaxUnicodeLine come back as a line of their own before "end".
  const QString longLine(5000, u'x');
  const std::vector<ReaderCase> cases = {
      {"empty file", QByteArray(), false, {}},
      {"CRLF, LF and lone CR", "one\r\ntwo\nthree\rfour", false, {u"one"_s, u"two"_s, u"three"_s, u"four"_s}},
      {"blank lines stay, the last line end adds none", "a\n\nb\n", false, {u"a"_s, u""_s, u"b"_s}},
      {"only a line end", "\r\n", false, {u""_s}},
      {"code page text", Cp936Encode(u"中文\r\n第二行"_s), false, {u"中文"_s, u"第二行"_s}},
      {"big-endian mark is plain bytes", "\xFE\xFF" "a", false, {u"\uFFFD\uFFFDa"_s}},
      {"UTF-16 LE with mark", Utf16Le(u"Hello\r\n你好\nlast"_s), true, {u"Hello"_s, u"你好"_s, u"last"_s}},
      {"UTF-16 lone CR and trailing line end", Utf16Le(u"a\rb\r\n"_s), true, {u"a"_s, u"b"_s}},
      {"UTF-16 mark only", Utf16Le(QString()), true, {}},
      {"UTF-16 characters outside GBK are kept", Utf16Le(u"a😀b한c𪚥"_s), true, {u"a😀b한c𪚥"_s}},
      {"UTF-16 lone surrogate, no character, becomes #", Utf16Le(u"a"_s + QChar(0xD83D) + u"b"_s), true,
       {u"a#b"_s}},
      {"UTF-16 long line is cut, the rest is the next line", Utf16Le(longLine + u"\r\nend"_s), true,
       {QString(CStdioFileEx::kMaxUnicodeLine, u'x'), QString(5000 - CStdioFileEx::kMaxUnicodeLine, u'x'), u"end"_s}},
      {"UTF-16 without mark is read as bytes", Utf16Le(u"ab"_s, false), false, {QString::fromLatin1("a\0b\0", 4)}},
  };
  for (const ReaderCase& c : cases) {
    const QString path = writeFile(u"case.txt"_s, c.bytes);
    CStdioFileEx file;
    // The code page is set before Open, because the code-page case depends on it for how narrow
    // bytes are decoded.
    file.SetCodePage(936);
    ASSERT_TRUE(file.Open(path)) << c.name;
    EXPECT_EQ(file.IsUnicode(), c.unicode) << c.name;
    EXPECT_EQ(ReadAll(file), c.lines) << c.name;
    QString line = u"untouched"_s;
    // A read after the end must keep returning false, so a caller can loop on ReadString without
    // keeping its own end flag.
    EXPECT_FALSE(file.ReadString(line)) << c.name << ": still false after the end";
  }
}

TEST_F(TextFileTest, ReaderBytesAreWhatTheCodePageReaderSees) {
  CStdioFileEx file;
  QByteArray line;

  // The first line mixes a code page 936 character with ASCII. The second holds bytes that are not
  // valid there, which shows that ReadBytes hands back stored bytes without decoding them.
  ASSERT_TRUE(file.Open(writeFile(u"plain.txt"_s, Cp936Encode(u"中a\r\n"_s) + "\xFF\xFF\n")));
  ASSERT_TRUE(file.ReadBytes(line));
  EXPECT_EQ(line, Cp936Encode(u"中a"_s));
  ASSERT_TRUE(file.ReadBytes(line));
  EXPECT_EQ(line, QByteArray("\xFF\xFF")) << "stored bytes come back unchanged";
  EXPECT_FALSE(file.ReadBytes(line));

  // For a UTF-16 file, ReadBytes gives the line re-encoded as GB18030 bytes, so a character
  // outside GBK still has a byte form.
  ASSERT_TRUE(file.Open(writeFile(u"wide.txt"_s, Utf16Le(u"中😀\n"_s))));
  ASSERT_TRUE(file.ReadBytes(line));
  EXPECT_EQ(line.toHex(), QByteArray("d6d0" "9439fc36")) << "the emoji in its GB18030 code";
  EXPECT_FALSE(file.ReadBytes(line));
}

TEST_F(TextFileTest, ReaderReopenAndFailures) {
  CStdioFileEx file;
  QString line;
  EXPECT_FALSE(file.ReadString(line)) << "nothing open";
  // A failed Open leaves nothing open, so the next read fails too.
  EXPECT_FALSE(file.Open(dir_.filePath(u"missing.txt"_s)));
  EXPECT_FALSE(file.ReadString(line));

  // A second open starts over and forgets the first file's encoding.
  ASSERT_TRUE(file.Open(writeFile(u"wide.txt"_s, Utf16Le(u"wide\nsecond"_s))));
  ASSERT_TRUE(file.ReadString(line));
  // The narrow file must read from its start and as plain bytes, although the previous file was
  // UTF-16.
  ASSERT_TRUE(file.Open(writeFile(u"plain.txt"_s, "narrow\n")));
  EXPECT_FALSE(file.IsUnicode());
  EXPECT_EQ(ReadAll(file), std::vector<QString>{u"narrow"_s});

  // After Close, reads fail as they do before any Open.
  file.Close();
  EXPECT_FALSE(file.ReadString(line));
}

TEST(SplitByteLines, SameRuleAsTheReader) {
  // A CRLF pair counts as one line end, and LF or a lone CR each end a line. A final line end adds
  // no empty line, and text with no end after it is still a line.
  const std::vector<std::pair<QByteArray, QList<QByteArray>>> cases = {
      {QByteArray(), {}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\r", {"a", ""}},  // LF ends "a", the lone CR ends an empty line
      {"\n\n", {"", ""}},
      {"no end", {"no end"}},
  };
  for (const auto& [bytes, lines] : cases) EXPECT_EQ(SplitByteLines(bytes), lines) << bytes.toHex().constData();
}

TEST_F(TextFileTest, ReadTextLinesAndFirstLine) {
  // ok starts true, so the missing-file call must set it to false; later calls preset it to false
  // for the same reason.
  bool ok = true;
  EXPECT_TRUE(ReadTextLines(dir_.filePath(u"missing.data"_s), &ok).isEmpty());
  EXPECT_FALSE(ok);
  // A missing file and an empty file both give an empty first line, so the result alone cannot
  // tell them apart.
  EXPECT_EQ(ReadFirstLine(dir_.filePath(u"missing.data"_s)), QString());

  // The blank line between "second" and "last" comes back as an empty string; the last line has no
  // line end.
  const QString path = writeFile(u"list.data"_s, Cp936Encode(u"第一\r\nsecond\r\n\r\nlast"_s));
  ok = false;
  EXPECT_EQ(ReadTextLines(path, &ok), (QStringList{u"第一"_s, u"second"_s, u""_s, u"last"_s}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadFirstLine(path), u"第一"_s);

  const QString empty = writeFile(u"empty.data"_s, QByteArray());
  ok = false;
  EXPECT_TRUE(ReadTextLines(empty, &ok).isEmpty());
  EXPECT_TRUE(ok) << "an empty file exists";
  EXPECT_EQ(ReadFirstLine(empty), QString());
}

TEST(JoinCp936Lines, EachLineEndsWithTheGivenEnd) {
  // The default end is CRLF, and it follows every line, the last included.
  EXPECT_EQ(JoinCp936Lines({u"中"_s, u"a"_s}).toHex(), (Cp936Encode(u"中"_s) + "\r\na\r\n").toHex());
  // An empty line still gets its end, so two lines give two ends; an empty list gives no bytes at
  // all.
  EXPECT_EQ(JoinCp936Lines({u"x"_s, QString()}, "\n"), QByteArray("x\n\n"));
  EXPECT_EQ(JoinCp936Lines({}), QByteArray());
}

TEST_F(TextFileTest, WritersCreateFoldersAndReplaceContent) {
  // Neither a nor b exists yet; the writer must create both folders.
  const QString whole = dir_.filePath(u"a/b/whole.data"_s);
  ASSERT_TRUE(WriteWholeFile(whole, "first version, rather long"));
  ASSERT_TRUE(WriteWholeFile(whole, "short"));
  // The second write is shorter than the first, so any leftover tail would show here.
  EXPECT_EQ(readFile(whole), QByteArray("short")) << "truncated, not overwritten in place";

  const QString atomic = dir_.filePath(u"c/UI.data"_s);
  ASSERT_TRUE(WriteFileAtomically(atomic, "first version, rather long"));
  ASSERT_TRUE(WriteFileAtomically(atomic, "second"));
  EXPECT_EQ(readFile(atomic), QByteArray("second"));
  EXPECT_EQ(QDir(dir_.filePath(u"c"_s)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"UI.data"_s})
      << "no temporary file is left beside the target";
}

TEST_F(TextFileTest, AtomicWriteReplacesTheFileWhole) {
  // A reader that opened the old file before the write still reads the old
  // content whole: the new content went into another file that took the
  // name. A write into the old file (truncated and rewritten in place) would
  // show the reader a short or mixed file.
  const QString path = dir_.filePath(u"UI.data"_s);
  const QByteArray before(4096, 'o');
  ASSERT_TRUE(WriteFileAtomically(path, before));
  QFile reader(path);
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(readFile(path), QByteArray("new"));
  // readAll runs only after the second write, through the handle opened before it. On POSIX
  // systems a file replaced by a rename stays readable through handles already open.
  EXPECT_EQ(reader.readAll(), before) << "the old file was written over in place";
}

TEST_F(TextFileTest, AtomicWriteFailureKeepsWhatWasThere) {
  // The target is a folder: the write must fail and leave it and its
  // contents alone, with no temporary file behind.
  const QString target = dir_.filePath(u"taken"_s);
  ASSERT_TRUE(QDir().mkpath(target + u"/inside"_s));
  EXPECT_FALSE(WriteFileAtomically(target, "data"));
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_TRUE(QFileInfo(target + u"/inside"_s).isDir());
  // The target is a folder and entries() lists only files, so an empty list means nothing else was
  // created beside it.
  EXPECT_TRUE(entries().isEmpty()) << entries().join(u", ").toStdString();
}

}  // namespace
}  // namespace qm
