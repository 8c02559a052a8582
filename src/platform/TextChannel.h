#pragma once
// The text slots through which worker threads and dialogs reach the main
// frame: a notice, a status text, a desktop text and a frame command. Any
// thread may write; the frame takes and empties them on its timers. A slot
// holds one value: a newer write replaces an older one not yet taken.

#include <QString>

#include <mutex>
#include <optional>

namespace qm {

struct Notice {
  int kind = 0;  // 1 error (red), 2 warning (orange), other values information (green)
  QString text;
  int seconds = 0;
};

class TextChannel {
 public:
  void ShowNotice(int kind, const QString& text, int seconds);
  void PostFrameCommand(const QString& command);
  void SetStatusText(const QString& text);
  void SetDesktopText(const QString& text);

  // Take-and-empty, for the frame's timers.
  std::optional<Notice> TakeNotice();
  QString TakeFrameCommand();
  QString TakeStatusText();
  QString TakeDesktopText();

  // Take-and-empty only when the pending text passes accept; otherwise the
  // slot keeps its value (a text the frame will not show stays until it is
  // overwritten).
  using Accept = bool (*)(const QString& text);
  std::optional<Notice> TakeNoticeIf(Accept accept);
  QString TakeDesktopTextIf(Accept accept);

  // Looks without taking (tests and diagnostics).
  std::optional<Notice> PeekNotice() const;

 private:
  mutable std::mutex mutex_;  // one lock for the four slots
  std::optional<Notice> notice_;
  QString frameCommand_;
  QString statusText_;
  QString desktopText_;
};

}  // namespace qm
