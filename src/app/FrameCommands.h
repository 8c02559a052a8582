#pragma once
// Text commands that dialogs post to the frame instead of calling it. A
// command matches when the posted text begins with it, except
// "MainWindMaxsize", which must equal the text. Commands are handled by
// whoever registers for them; an unknown or unhandled text is dropped.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace qm {

// The commands in matching order (the first match wins).
QStringList FrameCommandTexts();

// The command a posted text stands for, or an empty text when none matches.
QString MatchFrameCommand(const QString& posted);

class FrameCommandRegistry {
 public:
  using Handler = std::function<void(const QString& posted)>;

  void setHandler(const QString& command, Handler handler);
  bool hasHandler(const QString& command) const;

  // Runs the handler of the matching command; false when nothing ran.
  bool dispatch(const QString& posted) const;

 private:
  std::map<QString, Handler> handlers_;
};

}  // namespace qm
