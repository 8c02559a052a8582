#pragma once
// Loading the play script from the file its currentScriptPath names.

namespace qm {

class PlayScript;
struct ScriptEnvironment;

// Normalises a text subtitle, runs the reader of the file's extension
// (".script"/".jar", ".srt", ".ass"/".ssa"/".mysub", ".lrc"), then sets the
// no-Chinese flag and rebuilds the trimmed sentences. Any other extension
// leaves the previous lines in place.
void LoadPlayScript(PlayScript& script, const ScriptEnvironment& env);

}  // namespace qm
