#pragma once
// The table rules of sentence playback, as pure functions: the speed and
// pause boxes, the plays box, the lesson text of each text mode, the desktop
// subtitle text, the highlight search and the passage search of paragraph
// repetition.

#include <QString>
#include <QStringList>

#include "player/LessonTextView.h"

namespace qm {

class CommonHanZiList;
class PlayScript;

// Rate of an entry of the speed box ("快速3" 1.5 … "慢速5" 0.5); any other
// text gives 1.0.
float RateOfSpeedItem(const QString& item);

// Pause mode 1 to 9 of an entry of the pause box; any other text gives 1.
int PauseModeOfItem(const QString& item);

// Pause after a line lasting lineMs (its stored end less its stored start).
// Mode 1 and unknown modes make no pause (0).
int PauseLengthFor(int pauseMode, int lineMs);

// Plays per sentence of an entry of the plays box ("3次" gives 3). A text
// without a number, or a number below 1, gives 1.
int PlaysOfItem(const QString& item);

// Text modes: 1 bilingual, 2 English, 3 Chinese. Any other stored value is
// shown as bilingual.
int EffectiveTextMode(int textMode);

// The lesson text: per line, English and Chinese (mode 1), English (mode 2)
// or Chinese (mode 3), each followed by "\n".
QString LessonText(const PlayScript& script, int textMode);

// The desktop subtitle text of a line for the languages setting "EngChn",
// "Eng" or "Chn"; any other setting is shown as "EngChn".
QString DesktopSubtitleText(const QString& english, const QString& chinese, const QString& languages);

// The Chinese text as the voice gets it: every space, half- or full-width,
// becomes "。" so that the voice pauses there.
QString SpokenChineseText(const QString& chinese);

// The range of text line `index` (0-based, without its line break); empty
// when the text has no such line.
TextRange TextLineRange(const QString& text, int index);

// Where the highlight goes next: the first occurrence of needle at or after
// the end of the previous highlight, else the first from the start of the
// text. Empty when needle is empty or nowhere in the text.
TextRange FindHighlight(const QString& text, const QString& needle, TextRange previous);

// The trimmed lines of a selection that count as English, in order.
QStringList EnglishLinesOf(const QString& selection, const CommonHanZiList& commonHanZi);

// The caption of a subtitle track the player lists (its name, and its
// place among the listed tracks from 1) in the player menu: the library's
// "Disable" is "关闭", an unnamed track or "Track N" is "字幕 N" (what
// follows the number, e.g. " - [English]", is kept); other names stay.
QString MediaSubtitleCaption(const QString& name, int number);

// First line j whose English text contains lines[0] while each following
// script line j + k contains lines[k]; -1 when none (or lines is empty).
int FindPassageStart(const PlayScript& script, const QStringList& lines);

}  // namespace qm
