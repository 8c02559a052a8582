/*
 * Reads and writes text files in the code page. CStdioFileEx loads the whole file at Open and
 * hands out one line per call. It decodes bytes as GB18030, or, after a UTF-16 little-endian mark,
 * reads 16-bit units and passes them through the code page. The free functions split bytes into
 * lines, read a file's lines or first line, join lines for writing, and write in place or through
 * QSaveFile.
 */
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/TextCodec.h"

namespace qm {

bool CStdioFileEx::Open(const QString& path) {
  Close();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  data_ = file.readAll();
  unicode_ = HasUtf16LeBom(data_);
  // pos_ is a byte offset; for UTF-16 it starts past the mark and stays even.
  pos_ = unicode_ ? 2 : 0;
  open_ = true;
  return true;
}

void CStdioFileEx::Close() {
  data_.clear();
  pos_ = 0;
  open_ = false;
  unicode_ = false;
}

bool CStdioFileEx::ReadString(QString& line) {
  if (!open_) return false;
  if (unicode_) {
    QString raw;
    if (!nextUnicodeLine(raw)) return false;
    // The round trip makes a lone surrogate read as "#".
    line = Cp936RoundTrip(raw);
    return true;
  }
  QByteArray bytes;
  if (!nextByteLine(bytes)) return false;
  line = Cp936Decode(bytes);
  return true;
}

bool CStdioFileEx::ReadBytes(QByteArray& line) {
  if (!open_) return false;
  if (unicode_) {
    QString raw;
    if (!nextUnicodeLine(raw)) return false;
    line = Cp936Encode(raw);
    return true;
  }
  return nextByteLine(line);
}

bool CStdioFileEx::nextByteLine(QByteArray& line) {
  const qsizetype size = data_.size();
  if (pos_ >= size) return false;
  const char* d = data_.constData();
  qsizetype end = pos_;
  while (end < size && d[end] != '\n' && d[end] != '\r') ++end;
  line = data_.mid(pos_, end - pos_);
  // A last line without a terminator is still returned; a file ending in a break yields no empty
  // line after it.
  if (end < size) {
    if (d[end] == '\r' && end + 1 < size && d[end + 1] == '\n') ++end;
    ++end;
  }
  pos_ = end;
  return true;
}

bool CStdioFileEx::nextUnicodeLine(QString& line) {
  // An odd trailing byte is ignored.
  const qsizetype units = data_.size() / 2;
  qsizetype unit = pos_ / 2;
  if (unit >= units) return false;
  auto at = [this](qsizetype i) {
    const auto lo = static_cast<unsigned char>(data_[2 * i]);
    const auto hi = static_cast<unsigned char>(data_[2 * i + 1]);
    return static_cast<char16_t>(lo | (hi << 8));
  };
  line.clear();
  qsizetype i = unit;
  // A line longer than kMaxUnicodeLine units is cut there, and the rest comes back as the next
  // line.
  while (i < units && line.size() < kMaxUnicodeLine) {
    const char16_t c = at(i);
    if (c == u'\n') {
      ++i;
      break;
    }
    if (c == u'\r') {
      ++i;
      if (i < units && at(i) == u'\n') ++i;
      break;
    }
    line.append(QChar(c));
    ++i;
  }
  pos_ = i * 2;
  return true;
}

QList<QByteArray> SplitByteLines(const QByteArray& data) {
  QList<QByteArray> lines;
  const qsizetype size = data.size();
  const char* d = data.constData();
  qsizetype pos = 0;
  while (pos < size) {
    qsizetype end = pos;
    while (end < size && d[end] != '\n' && d[end] != '\r') ++end;
    lines.append(data.mid(pos, end - pos));
    if (end < size) {
      if (d[end] == '\r' && end + 1 < size && d[end + 1] == '\n') ++end;
      ++end;
    }
    pos = end;
  }
  return lines;
}

QStringList ReadTextLines(const QString& path, bool* ok) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return {};
  }
  if (ok) *ok = true;
  QStringList lines;
  for (const QByteArray& bytes : SplitByteLines(file.readAll())) lines.append(Cp936Decode(bytes));
  return lines;
}

QString ReadFirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // Only the first 64 KiB are read, so a longer first line comes back cut.
  const QByteArray head = file.read(64 * 1024);
  const QList<QByteArray> lines = SplitByteLines(head);
  return lines.isEmpty() ? QString() : Cp936Decode(lines.first());
}

QByteArray JoinCp936Lines(const QStringList& lines, QByteArrayView eol) {
  QByteArray out;
  for (const QString& line : lines) {
    out.append(Cp936Encode(line));
    out.append(eol);
  }
  return out;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // On a short write, cancelWriting discards the temporary file and the file at path keeps its old
  // contents.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace qm
