#pragma once
// Small string operations the Qt version we build against lacks.

#include <QString>
#include <QStringView>

namespace qm {

// Replaces every occurrence of from by to (Qt 6.4 has no QStringView overload).
inline QString& ReplaceAll(QString& text, QStringView from, QStringView to) {
  return text.replace(from.data(), from.size(), to.data(), to.size());
}

}  // namespace qm
