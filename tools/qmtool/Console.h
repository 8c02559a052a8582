#pragma once
// qmtool's standard output and error, in UTF-8 whatever the locale.

#include <QTextStream>

namespace qm::tool {

inline QTextStream& Out() {
  static QTextStream out(stdout);
  out.setEncoding(QStringConverter::Utf8);
  return out;
}

inline QTextStream& Err() {
  static QTextStream err(stderr);
  err.setEncoding(QStringConverter::Utf8);
  return err;
}

}  // namespace qm::tool
