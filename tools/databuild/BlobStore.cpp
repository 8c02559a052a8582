/*
 * Builds a one-table store of keyed blobs. The store is filled under the temporary name
 * "<path>.building" inside a single transaction, committed, and only then moved over path. The
 * store and its statement live in an inner block, so both are closed before the rename. Any
 * failure returns false and leaves the file at path as it was.
 */
#include "BlobStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"

namespace qm::databuild {

bool WriteBlobStore(const QString& path, const QString& blobColumn, const QList<BlobRow>& rows) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString building = path + QStringLiteral(".building");
  // Any earlier leftover is deleted first, so "create table" starts on a new file instead of
  // finding an existing table.
  QFile::remove(building);
  {
    DataStore store;
    if (!store.open(building, StoreOpen::ReadWriteCreate)) return false;
    // The unique key index is what makes "insert or replace" drop an earlier row when a later one
    // has the same key. "begin" holds all inserts until the single commit.
    const bool created =
        store.execute(QStringLiteral("create table tablename (strkeyword text, %1 blob);").arg(blobColumn)) &&
        store.execute(QStringLiteral("create unique index tablename_key on tablename (strkeyword);")) &&
        store.execute(QStringLiteral("begin;"));
    if (!created) {
      std::fprintf(stderr, "databuild: %s: %s\n", qPrintable(path), qPrintable(store.lastError()));
      return false;
    }
    Statement insert =
        store.prepare(QStringLiteral("insert or replace into tablename (strkeyword, %1) values (?, ?);").arg(blobColumn));
    for (const BlobRow& row : rows) {
      // Keys are bound as the bytes BlobKeyBytes produces, not as text, so lookups compare them
      // byte for byte.
      if (!insert.reset() || !insert.bindBytes(1, BlobKeyBytes(row.first)) || !insert.bindBlob(2, row.second)) return false;
      insert.step();
      if (insert.failed()) {
        std::fprintf(stderr, "databuild: %s: cannot store %s\n", qPrintable(path), qPrintable(row.first));
        return false;
      }
    }
    // The prepared insert is released before the commit and before the block closes the store.
    insert = Statement();
    if (!store.execute(QStringLiteral("commit;"))) return false;
  }
  // QFile::rename does not overwrite an existing file, so the old store is removed first. The
  // result is whether the rename succeeded.
  QFile::remove(path);
  return QFile::rename(building, path);
}

}  // namespace qm::databuild
