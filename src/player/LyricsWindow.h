#pragma once
// A desktop text window (CLyricsWindow): a frameless, always-on-top,
// per-pixel transparent tool window whose only visible pixels are its text.
// The main frame owns two: the desktop subtitles and the on-screen notices.
// It never takes the keyboard focus; the left mouse button drags it.
//
// Only the text's own area takes the mouse: the rest of the window lets
// clicks through to the windows beneath, as the transparent pixels of a
// layered window do, so a wide subtitle strip never blocks the desktop.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "player/LyricsRenderer.h"

namespace qm {

class LyricsWindow : public QWidget {
 public:
  explicit LyricsWindow(QWidget* parent = nullptr);

  // Names the window (the object name, e.g. "QimaSoft"), places it on the
  // work area of the primary screen as Place does, and shows it.
  void Create(const QString& name, int width, int height);

  // Width below 0 = the work area's width, height below 0 = 150; centred
  // horizontally with the bottom edge on the work area's bottom edge.
  void Place(const QRect& workArea, int width, int height);

  // The text ("\n" between lines) and highlight percentage, then Redraw.
  void SetText(const QString& text, int percent);
  // SetText, and shows the window if it is hidden (without activating it).
  void ShowText(const QString& text, int percent);
  // Font size in pixels and LyricsFontStyle bits; seen at the next Redraw.
  void SetFont(int size, int style = kFontRegular);
  void SetOutline(qreal width, const QColor& color);
  void SetShadow(const QColor& color);
  void SetHighlightOutline(qreal width, const QColor& color);
  // Renders the picture again and puts it on the screen. Call it after
  // changing the renderer's colours and modes directly.
  void Redraw();

  // The drawing state (colours, modes, font, text).
  LyricsRenderer& renderer() { return renderer_; }
  const LyricsRenderer& renderer() const { return renderer_; }

  // The part of the window that takes the mouse: the text's box with room
  // for outline and shadow; nothing while the text is empty.
  QRegion InputRegion() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  LyricsRenderer renderer_;
  QImage picture_;
  bool dragging_ = false;
  QPoint dragStartGlobal_;
  QPoint dragStartPos_;
};

}  // namespace qm
