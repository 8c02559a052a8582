#pragma once
// Tiny stores built the way the program's data is laid out: one table
// `tablename` (the local dictionary's is `oxford7`) keyed by `strkeyword`,
// text in code page 936 with apostrophes stored as "*" (or "#" in sentence
// texts), recordings and pictures as blobs keyed by UTF-8 text.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/DataStore.h"
#include "platform/TextCodec.h"

namespace qm::test {

// One cell of a fixture row.
struct Cell {
  enum Kind { Text, Utf8Text, Blob, Number };
  Kind kind = Text;
  QString text;
  QByteArray bytes;
  qint64 number = 0;

  Cell(const QString& t) : kind(Text), text(t) {}            // NOLINT: rows read as plain lists
  Cell(const char16_t* t) : kind(Text), text(QString::fromUtf16(t)) {}  // NOLINT
  static Cell Utf8(const QString& t) {
    Cell c(t);
    c.kind = Utf8Text;
    return c;
  }
  static Cell Bytes(const QByteArray& b) {
    Cell c(QString{});
    c.kind = Blob;
    c.bytes = b;
    return c;
  }
  static Cell Int(qint64 n) {
    Cell c(QString{});
    c.kind = Number;
    c.number = n;
    return c;
  }
};
using Row = QList<Cell>;

// Creates the store (and its folder) with one create statement and the rows.
inline void MakeStore(const QString& path, const QString& createSql, const QList<Row>& rows,
                      const QString& table = QStringLiteral("tablename")) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  DataStore store;
  ASSERT_TRUE(store.open(path, StoreOpen::ReadWriteCreate)) << path.toStdString();
  ASSERT_TRUE(store.execute(createSql)) << store.lastError().toStdString();
  ASSERT_TRUE(store.execute(QStringLiteral("begin;")));
  for (const Row& row : rows) {
    QString marks;
    for (qsizetype i = 0; i < row.size(); ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    Statement insert = store.prepare(QStringLiteral("insert into %1 values(%2);").arg(table, marks));
    ASSERT_TRUE(insert.isValid()) << store.lastError().toStdString();
    for (qsizetype i = 0; i < row.size(); ++i) {
      const Cell& cell = row[i];
      const int index = static_cast<int>(i) + 1;
      switch (cell.kind) {
        case Cell::Text: ASSERT_TRUE(insert.bindBytes(index, Cp936Encode(cell.text))); break;
        case Cell::Utf8Text: ASSERT_TRUE(insert.bindBytes(index, cell.text.toUtf8())); break;
        case Cell::Blob: ASSERT_TRUE(insert.bindBlob(index, cell.bytes)); break;
        case Cell::Number: ASSERT_TRUE(insert.bindInt(index, cell.number)); break;
      }
    }
    insert.step();
    ASSERT_FALSE(insert.failed()) << store.lastError().toStdString();
  }
  ASSERT_TRUE(store.execute(QStringLiteral("commit;")));
}

// The schemas of the stores (the names of columns that the program reads by
// position are our own).
inline const QString kWordTable =
    QStringLiteral("create table tablename(strkeyword varchar(100), strmeaning varchar(2000));");
inline const QString kPronTable =
    QStringLiteral("create table tablename(strkeyword varchar(100), strus varchar(100), struk varchar(100));");
inline const QString kWordInfoTable = QStringLiteral(
    "create table tablename(strkeyword varchar(100), strmeaning varchar(200), strus varchar(100), "
    "struk varchar(100), strwordrelation varchar(2000));");
inline const QString kTranslateTable =
    QStringLiteral("create table tablename(strkeyword varchar(300), strchnsen varchar(300));");
inline const QString kDialogTable =
    QStringLiteral("create table tablename(strkeyword varchar(300), strnextsen varchar(300));");
inline const QString kDictTable = QStringLiteral("create table oxford7(keyword varchar(100), detailtxt text);");
inline const QString kBlobTable = QStringLiteral("create table tablename(strkeyword varchar(100), bdata blob);");
inline const QString kSentenceTable = QStringLiteral(
    "create table tablename(strkeyword varchar(300), strsentence varchar(300), strchinese varchar(300), "
    "mp3data blob);");

// Another connection (another instance of the program, qmtool) holding a
// store: on its own thread it runs `lockStatement` ("begin immediate;" takes
// the write lock, "begin exclusive;" shuts out readers too) and rolls back
// after `releaseAfterMs`, or, when that is negative, only once the holder is
// released or destroyed.
class StoreLockHolder {
 public:
  StoreLockHolder(const QString& path, const QString& lockStatement, int releaseAfterMs = -1) {
    std::promise<bool> locked;
    std::future<bool> lockTaken = locked.get_future();
    thread_ = std::thread([this, path, lockStatement, releaseAfterMs, locked = std::move(locked)]() mutable {
      DataStore store;
      const bool ok = store.open(path, StoreOpen::ReadWrite) && store.execute(lockStatement);
      locked.set_value(ok);
      std::unique_lock<std::mutex> lock(mutex_);
      const auto released = [this] { return release_; };
      if (releaseAfterMs < 0)
        wake_.wait(lock, released);
      else
        wake_.wait_for(lock, std::chrono::milliseconds(releaseAfterMs), released);
      if (ok) store.execute(QStringLiteral("rollback;"));
    });
    locked_ = lockTaken.get();
  }
  ~StoreLockHolder() { release(); }
  StoreLockHolder(const StoreLockHolder&) = delete;
  StoreLockHolder& operator=(const StoreLockHolder&) = delete;

  bool locked() const { return locked_; }
  // Releases the store now, if it is still held, and waits for the thread.
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // Waits until the holder has released the store by itself.
  void waitUntilReleased() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool release_ = false;
  bool locked_ = false;
  std::thread thread_;
};

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace qm::test
