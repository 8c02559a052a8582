#pragma once
// Readable failure messages for Qt strings: gtest finds these by
// argument-dependent lookup, so they live in the global namespace with QString.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
