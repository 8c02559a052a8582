/*
 * Routes texts that dialogs post to the frame to registered handlers. MatchFrameCommand picks the
 * first command in FrameCommandTexts that fits the text, and FrameCommandRegistry::dispatch passes
 * the whole posted text to that command's handler.
 */
#include "app/FrameCommands.h"

namespace qm {

namespace {
const QString kMaximise = QStringLiteral("MainWindMaxsize");
}

QStringList FrameCommandTexts() {
  return {kMaximise,
          QStringLiteral("CombineSentencePage:"),
          QStringLiteral("CombineHanZiPage:"),
          QStringLiteral("QimaSoftPlayerSetMiniStytle:"),
          QStringLiteral("QimaSoftPlayerCancelMiniStytle:"),
          QStringLiteral("CreateMarkedAssForMedia:"),
          QStringLiteral("ResetAdjustInterval:"),
          QStringLiteral("PlayRecordSentence:")};
}

QString MatchFrameCommand(const QString& posted) {
  for (const QString& command : FrameCommandTexts()) {
    // The maximise command must match the whole text, so "MainWindMaxsizeX" matches nothing. Every
    // other command matches as a prefix, so "PlayRecordSentence:3" yields "PlayRecordSentence:".
    if (command == kMaximise ? posted == command : posted.startsWith(command)) return command;
  }
  return QString();
}

void FrameCommandRegistry::setHandler(const QString& command, Handler handler) {
  handlers_[command] = std::move(handler);
}

bool FrameCommandRegistry::hasHandler(const QString& command) const { return handlers_.count(command) != 0; }

bool FrameCommandRegistry::dispatch(const QString& posted) const {
  const QString command = MatchFrameCommand(posted);
  if (command.isEmpty()) return false;
  auto it = handlers_.find(command);
  // A command registered with an empty std::function counts as unhandled, the same as one never
  // registered.
  if (it == handlers_.end() || !it->second) return false;
  it->second(posted);
  return true;
}

}  // namespace qm
