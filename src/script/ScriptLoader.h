#pragma once
// Loading the play script from the file its currentScriptPath names.

namespace qm {

class PlayScript;
struct ScriptEnvironment;

// What a load found, so that the part acting for the pupil can say why a
// lesson has no lines.
enum class ScriptLoad {
  Loaded,      // the file gave lines
  NoLines,     // a readable file whose lines were all left out (Chinese only, credits)
  Unreadable,  // a subtitle file that is not text, or text without one timing of its format
  Missing,     // the subtitle file is gone: the script is empty
  Kept,        // not a script file: the previous lines stay
};

// The notice for an unreadable subtitle file.
inline constexpr auto kUnreadableSubtitleNotice = u"字幕文件已损坏，无法读取。";

// Normalises a text subtitle, runs the reader of the file's extension
// (".script"/".jar", ".srt", ".ass"/".ssa"/".mysub", ".lrc"), then sets the
// no-Chinese flag and rebuilds the trimmed sentences. Any other extension
// leaves the previous lines in place. A subtitle file that is not text gives
// an empty script, never lines of garbage. Databases tell the pupil of their
// own failures; they are never Unreadable here.
ScriptLoad LoadPlayScript(PlayScript& script, const ScriptEnvironment& env);

}  // namespace qm
