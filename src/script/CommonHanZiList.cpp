#include "script/CommonHanZiList.h"

namespace qm {

CommonHanZiList::CommonHanZiList(const QStringList& entries) : characters_(0x10000, false) {
  for (const QString& entry : entries) {
    if (entry.isEmpty()) continue;  // an empty entry would match every text; the file's blank lines are no entries
    ++count_;
    if (entry.size() == 1)
      characters_[entry[0].unicode()] = true;
    else
      longerEntries_.append(entry);
  }
}

bool CommonHanZiList::containsAnyEntry(QStringView text) const {
  if (count_ == 0) return false;
  for (QChar c : text)
    if (characters_[c.unicode()]) return true;
  for (const QString& entry : longerEntries_)
    if (text.contains(entry)) return true;
  return false;
}

}  // namespace qm
