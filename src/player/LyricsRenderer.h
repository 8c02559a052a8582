#pragma once
// The picture of a desktop text window (CLyricsWindow): one or more lines of
// large anti-aliased text drawn as a path, with an outline, a drop shadow, a
// gradient or solid fill and a partial highlight overlay, on a fully
// transparent background. This class holds the window's drawing state and
// renders it; LyricsWindow puts the picture on the screen. It needs a
// QGuiApplication (fonts) but no widgets, so tests render offscreen.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// Font style bits as the owners pass them to SetFont.
enum LyricsFontStyle : int {
  kFontRegular = 0,
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeout = 8,
};

// Fill modes of the text and of the highlight overlay. Any value other than
// these two is a solid fill with the first colour.
inline constexpr int kFillVerticalGradient = 1;  // first colour at the top, second at the bottom
inline constexpr int kFillMirroredGradient = 2;  // top to middle, the lower half mirrors it
inline constexpr int kFillSolid = 0;

// The face the windows ask for; Linux systems rarely have it.
inline constexpr char16_t kLyricsPreferredFace[] = u"微软雅黑";
// The face used in its place when it is missing, from fonts-noto-cjk.
inline constexpr char16_t kLyricsFallbackFace[] = u"Noto Sans CJK SC";

inline constexpr int kLyricsDefaultFontSize = 50;  // pixels
inline constexpr int kLyricsDefaultHeight = 150;   // window height when none is given

// Where a desktop text window goes: width below 0 = the work area's width,
// height below 0 = kLyricsDefaultHeight; centred horizontally in the work area
// with its bottom edge on the work area's bottom edge.
QRect LyricsWindowGeometry(const QRect& workArea, int width, int height);

class LyricsRenderer {
 public:
  // The defaults of a new window: empty text, the preferred face (or its
  // fallback) at 50 pixels, red-to-amber mirrored gradient, black outline
  // of 1 pixel, translucent black shadow 1 pixel down and right, orange-to-
  // yellow highlight, window 0 x 0.
  LyricsRenderer();

  // The text, which may hold "\n" line breaks, and the width percentage of
  // the highlight overlay, clamped to 0..100. The owner redraws afterwards.
  void SetText(const QString& text, int percent);
  const QString& text() const { return text_; }
  int highlightPercent() const { return highlightPercent_; }

  // Size in pixels and LyricsFontStyle bits; used from the next render.
  void SetFont(int size, int style = kFontRegular);
  const QFont& font() const { return font_; }

  // A pen or brush exists only when its colour is not fully transparent
  // and, for pens, its width is above 0; otherwise that element is not drawn.
  void SetOutline(qreal width, const QColor& color);
  void SetShadow(const QColor& color);
  void SetHighlightOutline(qreal width, const QColor& color);
  const std::optional<QPen>& outlinePen() const { return outlinePen_; }
  const std::optional<QColor>& shadowColor() const { return shadowColor_; }
  const std::optional<QPen>& highlightPen() const { return highlightPen_; }

  // Fill and highlight colours and modes; the first colour is the top one.
  void SetFill(int mode, const QColor& color1, const QColor& color2);
  void SetHighlight(int mode, const QColor& color1, const QColor& color2);
  // All four colours the same, both modes solid: how the owners colour
  // the desktop subtitles and the notices.
  void SetAllColors(const QColor& color);
  int fillMode() const { return fillMode_; }
  QColor fillColor1() const { return fillColor1_; }
  QColor fillColor2() const { return fillColor2_; }
  int highlightMode() const { return highlightMode_; }
  QColor highlightColor1() const { return highlightColor1_; }
  QColor highlightColor2() const { return highlightColor2_; }

  void SetShadowOffset(int pixels) { shadowOffset_ = pixels; }
  int shadowOffset() const { return shadowOffset_; }

  void SetWindowSize(const QSize& size) { windowSize_ = size; }
  QSize windowSize() const { return windowSize_; }

  // The layout box of the text in window coordinates: the measured size
  // centred in the window; a text wider than the window starts at x = 0
  // and the box is cut to the window width. Empty for an empty text.
  QRectF TextBox() const;

  // The window's picture, ARGB32 premultiplied, of the window size times
  // devicePixelRatio. Pixels outside the text are fully transparent.
  QImage Render(qreal devicePixelRatio = 1.0) const;

  // The brush of a fill mode over the layout box: mode 1 a vertical
  // gradient from the box's top (color1) to its bottom (color2); mode 2 from
  // the top (color1) to the middle (color2), reflected below the middle;
  // any other mode solid color1.
  static QBrush FillBrush(int mode, const QColor& color1, const QColor& color2, const QRectF& box);

  // The face for the windows: the preferred face when installed, else the
  // CJK fallback when installed, else defaultFamily (the system's GUI font).
  // Returns the family as listed (with its foundry when one is given).
  static QString ChooseFontFamily(const QStringList& installedFamilies, const QString& defaultFamily);
  // The same over the fonts of this system.
  static QString InstalledFontFamily();

 private:
  QStringList Lines() const;

  QString text_;
  int highlightPercent_ = 0;
  QFont font_;
  int fillMode_ = kFillMirroredGradient;
  QColor fillColor1_{0xFF, 0x00, 0x00};
  QColor fillColor2_{0xFF, 0xAC, 0x00};
  std::optional<QPen> outlinePen_;
  std::optional<QColor> shadowColor_;
  int shadowOffset_ = 1;
  int highlightMode_ = kFillMirroredGradient;
  QColor highlightColor1_{0xFF, 0x64, 0x1A};
  QColor highlightColor2_{0xFF, 0xFF, 0x00};
  std::optional<QPen> highlightPen_;
  QSize windowSize_{0, 0};
};

}  // namespace qm
