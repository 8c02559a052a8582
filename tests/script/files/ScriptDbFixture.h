#pragma once
// Writes small play-data script databases for tests, with every cell stored
// exactly as given: SQL NULL, an integer, or text bytes (CP936, as the
// program's stores hold them).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <variant>
#include <vector>

#include "platform/DataStore.h"

namespace qm::test {

using Cell = std::variant<std::nullptr_t, qint64, QByteArray>;

// The table as the lesson libraries carry it.
inline const QString kScriptTableSql = QStringLiteral(
    "create table tablename(linecnt integer, starttime integer, endtime integer, fgnstartpos integer, "
    "fgntxtlen integer, chnstartpos integer, chntxtlen integer, fgntxt text, chntxt text);");

inline const QString kInsertRowSql = QStringLiteral(
    "insert into tablename(linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,chntxtlen,fgntxt,chntxt) "
    "values (?,?,?,?,?,?,?,?,?);");

struct ScriptRow {
  Cell linecnt = qint64(0);
  Cell starttime = qint64(0);
  Cell endtime = qint64(0);
  Cell fgnstartpos = qint64(0);
  Cell fgntxtlen = qint64(0);
  Cell chnstartpos = qint64(0);
  Cell chntxtlen = qint64(0);
  Cell fgntxt = QByteArray();
  Cell chntxt = QByteArray();
};

class ScriptDbWriter {
 public:
  // Creates the database file (and nothing in it).
  explicit ScriptDbWriter(const QString& path) { ok_ = store_.open(path, StoreOpen::ReadWriteCreate); }

  bool ok() const { return ok_; }
  QString error() const { return store_.lastError(); }

  bool exec(const QString& sql) { return ok_ = ok_ && store_.execute(sql); }

  // Runs one statement with the cells bound in order.
  bool run(const QString& sql, const std::vector<Cell>& cells) {
    if (!ok_) return false;
    Statement statement = store_.prepare(sql);
    if (!statement.isValid()) return ok_ = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      const Cell& cell = cells[i];
      bool bound = false;
      if (std::holds_alternative<std::nullptr_t>(cell)) bound = statement.bindNull(index);
      else if (const qint64* n = std::get_if<qint64>(&cell)) bound = statement.bindInt(index, *n);
      else bound = statement.bindBytes(index, std::get<QByteArray>(cell));
      if (!bound) return ok_ = false;
    }
    while (statement.step()) {
    }
    return ok_ = !statement.failed();
  }

  bool insert(const ScriptRow& r) {
    return run(kInsertRowSql, {r.linecnt, r.starttime, r.endtime, r.fgnstartpos, r.fgntxtlen, r.chnstartpos,
                               r.chntxtlen, r.fgntxt, r.chntxt});
  }

  void close() { store_.close(); }

 private:
  DataStore store_;
  bool ok_ = false;
};

}  // namespace qm::test
