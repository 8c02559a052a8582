/*
 * Builds a program folder in a temporary directory with the same data-build steps a real build
 * uses, then derives its paths and a script environment. The environment holds pointers to this
 * object's own list and channel, so it stays valid only while this object lives.
 */
#include "TestProgramFolder.h"

#include <QFile>

#include "CommonHanZiStep.h"
#include "ProgramFolderStep.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm::test {

TestProgramFolder::TestProgramFolder() {
  databuild::CreateProgramFolders(dir_.path());
  databuild::WriteCommonHanZi(dir_.path());
  paths_ = AppPaths::Build(dir_.path(), dir_.path() + QStringLiteral("/QMOutputFiles"));
  // The list can only be read after WriteCommonHanZi has written the file that paths_ names.
  commonHanZi_ = CommonHanZiList(ReadTextLines(paths_.commonHanZiList));
  env_.convertedScriptPath = paths_.convertedScript;
  env_.tempFolder = paths_.tempFolder;
  env_.commonHanZi = &commonHanZi_;
  env_.channel = &channel_;
}

QString TestProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
  const QString full = file(relative);
  WriteWholeFile(full, bytes);
  return full;
}

QByteArray Cp936(const QString& text) { return Cp936Encode(text); }

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Utf16LeWithBom(const QString& text) {
  // After the FF FE mark, each UTF-16 unit goes low byte first, and surrogate pairs come out as
  // two units.
  QByteArray out("\xFF\xFE", 2);
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xFF));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
  return out;
}

}  // namespace qm::test
