#pragma once
// A frame view for logic tests: every call becomes one line of text.

#include <QRect>
#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

#include "frame/FrameView.h"

namespace qm::test {

using namespace Qt::StringLiterals;

// Rgb gives '#' and lowercase hex padded with zeros to at least six digits. For example, 0xff
// becomes #0000ff and 0x12ab34 becomes #12ab34.
inline QString Rgb(quint32 colour) { return u"#%1"_s.arg(colour, 6, 16, QChar(u'0')); }

// Every call becomes one line of text in calls, in order.
class RecordingView final : public FrameView {
 public:
  void ShowMaximised() override { log(u"ShowMaximised"_s); }
  void ShowStatusBar() override { log(u"ShowStatusBar"_s); }
  void SetRibbonExpanded(bool expanded) override { log(u"SetRibbonExpanded %1"_s.arg(expanded)); }
  void SetComboText(int id, const QString& text) override { log(u"SetComboText %1 %2"_s.arg(id).arg(text)); }
  void SetVolumeSlider(int position) override { log(u"SetVolumeSlider %1"_s.arg(position)); }
  void ShowModePane(int mode) override { log(u"ShowModePane %1"_s.arg(mode)); }
  void ApplyTheme() override { log(u"ApplyTheme"_s); }
  void SetUpDesktopWindows(int size, quint32 colour) override {
    log(u"SetUpDesktopWindows %1 %2"_s.arg(size).arg(Rgb(colour)));
  }
  void ShowDesktopText(const QString& text, int size) override { log(u"ShowDesktopText %1 %2"_s.arg(text).arg(size)); }
  void ClearDesktopText() override { log(u"ClearDesktopText"_s); }
  void ShowNoticeWindow(const QString& text, quint32 colour) override {
    // The two-argument form of arg fills %1 and %2 in one pass, so the text and the colour are
    // placed side by side.
    log(u"ShowNoticeWindow %1 %2"_s.arg(text, Rgb(colour)));
  }
  void HideNoticeWindow() override { log(u"HideNoticeWindow"_s); }
  void SetLineCounterText(const QString& text) override { log(u"SetLineCounterText "_s + text); }
  void SetProgress(int position, const QString& text) override { log(u"SetProgress %1 %2"_s.arg(position).arg(text)); }
  void SetProgressSlider(int position) override { log(u"SetProgressSlider %1"_s.arg(position)); }
  void EnterCompactLayout(const QRect& r) override {
    // A rectangle is logged as "x,y wxh". For example, QRect(10, 20, 300, 40) gives
    // "EnterCompactLayout 10,20 300x40".
    log(u"EnterCompactLayout %1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
  }
  void LeaveCompactLayout() override { log(u"LeaveCompactLayout"_s); }
  void SetTopmost(bool topmost) override { log(u"SetTopmost %1"_s.arg(topmost)); }
  void RestoreAndMaximise() override { log(u"RestoreAndMaximise"_s); }
  void OpenExternally(const QString& target) override { log(u"OpenExternally "_s + target); }
  void CloseFrame() override { log(u"CloseFrame"_s); }
  void ApplyLook(int look) override { log(u"ApplyLook %1"_s.arg(look)); }
  void SetDesktopWindowShown(bool shown) override { log(u"SetDesktopWindowShown %1"_s.arg(shown)); }
  void SetDesktopFont(int size) override { log(u"SetDesktopFont %1"_s.arg(size)); }
  void SetDesktopColour(quint32 rgb) override { log(u"SetDesktopColour "_s + Rgb(rgb)); }
  // The call is logged before the answer is returned, so a refused open still shows up in calls.
  bool OpenWithDesktopViewer(const QString& path) override {
    log(u"OpenWithDesktopViewer "_s + path);
    return desktopHasViewer;
  }
  void ShowDocumentWindow(const QString& path) override { log(u"ShowDocumentWindow "_s + path); }
  // Paths are joined with '|' in the order given. An empty list logs "ShowRecentFiles " with a
  // trailing space.
  void ShowRecentFiles(const QStringList& paths) override { log(u"ShowRecentFiles "_s + paths.join(u'|')); }

  // What OpenWithDesktopViewer answers.
  bool desktopHasViewer = false;

  void log(const QString& call) { calls.push_back(call); }
  // The calls that begin with prefix.
  std::vector<QString> starting(const QString& prefix) const {
    std::vector<QString> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const QString& c) { return c.startsWith(prefix); });
    return out;
  }

  std::vector<QString> calls;
};

}  // namespace qm::test
