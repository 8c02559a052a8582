#pragma once
// A small program folder in a temporary directory, with the folder tree and
// the common-character list a real build writes.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "app/AppPaths.h"
#include "platform/TextChannel.h"
#include "script/CommonHanZiList.h"
#include "script/ScriptEnvironment.h"

namespace qm::test {

class TestProgramFolder {
 public:
  TestProgramFolder();

  QString path() const { return dir_.path() + u'/'; }
  QString file(const QString& relative) const { return path() + relative; }
  const AppPaths& paths() const { return paths_; }
  const CommonHanZiList& commonHanZi() const { return commonHanZi_; }
  TextChannel& channel() { return channel_; }
  const ScriptEnvironment& env() const { return env_; }

  // Writes bytes to a file under the folder (folders made as needed) and
  // returns its full path.
  QString write(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
  AppPaths paths_;
  CommonHanZiList commonHanZi_;
  TextChannel channel_;
  ScriptEnvironment env_;
};

// Encodings of a text for fixtures.
QByteArray Cp936(const QString& text);
QByteArray Utf8(const QString& text);
QByteArray Utf16LeWithBom(const QString& text);

// The bytes of a file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

}  // namespace qm::test
