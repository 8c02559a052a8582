/*
 * Writes the program's keyed stores from scratch. Each schema names a table, its columns with
 * their types and the columns that must be unique. create removes any old file, makes the table
 * and begins a transaction; insert adds rows and skips any whose index cells were already written;
 * finish commits, builds the unique index and closes the store. The writer keeps a pointer to its
 * schema, which the function-local statics here keep valid for the life of the program.
 */
#include "StoreWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include "platform/TextCodec.h"

namespace qm::databuild {

namespace {

StoreSchema Make(const char* table, QStringList columns, QStringList types, QStringList index) {
  return StoreSchema{table, std::move(columns), std::move(types), std::move(index)};
}

}  // namespace

const StoreSchema& MeaningSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strmeaning"}, {"text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& DetailSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strdetail"}, {"text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& PronSchema() {
  static const StoreSchema s =
      Make("tablename", {"strkeyword", "strus", "struk"}, {"text", "text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& RelationSchema() {
  static const StoreSchema s =
      Make("tablename", {"strkeyword", "strwordrelation"}, {"text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& WordInfoSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strmeaning", "strus", "struk", "strwordrelation"},
                                    {"text", "text", "text", "text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& TranslateSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strchnsen", "strsentence"},
                                    {"text", "text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& DialogSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strnextsen", "strsentence"},
                                    {"text", "text", "text"}, {"strkeyword"});
  return s;
}
const StoreSchema& DictionarySchema() {
  static const StoreSchema s = Make("oxford7", {"keyword", "detailtxt"}, {"text", "text"}, {"keyword"});
  return s;
}
// Keyword and sentence together form the unique key, so one keyword may have several sentences.
const StoreSchema& SentenceSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "strsentence", "strchinese", "mp3data"},
                                    {"text", "text", "text", "blob"}, {"strkeyword", "strsentence"});
  return s;
}
const StoreSchema& BlobSchema() {
  static const StoreSchema s = Make("tablename", {"strkeyword", "bdata"}, {"text", "blob"}, {"strkeyword"});
  return s;
}

bool StoreWriter::create(const QString& path, const StoreSchema& schema) {
  schema_ = &schema;
  rows_ = 0;
  duplicates_ = 0;
  keys_.clear();
  inserts_.clear();
  // An old file is removed, and its folder is made when needed, so every build starts from an
  // empty store.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  if (!store_.open(path, StoreOpen::ReadWriteCreate)) {
    error_ = store_.lastError();
    return false;
  }
  QStringList columns;
  for (qsizetype i = 0; i < schema.columns.size(); ++i) {
    // Any type other than "blob" becomes a text column.
    const bool blob = schema.types.value(i) == QLatin1String("blob");
    columns.append(schema.columns[i] + (blob ? QStringLiteral(" blob") : QStringLiteral(" text")));
  }
  const QString createSql =
      QStringLiteral("create table %1(%2);").arg(QLatin1String(schema.table), columns.join(u", "));
  // A store is written once from scratch: no journal is needed.
  if (!store_.execute(QStringLiteral("pragma journal_mode=off;")) ||
      !store_.execute(QStringLiteral("pragma synchronous=off;")) || !store_.execute(createSql) ||
      !store_.execute(QStringLiteral("begin;"))) {
    // A failure after opening closes the store, so insert and finish then return false.
    error_ = store_.lastError();
    store_.close();
    return false;
  }
  return true;
}

bool StoreWriter::insert(const QStringList& cells, const QByteArray* blob) {
  if (!store_.isOpen() || !schema_) return false;
  // Cells fill the leading columns and a blob fills the one after them; the columns past the row
  // stay NULL: three text cells under SentenceSchema leave mp3data NULL.
  const qsizetype count = cells.size() + (blob ? 1 : 0);
  if (count < 1 || count > schema_->columns.size()) {
    error_ = QStringLiteral("row with %1 cells").arg(count);
    return false;
  }
  QByteArray indexKey;
  // The key joins the Cp936 bytes of each index column's cell, each followed by \x01; an index
  // column past the given cells counts as empty.
  for (const QString& column : schema_->indexColumns) {
    const qsizetype at = schema_->columns.indexOf(column);
    indexKey += Cp936Encode(cells.value(at)) + '\x01';
  }
  if (keys_.contains(indexKey)) {
    ++duplicates_;
    // A repeated key is counted and skipped but still returns true, so the first row of a key is
    // kept and the unique index made in finish never meets the same key twice.
    return true;
  }
  // One prepared insert is kept for each row width: three cells under SentenceSchema give "insert
  // into tablename(strkeyword,strsentence,strchinese) values(?,?,?);".
  auto found = inserts_.find(static_cast<int>(count));
  if (found == inserts_.end()) {
    const QStringList names = schema_->columns.mid(0, count);
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < count; ++i) marks += QStringLiteral(",?");
    Statement prepared = store_.prepare(QStringLiteral("insert into %1(%2) values(%3);")
                                            .arg(QLatin1String(schema_->table), names.join(u','), marks));
    if (!prepared.isValid()) {
      error_ = store_.lastError();
      return false;
    }
    found = inserts_.emplace(static_cast<int>(count), std::move(prepared)).first;
  }
  Statement& statement = found->second;
  // Reset clears the run for the previous row; binding positions start at 1, and the blob takes
  // the last position, count.
  statement.reset();
  for (qsizetype i = 0; i < cells.size(); ++i) statement.bindText(static_cast<int>(i) + 1, cells[i]);
  if (blob) statement.bindBlob(static_cast<int>(count), *blob);
  statement.step();
  if (statement.failed()) {
    error_ = store_.lastError();
    return false;
  }
  // The key is recorded only once the row is written, so a failed row does not block a later row
  // with the same key.
  keys_.insert(indexKey);
  ++rows_;
  return true;
}

bool StoreWriter::insertText(const QStringList& cells) { return insert(cells, nullptr); }

bool StoreWriter::insertWithBlob(const QStringList& cells, const QByteArray& blob) { return insert(cells, &blob); }

bool StoreWriter::finish() {
  if (!store_.isOpen() || !schema_) return false;
  inserts_.clear();
  bool ok = store_.execute(QStringLiteral("commit;"));
  // The index is built after the rows are committed; under SentenceSchema this is "create unique
  // index ix_strkeyword_strsentence on tablename(strkeyword, strsentence);".
  const QString indexSql = QStringLiteral("create unique index ix_%1 on %2(%3);")
                               .arg(schema_->indexColumns.join(u'_'), QLatin1String(schema_->table),
                                    schema_->indexColumns.join(u", "));
  ok = ok && store_.execute(indexSql);
  if (!ok) error_ = store_.lastError();
  // The store is closed whether or not the commit and the index succeeded.
  store_.close();
  return ok;
}

}  // namespace qm::databuild
