#pragma once
// The list of common Chinese characters that tells Chinese text from foreign
// (English) text: a text is Chinese when it contains any entry of the list.
// Entries are almost always single characters, so they are kept as a set of
// code points for a fast scan; longer entries are searched as substrings.

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

class CommonHanZiList {
 public:
  CommonHanZiList() = default;
  explicit CommonHanZiList(const QStringList& entries);

  // True when text contains at least one entry.
  bool containsAnyEntry(QStringView text) const;

  bool isEmpty() const { return count_ == 0; }
  int count() const { return count_; }

 private:
  std::vector<bool> characters_;  // indexed by UTF-16 unit
  QStringList longerEntries_;
  int count_ = 0;
};

}  // namespace qm
