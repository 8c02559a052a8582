#pragma once
// Finding the subtitle that belongs to a medium, and telling the language
// layout of a subtitle file.

#include <QString>
#include <QStringList>

namespace qm {

struct ScriptEnvironment;

// Layout tags. "Unkown" is spelled as the program has always written it.
inline constexpr auto kLayoutEngChn = u"engchn";
inline constexpr auto kLayoutEng = u"eng";
inline constexpr auto kLayoutChn = u"chn";
inline constexpr auto kLayoutUnknown = u"Unkown";

QString DetectSubtitleLayout(const QString& path, const ScriptEnvironment& env);

// Candidate copies of the last search, with their layout tags.
struct SubtitleCandidates {
  QStringList paths;
  QStringList layouts;
};

// The key a medium and its subtitles share: the file name without folder and
// extension, lower-cased, without spaces and "-480p".
QString MediaKey(const QString& path);

// Copies every subtitle file of the medium's folder whose key contains the
// medium's key into the temporary folder, drops Chinese-only ones and returns
// the copy of the preferred one, or an empty text. A copy that is not text is
// chosen only when no other is left.
QString FindSubtitleForMedia(const QString& mediaPath, const ScriptEnvironment& env,
                             SubtitleCandidates* candidates = nullptr);

}  // namespace qm
