#pragma once
// Pure text rules shared by the subtitle readers, the layout detection and
// the subtitle writers.

#include <QString>
#include <QStringView>

namespace qm {

class CommonHanZiList;

// Foreign (English) text: not empty once line feeds, tabs and outer white
// space are gone, and free of every common Chinese character.
bool IsForeignText(QStringView text, const CommonHanZiList& commonHanZi);

// The language test of a subtitle text line: IsForeignText of the line
// without its override tags, so that a font name such as {\fn微软雅黑} in
// front of an English line does not make it Chinese.
bool IsForeignSubtitleLine(QStringView line, const CommonHanZiList& commonHanZi);

// Fansub credits, adverts, web addresses, sound notes in brackets and drawing
// commands: lines a pupil should not study.
bool IsCreditLine(QStringView text);

// Trims and blanks out dashes, italics tags, margin leftovers and breaks.
QString CleanChineseText(QStringView text);

// CleanChineseText, then full-width punctuation to ASCII.
QString CleanForeignText(QStringView text);

// Removes override tag groups "{...}". Always ends: each round removes at
// least one group, and a "}" before the first "{" is passed over.
QString StripBraceTags(QStringView text);

// Repairs the common deviations of ASS/SSA event lines so that the times
// stand at their fixed positions and the text follows the first "0,,".
QString NormaliseDialogueLine(QStringView line);

}  // namespace qm
