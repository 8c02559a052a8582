#pragma once
// The program's own timed-text format: a SQLite file (".script" or ".jar")
// with one table "tablename" of timed bilingual lines. Only read, never written.

#include <QString>

namespace qm {

class PlayScript;
class TextChannel;

// Replaces the play script with the lines of the database at path, in
// ascending start time. A file that cannot be opened gives an empty script
// and the notice "打开播放数据文件失败!"; a refused statement gives an empty
// script without notice.
void ReadScriptDatabase(const QString& path, PlayScript& script, TextChannel* channel);

}  // namespace qm
