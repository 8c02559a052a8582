/*
 * Sorts library files into kinds by extension and tests paths for subtitle extensions. GetFileKind
 * looks only at the name after the last "/", while HasExtension looks at the last "." of the whole
 * path.
 */
#include "script/FileKinds.h"

namespace qm {
namespace {

bool InList(QStringView ext, std::initializer_list<const char16_t*> list) {
  for (const char16_t* e : list)
    if (ext == QStringView(e)) return true;
  return false;
}

}  // namespace

int GetFileKind(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  // A name with no dot, or with only a leading one as in ".mp3", is Other. "Lesson.One.MP4" gives
  // ".mp4", which is video.
  if (dot <= 0) return kFileKindOther;
  const QString ext = name.mid(dot).toLower();
  if (InList(ext, {u".avi", u".mkv", u".rm", u".rmvb", u".mp4", u".mov", u".flv", u".mpg", u".mpe", u".3gp",
                   u".wma", u".wmv", u".asf", u".m4v", u".f4v", u".ts", u".m2ts", u".dat", u".vob", u".media"}))
    return kFileKindVideo;
  if (InList(ext, {u".mp3", u".wav", u".ogg", u".ape", u".acc", u".m4a", u".flac"})) return kFileKindAudio;
  if (InList(ext, {u".script", u".jar", u".srt", u".ass", u".ssa", u".lrc", u".mysub"})) return kFileKindSubtitle;
  if (ext == u".swf") return kFileKindFlash;
  if (ext == u".exe") return kFileKindProgram;
  return kFileKindOther;
}

bool IsSubtitleExtension(const QString& path) {
  // Unlike GetFileKind, a name that is only ".srt" matches here.
  for (const char16_t* ext : {u".srt", u".ass", u".ssa", u".lrc", u".script", u".jar", u".mysub"})
    if (HasExtension(path, QStringView(ext))) return true;
  return false;
}

bool HasExtension(const QString& path, QStringView extension) {
  const qsizetype dot = path.lastIndexOf(u'.');
  const QString tail = dot < 0 ? path : path.mid(dot);
  return tail.toLower() == extension;
}

}  // namespace qm
