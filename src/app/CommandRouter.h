#pragma once
// Where every ribbon command goes. A subsystem registers its commands when it
// exists; the ribbon asks the router, in its update pass, whether a command
// is enabled and checked. A command nobody handles is disabled, never faked.

#include <QString>

#include <functional>
#include <map>

namespace qm {

class CommandRouter {
 public:
  using Action = std::function<void()>;
  using Predicate = std::function<bool()>;
  using TextAction = std::function<void(const QString& text)>;

  // A button or menu item. Without `enabled` the command is always enabled
  // once registered; without `checked` it is never checked.
  void setCommand(int id, Action run, Predicate enabled = {}, Predicate checked = {});
  // A combo or edit box: the text the pupil chose or typed.
  void setTextCommand(int id, TextAction run, Predicate enabled = {});

  bool has(int id) const;
  bool isEnabled(int id) const;
  bool isChecked(int id) const;

  // Runs the command when it is enabled; false otherwise.
  bool run(int id) const;
  bool runText(int id, const QString& text) const;

 private:
  struct Entry {
    Action run;
    TextAction runText;
    Predicate enabled;
    Predicate checked;
  };
  std::map<int, Entry> entries_;
};

}  // namespace qm
