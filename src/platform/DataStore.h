#pragma once
// The one wrapper over the SQLite C interface. Stores are opened for a single
// operation and closed again, so no store stays open. Text columns hold CP936
// bytes; values that come from the pupil, a file or a word are always bound
// as parameters, never pasted into the statement text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// How long a statement waits for a store another connection holds (another
// instance of the program, qmtool) before it fails as busy.
inline constexpr int kStoreBusyTimeoutMs = 3000;

enum class StoreOpen {
  ReadWrite,        // the file must exist already
  ReadWriteCreate,  // created when missing (the stores the program writes)
  ReadOnly,
};

// A whole query result with every cell as its text form; an SQL NULL is a
// null QByteArray.
struct TextTable {
  QList<QList<QByteArray>> rows;
  int columnCount = 0;
};

class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool isValid() const { return stmt_ != nullptr; }

  // Parameters count from 1, as in SQLite.
  bool bindBytes(int index, const QByteArray& bytes);
  bool bindText(int index, const QString& text);  // stored as CP936 bytes
  bool bindBlob(int index, const QByteArray& blob);
  bool bindInt(int index, qint64 value);
  bool bindNull(int index);
  // Binds a QVariant: QString as CP936 text, QByteArray as a blob, integers, null.
  bool bind(int index, const QVariant& value);

  // Steps once: true while a row is available. After false, failed() tells an
  // error from the end of the rows.
  bool step();
  bool failed() const { return failed_; }
  bool reset();

  int columnCount() const;
  bool isNull(int column) const;
  QByteArray columnBytes(int column) const;  // the cell's text form
  QString columnText(int column) const;      // CP936 decoded
  QByteArray columnBlob(int column) const;
  qint64 columnInt(int column) const;

 private:
  friend class DataStore;
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class DataStore {
 public:
  DataStore() = default;
  ~DataStore();
  DataStore(DataStore&& other) noexcept;
  DataStore& operator=(DataStore&& other) noexcept;
  DataStore(const DataStore&) = delete;
  DataStore& operator=(const DataStore&) = delete;

  // Opens by the path's UTF-8 name. Fails when the file is missing (without
  // creation), cannot be opened or is not a database.
  bool open(const QString& path, StoreOpen mode);
  void close();
  bool isOpen() const { return db_ != nullptr; }

  // Runs statements that return no rows (create, insert, delete, begin, commit).
  bool execute(const QString& sql);
  // Runs one statement with bound parameters, discarding any rows.
  bool execute(const QString& sql, const QList<QVariant>& params);

  // The whole result of a query as text cells; nullopt when refused.
  std::optional<TextTable> queryTable(const QString& sql, const QList<QVariant>& params = {});

  Statement prepare(const QString& sql);

  QString lastError() const { return lastError_; }

 private:
  void noteError();
  sqlite3* db_ = nullptr;
  QString lastError_;
};

// Escapes "%", "_" and the escape character itself so that outside input
// matches literally inside a like pattern written with "escape '\'".
QString EscapeLikePattern(const QString& text);

}  // namespace qm
