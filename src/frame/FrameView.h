#pragma once
// What the frame's logic asks of the main window. The window implements it;
// tests record the calls.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

class FrameView {
 public:
  virtual ~FrameView() = default;

  virtual void ShowMaximised() = 0;
  virtual void ShowStatusBar() = 0;
  virtual void SetRibbonExpanded(bool expanded) = 0;
  virtual void SetComboText(int commandId, const QString& text) = 0;
  virtual void SetVolumeSlider(int position) = 0;
  virtual void ShowModePane(int mode) = 0;
  virtual void ApplyTheme() = 0;

  // The desktop subtitle window: size, colour (0xRRGGBB, opaque), shown empty.
  virtual void SetUpDesktopWindows(int desktopFontSize, quint32 desktopColour) = 0;
  virtual void ShowDesktopText(const QString& text, int fontSize) = 0;
  virtual void ClearDesktopText() = 0;

  // The notice window: text in one colour (0xRRGGBB) at font size 40.
  virtual void ShowNoticeWindow(const QString& text, quint32 colour) = 0;
  virtual void HideNoticeWindow() = 0;

  virtual void SetLineCounterText(const QString& text) = 0;
  virtual void SetProgress(int sliderPosition, const QString& text) = 0;
  virtual void SetProgressSlider(int position) = 0;

  // Compact mode: bars hidden and the frame at a third of the screen, or back.
  virtual void EnterCompactLayout(const QRect& geometry) = 0;
  virtual void LeaveCompactLayout() = 0;
  virtual void SetTopmost(bool topmost) = 0;
  virtual void RestoreAndMaximise() = 0;

  // The frame's own commands: a file or web address opened by the desktop,
  // closing (the shut-down runs), the look, the desktop subtitle window.
  virtual void OpenExternally(const QString& pathOrAddress) = 0;
  virtual void CloseFrame() = 0;
  virtual void ApplyLook(int lookId) = 0;
  virtual void SetDesktopWindowShown(bool shown) = 0;
  virtual void SetDesktopFont(int size) = 0;
  virtual void SetDesktopColour(quint32 rgb) = 0;

  // A document the program shows (the help): the desktop's own viewer for
  // its kind of file when the desktop has one (true once started), else the
  // program's document window, which says so itself when it cannot show it.
  virtual bool OpenWithDesktopViewer(const QString& path) = 0;
  virtual void ShowDocumentWindow(const QString& path) = 0;

  // The entries of "最近使用的文档", newest first; none disables the menu.
  virtual void ShowRecentFiles(const QStringList& paths) = 0;
};

}  // namespace qm
