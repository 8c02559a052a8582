#pragma once
// Stores and words for the benchmarks: made-up words that are distinct for
// every number, and stores filled with bound values as the data builder
// fills them.

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdio>

#include "platform/DataStore.h"

namespace qm::bench {

// A pronounceable made-up word, distinct for every n.
inline QString MadeUpWord(int n) {
  static const char* syllables[] = {"ba", "ke", "li", "mo", "nu", "ra", "se", "ti", "vo", "zu", "pla", "str",
                                    "en", "ion", "ing", "er", "an", "ow", "ick", "ump"};
  QString word;
  do {
    word += QLatin1String(syllables[n % 20]);
    n /= 20;
  } while (n > 0);
  return word;
}

// Runs a statement; says why on failure.
inline bool Exec(DataStore& store, const QString& sql) {
  if (store.execute(sql)) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(store.lastError()));
  return false;
}

// A store of `rows` rows made by `row(i)` in one transaction.
template <typename MakeRow>
bool WriteStore(const QString& path, const QString& create, const QString& insert, int rows, MakeRow row) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  DataStore store;
  if (!store.open(path, StoreOpen::ReadWriteCreate) || !Exec(store, create) || !Exec(store, QStringLiteral("begin;")))
    return false;
  Statement statement = store.prepare(insert);
  for (int i = 0; i < rows; ++i) {
    statement.reset();
    const QList<QVariant> values = row(i);
    for (int c = 0; c < values.size(); ++c) statement.bind(c + 1, values[c]);
    statement.step();
    if (statement.failed()) return false;
  }
  return Exec(store, QStringLiteral("commit;"));
}

}  // namespace qm::bench
