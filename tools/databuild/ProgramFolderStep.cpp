/*
 * Makes the fixed folder tree under one root, trying every folder even after one fails and
 * reporting whether all were made.
 */
#include "ProgramFolderStep.h"

#include <QDir>

namespace qm::databuild {

bool CreateProgramFolders(const QString& programFolder) {
  static const char16_t* const kFolders[] = {
      u"AppData/Common/png",        u"AppData/UserData",          u"AppData/Temp/png",
      u"AppData/Temp/Script",       u"AppData/Temp/Audio",        u"AppData/Temp/MP3",
      u"AppData/Tools",             u"AppData/Media/Pron",        u"AppData/Media/Sentence",
      u"AppData/Resource/Test/png", u"AppData/Resource/Game/png", u"我的资料库",
      u"用户课件",
  };
  QDir root(programFolder);
  bool ok = true;
  // The mkpath call comes before "&& ok" so that one failure does not skip the folders after it.
  for (const char16_t* folder : kFolders) ok = root.mkpath(QString::fromUtf16(folder)) && ok;
  return ok;
}

}  // namespace qm::databuild
