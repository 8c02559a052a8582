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

std::optional<Notice> TextChannel::PeekNotice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

}  // namespace qm
