#pragma once
// What a running recogniser has printed, and the three things the program
// reads from it: the hypothesis line of the vocabulary listener, its first
// entry, and the phonemes of the pronunciation listener.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>

namespace qm {

// The text a recogniser printed since it was last cleared. The process side
// appends as the bytes arrive; the poll tests, copies and clears it under the
// same lock, so no line is lost or read half-written.
class RecognizerOutput {
 public:
  void append(const QByteArray& bytes);
  void set(const QString& text);
  void clear();
  QString text() const;
  bool contains(const QString& marker) const;
  // The whole text, cleared in the same step.
  QString take();

 private:
  mutable std::mutex mutex_;
  QByteArray bytes_;
};

// The hypothesis marker of every vocabulary entry, and the log marks the
// poll reads.
inline constexpr char kVocabularyMarker[] = "xxxxx";
inline constexpr char kNothingRecognizedMarker[] = "bestpath 0.00 CPU";
inline constexpr char kErrorMarker[] = "ERROR:";

// The last trimmed line that holds the marker and no "ERROR:"; empty when
// none does. A copy of the text goes to copyFile when one is named (a record
// of the last attempt for anyone looking into a misheard word).
QString ParseRecognizerOutput(const QString& output, const QString& copyFile = {});

// The normalised form of the first vocabulary entry of a hypothesis line:
// "xxxxxicecream xxxxxapple" → "icecream".
QString TakeFirstHypothesisWord(const QString& hypothesisLine);

// The phonemes of the last line that begins with "sil", without the "sil"s:
// "sil hh ah l ow sil" → hh, ah, l, ow.
QStringList ParsePhonemeOutput(const QString& output, const QString& copyFile = {});

}  // namespace qm
