/*
 * Answers the frame's own ribbon commands and keeps their settings in step. Register binds each
 * command id to a lambda that calls one of the plain methods, often with a check predicate that
 * reads app_.settings or look_. The methods change the shared settings on CZAZedIzApp first and
 * then tell FrameView. The free helpers parse the font size, swap colour byte order between stored
 * and shown form, and read or write the chosen look in QSettings.
 */
#include "frame/FrameCommandSet.h"

#include <QColor>
#include <QFileInfo>
#include <QSettings>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "frame/FrameController.h"
#include "frame/FrameView.h"

namespace qm {

// " 12 " gives 12; "9", "101" and "12.5" give nothing, because toInt fails on decimals and the
// range is checked afterwards.
std::optional<int> ParseDesktopFontSize(const QString& text) {
  bool ok = false;
  const int size = text.trimmed().toInt(&ok);
  if (!ok || size < 10 || size > 100) return std::nullopt;
  return size;
}

quint32 RgbOfStoredColour(int stored) {
  const quint32 c = static_cast<quint32>(stored);
  // Swaps the low and high bytes and drops the top one: stored 0x00563412 gives 0x123456.
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

int StoredColourOfRgb(quint32 rgb) {
  // The same swap, so StoredColourOfRgb and RgbOfStoredColour undo each other on 24-bit values.
  return static_cast<int>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

int StoredApplicationLook() {
  const int look = QSettings().value(QStringLiteral("ApplicationLook"), kDefaultLookId).toInt();
  // A stored value outside the look range falls back to the default, so the program never starts
  // with a look that has no command.
  return look >= kFirstLookId && look <= kLastLookId ? look : kDefaultLookId;
}

void StoreApplicationLook(int lookId) {
  QSettings settings;
  settings.setValue(QStringLiteral("ApplicationLook"), lookId);
  settings.sync();  // on disk now, not only when the program ends cleanly
}

FrameCommandSet::FrameCommandSet(CZAZedIzApp& app, FrameView& view, int initialLook)
    : app_(app), view_(view), look_(initialLook >= kFirstLookId && initialLook <= kLastLookId ? initialLook : kDefaultLookId) {}

void FrameCommandSet::Register(CommandRouter& router) {
  // The check state reads the settings, so the ribbon shows the right state however the flag was
  // changed.
  router.setCommand(kCmdShowToolbar, [this] { ToggleRibbon(); }, {}, [this] { return app_.settings.ribbonExpanded != 0; });
  router.setCommand(kCmdShowHelp, [this] { OpenHelp(); });
  router.setCommand(kAppAboutId, [this] { OpenHelp(); });
  router.setCommand(kCmdUpdateSoft, [this] { UpdateSoftware(); });
  router.setCommand(kAppExitId, [this] { Exit(); });
  // Each look gets its own command; the captured id lets the check predicate mark only the look
  // equal to look_.
  for (int id = kFirstLookId; id <= kLastLookId; ++id)
    router.setCommand(id, [this, id] { ChooseLook(id); }, {}, [this, id] { return look_ == id; });

  const auto on = [this] { return app_.settings.desktopSubtitlesOn != 0; };
  router.setCommand(kCmdLyrics, [this] { ToggleDesktopSubtitles(); }, {}, on);
  // The three language modes share one handler; each check compares the settings string with its
  // own mode name.
  const std::pair<int, const char16_t*> modes[] = {
      {kCmdLyricsEngChn, u"EngChn"}, {kCmdLyricsEng, u"Eng"}, {kCmdLyricsChn, u"Chn"}};
  for (const auto& [id, mode] : modes) {
    const QString name = QString::fromUtf16(mode);
    router.setCommand(id, [this, name] { SetDesktopLanguages(name); }, {},
                      [this, name] { return app_.settings.desktopSubtitleLanguages == name; });
  }
  router.setTextCommand(kCmdLyricsFontSize, [this](const QString& text) { SetDesktopFontSizeText(text); });
  router.setTextCommand(
      kCmdLyricsFontColour,
      [this](const QString& text) {
        // Text that QColor cannot read is ignored with no notice; the mask drops the alpha byte.
        const QColor colour = QColor::fromString(text);
        if (colour.isValid()) SetDesktopColour(colour.rgb() & 0xFFFFFF);
      },
      on);
  router.setCommand(kCmdLyricsDefault, [this] { ResetDesktopSubtitles(); });
}

void FrameCommandSet::ToggleRibbon() {
  // The setting flips first and the view is given the new value, so the two cannot disagree.
  app_.settings.ribbonExpanded = app_.settings.ribbonExpanded ? 0 : 1;
  view_.SetRibbonExpanded(app_.settings.ribbonExpanded != 0);
}

void FrameCommandSet::ExpandRibbon() {
  // An expanded ribbon needs no view call.
  if (app_.settings.ribbonExpanded) return;
  app_.settings.ribbonExpanded = 1;
  view_.SetRibbonExpanded(true);
}

void FrameCommandSet::OpenHelp() {
  const QString help = app_.paths.helpFile;
  // A missing help file gives a kind 1 notice, which NoticeColour shows in red, naming only the
  // file.
  if (!QFileInfo(help).isFile()) {
    app_.channel.ShowNotice(1, QStringLiteral("文件不存在：") + QFileInfo(help).fileName(), 3);
    return;
  }
  // The document window is used only when the desktop viewer cannot open the file.
  if (view_.OpenWithDesktopViewer(help)) return;
  view_.ShowDocumentWindow(help);
}

// The program cannot know whether a newer version exists; saying it needs no
// update would be a guess.
void FrameCommandSet::UpdateSoftware() { app_.channel.ShowNotice(3, QStringLiteral("本软件随系统软件更新一起更新。"), 5); }

void FrameCommandSet::Exit() { view_.CloseFrame(); }

void FrameCommandSet::ChooseLook(int lookId) {
  // Ids outside the range change nothing, neither look_ nor the stored look.
  if (lookId < kFirstLookId || lookId > kLastLookId) return;
  look_ = lookId;
  view_.ApplyLook(lookId);
  StoreApplicationLook(lookId);
}

void FrameCommandSet::ToggleDesktopSubtitles() {
  app_.settings.desktopSubtitlesOn = app_.settings.desktopSubtitlesOn ? 0 : 1;
  view_.SetDesktopWindowShown(app_.settings.desktopSubtitlesOn != 0);
}

void FrameCommandSet::SetDesktopLanguages(const QString& mode) { app_.settings.desktopSubtitleLanguages = mode; }

void FrameCommandSet::SetDesktopFontSizeText(const QString& text) {
  const std::optional<int> size = ParseDesktopFontSize(text);
  // Bad text leaves the stored size and the shown font unchanged.
  if (!size) {
    app_.channel.ShowNotice(1, QStringLiteral("字体大小不规范"), 5);
    return;
  }
  app_.settings.desktopSubtitleFontSize = *size;
  view_.SetDesktopFont(*size);
}

void FrameCommandSet::SetDesktopColour(quint32 rgb) {
  // The settings take the stored byte order and the view takes RGB, so the colour is converted
  // once here.
  app_.settings.desktopSubtitleColour = StoredColourOfRgb(rgb);
  view_.SetDesktopColour(rgb);
}

void FrameCommandSet::ResetDesktopSubtitles() {
  // The reset font size of 50 goes to the settings, the ribbon box and the desktop font.
  app_.settings.desktopSubtitleLanguages = QStringLiteral("EngChn");
  app_.settings.desktopSubtitleFontSize = 50;
  view_.SetComboText(kCmdLyricsFontSize, QStringLiteral("50"));
  // Goes through SetDesktopColour so the stored and shown colours both change; NoticeColour(3) is
  // 0x00CD00, which reads the same in both byte orders.
  SetDesktopColour(NoticeColour(3));
  view_.SetDesktopFont(50);
}

}  // namespace qm
