/*
 * Four single-value slots share one mutex. Writers overwrite a slot under the lock, and each Take
 * swaps the slot with its empty value under the same lock. A written value is therefore handed out
 * at most once, and a newer write replaces it until it is taken.
 */
#include "platform/TextChannel.h"

#include <utility>

namespace qm {

void TextChannel::ShowNotice(int kind, const QString& text, int seconds) {
  std::lock_guard lock(mutex_);
  notice_ = Notice{kind, text, seconds};
}

void TextChannel::PostFrameCommand(const QString& command) {
  std::lock_guard lock(mutex_);
  frameCommand_ = command;
}

void TextChannel::SetStatusText(const QString& text) {
  std::lock_guard lock(mutex_);
  statusText_ = text;
}

void TextChannel::SetDesktopText(const QString& text) {
  std::lock_guard lock(mutex_);
  desktopText_ = text;
}

std::optional<Notice> TextChannel::TakeNotice() {
  std::lock_guard lock(mutex_);
  // An empty slot gives nullopt; otherwise the notice is returned and the slot emptied in one
  // step.
  return std::exchange(notice_, std::nullopt);
}

QString TextChannel::TakeFrameCommand() {
  std::lock_guard lock(mutex_);
  return std::exchange(frameCommand_, QString());
}

QString TextChannel::TakeStatusText() {
  std::lock_guard lock(mutex_);
  return std::exchange(statusText_, QString());
}

QString TextChannel::TakeDesktopText() {
  std::lock_guard lock(mutex_);
  return std::exchange(desktopText_, QString());
}

std::optional<Notice> TextChannel::TakeNoticeIf(Accept accept) {
  std::lock_guard lock(mutex_);
  // accept runs while the non-recursive mutex is held, so it must not call back into this channel.
  if (!notice_ || !accept(notice_->text)) return std::nullopt;
  return std::exchange(notice_, std::nullopt);
}

QString TextChannel::TakeDesktopTextIf(Accept accept) {
  std::lock_guard lock(mutex_);
  // An empty desktop text is passed to accept too; accepting it returns an empty string, the same
  // result as a rejection.
  if (!accept(desktopText_)) return QString();
  return std::exchange(desktopText_, QString());
}

std::optional<Notice> TextChannel::PeekNotice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

}  // namespace qm
