/*
 * Keeps one entry per command id in a map and answers the ribbon's questions from that entry's
 * callbacks. A later registration under the same id replaces the earlier entry whole, predicates
 * included.
 */
#include "app/CommandRouter.h"

namespace qm {

void CommandRouter::setCommand(int id, Action run, Predicate enabled, Predicate checked) {
  entries_[id] = Entry{std::move(run), {}, std::move(enabled), std::move(checked)};
}

void CommandRouter::setTextCommand(int id, TextAction run, Predicate enabled) {
  entries_[id] = Entry{{}, std::move(run), std::move(enabled), {}};
}

bool CommandRouter::has(int id) const { return entries_.count(id) != 0; }

bool CommandRouter::isEnabled(int id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  return !it->second.enabled || it->second.enabled();
}

bool CommandRouter::isChecked(int id) const {
  const auto it = entries_.find(id);
  return it != entries_.end() && it->second.checked && it->second.checked();
}

bool CommandRouter::run(int id) const {
  if (!isEnabled(id)) return false;
  // isEnabled has already found the id, so at() cannot throw here. An id registered with
  // setTextCommand has no run callback and returns false.
  const Entry& entry = entries_.at(id);
  if (!entry.run) return false;
  entry.run();
  return true;
}

bool CommandRouter::runText(int id, const QString& text) const {
  if (!isEnabled(id)) return false;
  const Entry& entry = entries_.at(id);
  if (!entry.runText) return false;
  entry.runText(text);
  return true;
}

}  // namespace qm
