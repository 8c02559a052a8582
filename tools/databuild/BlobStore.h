#pragma once
// Writing the read-only stores that carry a recording or a picture: one
// table "tablename" with the key in "strkeyword" and the blob in the next
// column, keys compared as UTF-8 bytes (the way the lexicon reads them).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace qm::databuild {

using BlobRow = QPair<QString, QByteArray>;  // key, blob

// Replaces the store at path with one holding rows (a later row with the same
// key replaces an earlier one). The file is written under a temporary name
// and renamed, so a failed build never leaves half a store behind.
bool WriteBlobStore(const QString& path, const QString& blobColumn, const QList<BlobRow>& rows);

}  // namespace qm::databuild
