#pragma once
// Substring search and replacement for the many short patterns of the
// subtitle rules. Lines are short, so a plain scan for the pattern's first
// character, comparing the rest only there, beats a general substring search
// with its set-up cost.

#include <QString>
#include <QStringView>

namespace qm {

inline qsizetype IndexOf(QStringView text, QStringView pattern, qsizetype from = 0) {
  if (pattern.isEmpty()) return from <= text.size() ? from : -1;
  const char16_t* t = text.utf16();
  const char16_t* p = pattern.utf16();
  const char16_t first = p[0];
  const qsizetype rest = pattern.size() - 1;
  const qsizetype last = text.size() - pattern.size();
  for (qsizetype i = from < 0 ? 0 : from; i <= last; ++i) {
    if (t[i] != first) continue;
    qsizetype k = 0;
    while (k < rest && t[i + 1 + k] == p[1 + k]) ++k;
    if (k == rest) return i;
  }
  return -1;
}

inline bool Contains(QStringView text, QStringView pattern) { return IndexOf(text, pattern) >= 0; }

// Replaces every occurrence of from by to, left to right, as QString::replace does.
inline QString& ReplaceAll(QString& text, QStringView from, QStringView to) {
  qsizetype at = IndexOf(text, from);
  if (at < 0) return text;
  QString out;
  out.reserve(text.size() + (to.size() > from.size() ? 16 : 0));
  qsizetype copied = 0;
  while (at >= 0) {
    out.append(QStringView(text).mid(copied, at - copied));
    out.append(to);
    copied = at + from.size();
    at = IndexOf(text, from, copied);
  }
  out.append(QStringView(text).mid(copied));
  text = std::move(out);
  return text;
}

inline QString& RemoveAll(QString& text, QStringView pattern) { return ReplaceAll(text, pattern, QStringView()); }

}  // namespace qm
