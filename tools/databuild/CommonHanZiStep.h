#pragma once
// The data builder's step for the common Chinese characters.

#include <QString>
#include <QStringList>

namespace qm::databuild {

// The GB2312 level-1 characters (rows 16 to 55, 3755 characters) in code order.
QStringList Gb2312LevelOneCharacters();

// Writes AppData/Common/CommonHanZi.data under programFolder: one character
// per line, code page 936, CRLF.
bool WriteCommonHanZi(const QString& programFolder);

}  // namespace qm::databuild
