#pragma once
// The ribbon commands the main frame answers itself: the ribbon toggle, help,
// the update check, exit, the looks and the desktop subtitle panel. Each is a
// plain method so that tests drive them without a ribbon.

#include <QString>
#include <optional>

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameView;

inline constexpr int kCmdShowToolbar = 32876;
inline constexpr int kCmdShowHelp = 32861;
inline constexpr int kCmdUpdateSoft = 32867;
inline constexpr int kCmdSubtitleAction = 32950;
inline constexpr int kCmdLyrics = 32832;
inline constexpr int kCmdLyricsEngChn = 32833;
inline constexpr int kCmdLyricsEng = 32834;
inline constexpr int kCmdLyricsChn = 32835;
inline constexpr int kCmdLyricsFontSize = 32836;
inline constexpr int kCmdLyricsFontColour = 32837;
inline constexpr int kCmdLyricsDefault = 32902;

// The desktop font size typed or chosen in the ribbon: a whole number from
// 10 to 100, else nothing.
std::optional<int> ParseDesktopFontSize(const QString& text);

// The settings keep Windows colours (0x00BBGGRR); the windows take 0xRRGGBB.
quint32 RgbOfStoredColour(int stored);
int StoredColourOfRgb(quint32 rgb);

// The look chosen in "样式", kept in the user's settings (QSettings, in the
// user's configuration folder) as "ApplicationLook": the one the program
// starts with (the default when absent or out of range), and the store made
// at every choice.
int StoredApplicationLook();
void StoreApplicationLook(int lookId);

class FrameCommandSet {
 public:
  FrameCommandSet(CZAZedIzApp& app, FrameView& view, int initialLook);

  void Register(CommandRouter& router);

  void ToggleRibbon();
  // A minimised ribbon shows its panels again (a click on a category tab).
  void ExpandRibbon();
  // Help.pdf of the program folder: the desktop's viewer when there is one,
  // else the program's own document window.
  void OpenHelp();
  // There is no update service to ask: the program comes with the system's
  // software and is updated with it.
  void UpdateSoftware();
  void Exit();
  // Applies the look and keeps it for the next start.
  void ChooseLook(int lookId);
  int look() const { return look_; }

  void ToggleDesktopSubtitles();
  void SetDesktopLanguages(const QString& mode);  // "EngChn", "Eng" or "Chn"
  void SetDesktopFontSizeText(const QString& text);
  void SetDesktopColour(quint32 rgb);
  void ResetDesktopSubtitles();

 private:
  CZAZedIzApp& app_;
  FrameView& view_;
  int look_;
};

}  // namespace qm
