#pragma once
// Writing the reference stores: one table (`tablename`, the local
// dictionary's `oxford7`), its columns in the order the program reads them by
// position, text in the program's code page and the index that serves the
// program's look-up.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

#include "platform/DataStore.h"

namespace qm::databuild {

struct StoreSchema {
  const char* table;
  QStringList columns;  // the first is the key column
  QStringList types;    // "text" or "blob", one per column
  // Columns of the index that serves the look-up; it is unique when the key
  // column alone makes it.
  QStringList indexColumns;
};

// The stores' layouts (names of columns read by position are our own).
const StoreSchema& MeaningSchema();    // EngWordPhaseMeaning.data
const StoreSchema& DetailSchema();     // DetaiWordMeaning.data
const StoreSchema& PronSchema();       // EngWordPron.data
const StoreSchema& RelationSchema();   // EngWordRelation.data
const StoreSchema& WordInfoSchema();   // WordInfo.data: relation text at position 4
const StoreSchema& TranslateSchema();  // EngToChnTranslate.data
const StoreSchema& DialogSchema();     // Dialog.data
const StoreSchema& DictionarySchema(); // EngBaseDict.data, table oxford7
const StoreSchema& SentenceSchema();   // Media/Sentence/*.data: key, English, Chinese, recording
const StoreSchema& BlobSchema();       // recordings and pictures: key, blob

// Creates a store afresh (an existing file is replaced), fills it in one
// transaction and adds its index at the end. Rows whose key was already
// written are skipped and counted.
class StoreWriter {
 public:
  bool create(const QString& path, const StoreSchema& schema);
  // Text cells in column order; columns left out stay NULL.
  bool insertText(const QStringList& cells);
  // A row whose last column is a blob (the key and text cells before it).
  bool insertWithBlob(const QStringList& cells, const QByteArray& blob);
  // Commits, builds the index and closes the store.
  bool finish();

  int rows() const { return rows_; }
  int skippedDuplicates() const { return duplicates_; }
  QString lastError() const { return error_; }

 private:
  bool insert(const QStringList& cells, const QByteArray* blob);

  DataStore store_;
  std::map<int, Statement> inserts_;  // by number of bound cells
  const StoreSchema* schema_ = nullptr;
  QSet<QByteArray> keys_;  // the index columns' bytes of every row written
  int rows_ = 0;
  int duplicates_ = 0;
  QString error_;
};

}  // namespace qm::databuild
