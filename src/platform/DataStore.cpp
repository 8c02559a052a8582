/*
 * Wraps SQLite connections and prepared statements so that their destructors release them and they
 * can change owners without being finalized twice. DataStore opens a file, checks that it is a
 * database and hands out Statement objects from prepare. execute and queryTable prepare a
 * statement, bind parameters from 1 and step to the end in one call. Text crosses the boundary as
 * CP936 bytes through bindText and columnText, while blobs and integers pass unchanged. After a
 * failure the connection's message is kept in lastError_, which must be read before the store is
 * closed.
 */
#include "platform/DataStore.h"

#include <sqlite3.h>

#include <utility>

#include "platform/TextCodec.h"

namespace qm {

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

// The moved-from statement keeps a null handle, so its destructor finalizes nothing and only this
// object owns the compiled statement.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), failed_(other.failed_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The handle held before the move is finalized first; overwriting it without that would leak
    // it.
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

bool Statement::bindBytes(int index, const QByteArray& bytes) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray may go away before step runs;
  // a statement without a handle refuses every bind.
  return stmt_ && sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindText(int index, const QString& text) { return bindBytes(index, Cp936Encode(text)); }

bool Statement::bindBlob(int index, const QByteArray& blob) {
  return stmt_ && sqlite3_bind_blob(stmt_, index, blob.constData(), static_cast<int>(blob.size()),
                                    SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindInt(int index, qint64 value) {
  return stmt_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool Statement::bindNull(int index) { return stmt_ && sqlite3_bind_null(stmt_, index) == SQLITE_OK; }

bool Statement::bind(int index, const QVariant& value) {
  // An invalid or null variant becomes SQL NULL whatever type it names.
  if (!value.isValid() || value.isNull()) return bindNull(index);
  switch (value.typeId()) {
    case QMetaType::QString:
      return bindText(index, value.toString());
    case QMetaType::QByteArray:
      return bindBlob(index, value.toByteArray());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
      return bindInt(index, value.toLongLong());
    // Any other type, such as a double, is stored as its string form, encoded as CP936 text.
    default:
      return bindText(index, value.toString());
  }
}

bool Statement::step() {
  if (!stmt_) {
    failed_ = true;
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // Only results other than SQLITE_DONE count as failures, so reaching the end of the rows leaves
  // failed_ false.
  failed_ = rc != SQLITE_DONE;
  return false;
}

bool Statement::reset() {
  // failed_ is cleared first; sqlite3_reset returns the error of a failed last step, so a false
  // result here can repeat that earlier error.
  failed_ = false;
  return stmt_ && sqlite3_reset(stmt_) == SQLITE_OK;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

bool Statement::isNull(int column) const {
  return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QByteArray Statement::columnBytes(int column) const {
  if (!stmt_) return QByteArray();
  // The text is fetched before sqlite3_column_bytes so the length counts the text form; a NULL
  // cell gives a null pointer and so a null QByteArray, the convention TextTable relies on.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column));
}

QString Statement::columnText(int column) const { return Cp936Decode(columnBytes(column)); }

QByteArray Statement::columnBlob(int column) const {
  if (!stmt_) return QByteArray();
  const void* blob = sqlite3_column_blob(stmt_, column);
  // SQLite returns a null pointer for a zero-length blob just as for NULL, so both come back as a
  // null QByteArray.
  if (!blob) return QByteArray();
  return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt_, column));
}

qint64 Statement::columnInt(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

DataStore::~DataStore() { close(); }

DataStore::DataStore(DataStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), lastError_(std::move(other.lastError_)) {}

DataStore& DataStore::operator=(DataStore&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    lastError_ = std::move(other.lastError_);
  }
  return *this;
}

bool DataStore::open(const QString& path, StoreOpen mode) {
  close();
  int flags = SQLITE_OPEN_READWRITE;
  if (mode == StoreOpen::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
  if (mode == StoreOpen::ReadOnly) flags = SQLITE_OPEN_READONLY;
  const QByteArray name = path.toUtf8();
  // sqlite3_open_v2 can hand back a handle even when it fails; noteError reads that handle's
  // message before close releases it.
  if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
    noteError();
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, kStoreBusyTimeoutMs);
  // SQLite opens any file lazily; reading the schema tells a database from
  // some other file now, where the caller can still report a failed open.
  if (sqlite3_exec(db_, "select count(*) from sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    noteError();
    close();
    return false;
  }
  return true;
}

void DataStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool DataStore::execute(const QString& sql) {
  if (!db_) return false;
  char* message = nullptr;
  // sqlite3_exec runs every statement in the text in turn and stops at the first error, whose
  // message it allocates.
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    lastError_ = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
    // The message belongs to SQLite and is freed with sqlite3_free, which accepts a null pointer.
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool DataStore::execute(const QString& sql, const QList<QVariant>& params) {
  Statement statement = prepare(sql);
  if (!statement.isValid()) return false;
  for (int i = 0; i < params.size(); ++i)
    if (!statement.bind(i + 1, params[i])) return false;
  // Rows are stepped through and dropped until SQLITE_DONE or an error.
  while (statement.step()) {
  }
  if (statement.failed()) noteError();
  return !statement.failed();
}

std::optional<TextTable> DataStore::queryTable(const QString& sql, const QList<QVariant>& params) {
  Statement statement = prepare(sql);
  if (!statement.isValid()) return std::nullopt;
  for (int i = 0; i < params.size(); ++i)
    if (!statement.bind(i + 1, params[i])) return std::nullopt;
  TextTable table;
  // The column count is taken before any step, so a query with no rows still reports its width.
  table.columnCount = statement.columnCount();
  while (statement.step()) {
    QList<QByteArray> row;
    row.reserve(table.columnCount);
    for (int c = 0; c < table.columnCount; ++c) row.append(statement.columnBytes(c));
    table.rows.append(std::move(row));
  }
  if (statement.failed()) {
    noteError();
    return std::nullopt;
  }
  return table;
}

Statement DataStore::prepare(const QString& sql) {
  if (!db_) return Statement();
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  // Only the first statement in the text is compiled; any text after it is ignored because the
  // tail pointer is not requested.
  if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK) {
    noteError();
    if (stmt) sqlite3_finalize(stmt);
    return Statement();
  }
  return Statement(stmt);
}

// Without a connection the last error is cleared rather than left over from an earlier store.
void DataStore::noteError() { lastError_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

// For example, 50%_a\b becomes 50\%\_a\\b, which with escape '\' matches that text literally.
QString EscapeLikePattern(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'%' || c == u'_' || c == u'\\') out.append(u'\\');
    out.append(c);
  }
  return out;
}

}  // namespace qm
