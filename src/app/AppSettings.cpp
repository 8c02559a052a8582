/*
 * Reads and writes the settings file as one value per line, in a fixed order. Layout maps each
 * line index to a member pointer, or to an array member plus an element index. Both the load and
 * save loops walk this one table with std::visit, so the order of its entries is the file format,
 * and inserting or removing an entry shifts every later line. Loading converts each line according
 * to the member's type and then clears the two auto-play switches. Saving writes the same lines,
 * pads the file to kLineCount, and joins the lines through JoinCp936Lines.
 */
#include "app/AppSettings.h"

#include <QStringList>

#include <variant>

#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace qm {
namespace {

// One row per file line: which member it fills.
using Field = std::variant<int AppSettings::*, double AppSettings::*, QString AppSettings::*,
                           std::pair<std::array<int, 6> AppSettings::*, int>,
                           std::pair<std::array<int, 9> AppSettings::*, int>>;

// Built once on first use. Entry i describes line i of the file; the pair entries name one element
// of a fixed-size int array.
const std::array<Field, AppSettings::kReadLines>& Layout() {
  using S = AppSettings;
  static const std::array<Field, S::kReadLines> layout = {
      &S::wordAutoReading,
      &S::wordReadTimes,
      &S::wordSpeedName,
      &S::wordRate,
      &S::wordVolume,
      &S::pronunciation,
      &S::exampleAutoPlay,
      &S::exampleShowChinese,
      &S::exampleSpeedName,
      &S::exampleRate,
      &S::exampleVolume,
      std::pair{&S::unusedSwitches, 0},
      std::pair{&S::unusedSwitches, 1},
      std::pair{&S::unusedSwitches, 2},
      std::pair{&S::unusedSwitches, 3},
      std::pair{&S::unusedSwitches, 4},
      std::pair{&S::unusedSwitches, 5},
      &S::desktopSubtitlesOn,
      &S::desktopSubtitleColour,
      &S::desktopSubtitleFontSize,
      &S::demonstrateBeforeReading,
      &S::gameHints,
      std::pair{&S::testQuestionTypes, 0},
      std::pair{&S::testQuestionTypes, 1},
      std::pair{&S::testQuestionTypes, 2},
      std::pair{&S::testQuestionTypes, 3},
      std::pair{&S::testQuestionTypes, 4},
      std::pair{&S::testQuestionTypes, 5},
      std::pair{&S::testQuestionTypes, 6},
      std::pair{&S::testQuestionTypes, 7},
      std::pair{&S::testQuestionTypes, 8},
      &S::ribbonExpanded,
      &S::dictationPlays,
      &S::dictationIntervalMs,
      &S::desktopSubtitleLanguages,
      &S::onlineDictionary,
      &S::readChineseMeaning,
      &S::jumpPlay,
      &S::subtitleChoice,
      &S::subtitleLanguageOrder,
      &S::subtitleFontSize,
      &S::subtitleColourName,
      &S::lessonVolume,
      &S::wordPickTranslation,
      &S::wordPickLocal,
      &S::textMode,
  };
  return layout;
}

// This merges the lambdas into a single visitor. The typed lambdas match the plain member pointers
// exactly, so the generic one takes only the two pair alternatives.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// Returns false only when the file cannot be read, leaving settings untouched. Lines past
// kReadLines are ignored.
bool LoadSettingsFile(const QString& path, AppSettings& settings) {
  bool ok = false;
  const QStringList lines = ReadTextLines(path, &ok);
  if (!ok) return false;
  for (int i = 0; i < AppSettings::kReadLines; ++i) {
    // A file shorter than the layout is not an error; its missing lines are converted from an
    // empty string.
    const QString line = i < lines.size() ? lines[i] : QString();
    std::visit(Overloaded{
                   [&](int AppSettings::*m) { settings.*m = LeadingInt(line); },
                   [&](double AppSettings::*m) { settings.*m = LeadingDouble(line); },
                   [&](QString AppSettings::*m) { settings.*m = line; },
                   [&](auto slot) { (settings.*slot.first)[static_cast<size_t>(slot.second)] = LeadingInt(line); },
               },
               Layout()[static_cast<size_t>(i)]);
  }
  // Automatic reading never resumes by itself at start.
  settings.wordAutoReading = 0;
  // Both switches are cleared after the loop, so whatever the file held for them is overridden.
  settings.exampleAutoPlay = 0;
  return true;
}

// Lines past kReadLines are never read back by the loader; they are padded with "1" up to
// kLineCount. When kLineCount is not larger than kReadLines, no padding is added.
QByteArray SettingsFileBytes(const AppSettings& settings) {
  QStringList lines;
  for (const Field& field : Layout()) {
    // Doubles use "%f", which always gives six decimals; for example 1.5 is written as "1.500000".
    std::visit(Overloaded{
                   [&](int AppSettings::*m) { lines.append(QString::number(settings.*m)); },
                   [&](double AppSettings::*m) { lines.append(QString::asprintf("%f", settings.*m)); },
                   [&](QString AppSettings::*m) {
                     // A break inside a text would shift every later line.
                     QString text = settings.*m;
                     // Both CR and LF are removed, since the file is joined with "\r\n" and either
                     // character alone would split the line on reading.
                     text.remove(u'\r');
                     text.remove(u'\n');
                     lines.append(text);
                   },
                   [&](auto slot) {
                     lines.append(QString::number((settings.*slot.first)[static_cast<size_t>(slot.second)]));
                   },
               },
               field);
  }
  while (lines.size() < AppSettings::kLineCount) lines.append(QStringLiteral("1"));
  return JoinCp936Lines(lines, "\r\n");
}

// The file is replaced as a whole through WriteFileAtomically. The result is false when that write
// fails.
bool SaveSettingsFile(const QString& path, const AppSettings& settings) {
  return WriteFileAtomically(path, SettingsFileBytes(settings));
}

}  // namespace qm
