#pragma once
// Line-oriented text files in the program's code page.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

// The subtitle reader's text file: lines delivered in a code page, with
// UTF-16 LE files (mark FF FE) recognised at open time. A line ends at a line
// feed, a carriage return and line feed, or a lone carriage return (old
// Macintosh files); the line end is not part of the line. UTF-16 lines are cut
// after 4095 characters, the rest coming back as the next line.
class CStdioFileEx {
 public:
  static constexpr int kMaxUnicodeLine = 4095;

  // Only code page 936 is held in memory; the call keeps the reader's shape.
  void SetCodePage(int codePage) { codePage_ = codePage; }
  int codePage() const { return codePage_; }

  bool Open(const QString& path);
  void Close();
  bool IsUnicode() const { return unicode_; }

  // Next line as text of the code page (a lone surrogate of a UTF-16 file,
  // which no code page holds, becomes "#").
  // False at end of file.
  bool ReadString(QString& line);

  // Next line as the bytes a code-page reader sees: the stored bytes of a
  // plain file, the CP936 conversion of a UTF-16 line.
  bool ReadBytes(QByteArray& line);

 private:
  bool nextUnicodeLine(QString& line);
  bool nextByteLine(QByteArray& line);

  int codePage_ = 936;
  QByteArray data_;
  qsizetype pos_ = 0;
  bool open_ = false;
  bool unicode_ = false;
};

// Splits bytes into lines by the same line-end rule (LF, CRLF, lone CR).
QList<QByteArray> SplitByteLines(const QByteArray& data);

// Reads a plain text file of the program's code page into lines. A missing
// file gives an empty list and *ok false.
QStringList ReadTextLines(const QString& path, bool* ok = nullptr);

// The first line of a text file, or an empty text.
QString ReadFirstLine(const QString& path);

// Lines joined in the code page, each followed by eol.
QByteArray JoinCp936Lines(const QStringList& lines, QByteArrayView eol = "\r\n");

// Writes (creating or truncating) a file; the folder is created when missing.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// Writes through a temporary file and a rename, so a failed write never
// leaves a half-written file behind.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace qm
