/*
 * Turns the drawing state of LyricsRenderer into a transparent picture. The text is split into its
 * visible lines, measured into a box centred in the window, and added line by line to one painter
 * path. That path is drawn in layers: shadow, outline and fill, then the highlight outline and
 * fill on top, clipped to a share of the box width. The setters only store values; nothing is
 * drawn until Render. The face comes from the installed families through ChooseFontFamily.
 */
#include "player/LyricsRenderer.h"

#include <QBrush>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qm {
namespace {

// Gives no pen when it would draw nothing, so callers test the optional instead of the width and
// colour; width 0 or alpha 0 gives nullopt.
std::optional<QPen> MakePen(qreal width, const QColor& color) {
  if (width <= 0 || color.alpha() == 0) return std::nullopt;
  QPen pen(color, width);
  pen.setJoinStyle(Qt::RoundJoin);  // thick outlines stay smooth at sharp corners
  return pen;
}

}  // namespace

// The gradients run in window coordinates over the box, so the colours follow the text, not the
// window. In mode 2, a box from y 50 to 110 goes from color1 at 50 to color2 at 80, and the
// reflection brings it back to color1 at 110.
QBrush LyricsRenderer::FillBrush(int mode, const QColor& color1, const QColor& color2, const QRectF& box) {
  if (mode == kFillVerticalGradient) {
    QLinearGradient gradient(QPointF(0, box.top()), QPointF(0, box.bottom()));
    gradient.setColorAt(0, color1);
    gradient.setColorAt(1, color2);
    return QBrush(gradient);
  }
  if (mode == kFillMirroredGradient) {
    QLinearGradient gradient(QPointF(0, box.top()), QPointF(0, box.center().y()));
    gradient.setColorAt(0, color1);
    gradient.setColorAt(1, color2);
    gradient.setSpread(QGradient::ReflectSpread);
    return QBrush(gradient);
  }
  return QBrush(color1);
}

// Work area (0,0,1920,1040) with width -1 and height -1 gives w 1920, h 150, x 0, y 890; width 800
// gives x = (1920-800)/2 = 560.
QRect LyricsWindowGeometry(const QRect& workArea, int width, int height) {
  const int w = width < 0 ? workArea.width() : width;
  const int h = height < 0 ? kLyricsDefaultHeight : height;
  const int x = workArea.left() + (workArea.width() - w) / 2;
  const int y = workArea.top() + workArea.height() - h;
  return QRect(x, y, w, h);
}

// The pen and shadow members start empty, so these calls give a new window its outline, shadow and
// highlight outline; the fill colours come from the member initialisers.
LyricsRenderer::LyricsRenderer() {
  SetFont(kLyricsDefaultFontSize, kFontRegular);
  SetOutline(1.0, QColor(0, 0, 0, 255));
  SetShadow(QColor(0, 0, 0, 150));
  SetHighlightOutline(1.0, QColor(0, 0, 0, 255));
}

void LyricsRenderer::SetText(const QString& text, int percent) {
  text_ = text;
  highlightPercent_ = std::clamp(percent, 0, 100);
}

void LyricsRenderer::SetFont(int size, int style) {
  QFont font(InstalledFontFamily());
  // A size of 0 or below becomes 1 pixel.
  font.setPixelSize(std::max(1, size));
  font.setBold((style & kFontBold) != 0);
  font.setItalic((style & kFontItalic) != 0);
  font.setUnderline((style & kFontUnderline) != 0);
  font.setStrikeOut((style & kFontStrikeout) != 0);
  font_ = font;
}

void LyricsRenderer::SetOutline(qreal width, const QColor& color) { outlinePen_ = MakePen(width, color); }

void LyricsRenderer::SetShadow(const QColor& color) {
  shadowColor_ = color.alpha() == 0 ? std::nullopt : std::optional<QColor>(color);
}

void LyricsRenderer::SetHighlightOutline(qreal width, const QColor& color) {
  highlightPen_ = MakePen(width, color);
}

void LyricsRenderer::SetFill(int mode, const QColor& color1, const QColor& color2) {
  fillMode_ = mode;
  fillColor1_ = color1;
  fillColor2_ = color2;
}

void LyricsRenderer::SetHighlight(int mode, const QColor& color1, const QColor& color2) {
  highlightMode_ = mode;
  highlightColor1_ = color1;
  highlightColor2_ = color2;
}

void LyricsRenderer::SetAllColors(const QColor& color) {
  SetFill(kFillSolid, color, color);
  SetHighlight(kFillSolid, color, color);
}

QStringList LyricsRenderer::Lines() const {
  QString text = text_;
  // Without this, a "\r" would stay at the end of each line and be measured with it.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  // The owners end every part with a line break; breaks at the end add no
  // empty lines, so the visible lines are what is centred.
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QRectF LyricsRenderer::TextBox() const {
  const QStringList lines = Lines();
  if (lines.isEmpty()) return QRectF();
  const QFontMetricsF metrics(font_);
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // N lines of font height plus one leading between neighbours; 2 lines of height 60 with leading
  // 2 give 122. Render steps by lineSpacing, which is the same height plus leading.
  const qreal height = lines.size() * metrics.height() + (lines.size() - 1) * metrics.leading();
  const qreal windowWidth = windowSize_.width();
  const qreal windowHeight = windowSize_.height();
  // The box starts at 0 with the window's width, so Render's per-line centring never places a line
  // left of the window.
  if (width > windowWidth) return QRectF(0, (windowHeight - height) / 2, windowWidth, height);
  return QRectF((windowWidth - width) / 2, (windowHeight - height) / 2, width, height);
}

QImage LyricsRenderer::Render(qreal devicePixelRatio) const {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  // An 800 x 150 window at ratio 1.5 gives 1200 x 225 pixels; setDevicePixelRatio below lets the
  // painter keep using window coordinates.
  const QSize pixels(qRound(windowSize_.width() * ratio), qRound(windowSize_.height() * ratio));
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;  // a window of no size
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);

  const QStringList lines = Lines();
  if (lines.isEmpty()) return image;

  // Each line is centred in the box; a line wider than the box starts at
  // its left edge and whatever passes the window's right edge is cut by
  // the picture's own border.
  const QRectF box = TextBox();
  const QFontMetricsF metrics(font_);
  QPainterPath path;
  // The first baseline lies one ascent below the box top; each further line lies one lineSpacing
  // lower.
  qreal baseline = box.top() + metrics.ascent();
  for (const QString& line : lines) {
    const qreal lineWidth = metrics.horizontalAdvance(line);
    const qreal x = box.left() + std::max<qreal>(0, (box.width() - lineWidth) / 2);
    path.addText(QPointF(x, baseline), font_, line);
    baseline += metrics.lineSpacing();
  }

  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

  // The shadow is drawn first so that the outline and fill cover it; it is the same path, moved by
  // the offset on both axes.
  if (shadowColor_) painter.fillPath(path.translated(shadowOffset_, shadowOffset_), QBrush(*shadowColor_));

  // The outline is stroked before the fill, so the fill covers the inner half of the stroke and
  // only the outer half shows.
  if (outlinePen_) painter.strokePath(path, *outlinePen_);
  painter.fillPath(path, FillBrush(fillMode_, fillColor1_, fillColor2_, box));

  // 0 draws no highlight and 100 draws it unclipped. At 40 over a box 500 wide at x 150, it is
  // clipped to x 150..350.
  if (highlightPercent_ >= 1) {
    painter.save();
    if (highlightPercent_ <= 99) {
      // Only the width is limited: outline and glyph parts that reach above
      // or below the measured box belong to the highlighted part too.
      const qreal width = highlightPercent_ * box.width() / 100;
      painter.setClipRect(QRectF(box.left(), 0, width, windowSize_.height()));
    }
    if (highlightPen_) painter.strokePath(path, *highlightPen_);
    painter.fillPath(path, FillBrush(highlightMode_, highlightColor1_, highlightColor2_, box));
    painter.restore();
  }
  return image;
}

QString LyricsRenderer::ChooseFontFamily(const QStringList& installedFamilies, const QString& defaultFamily) {
  // Every installed family is checked against the preferred face before the fallback is tried, so
  // the order of the list cannot let the fallback win.
  for (const QString& face : {QString::fromUtf16(kLyricsPreferredFace), QString::fromUtf16(kLyricsFallbackFace)}) {
    for (const QString& family : installedFamilies) {
      // A family installed by several foundries is listed as "Name [Foundry]".
      if (family.compare(face, Qt::CaseInsensitive) == 0 ||
          family.startsWith(face + QStringLiteral(" ["), Qt::CaseInsensitive)) {
        return family;
      }
    }
  }
  return defaultFamily;
}

QString LyricsRenderer::InstalledFontFamily() {
  // When neither face is installed, the family of the application's GUI font is used.
  return ChooseFontFamily(QFontDatabase::families(), QGuiApplication::font().family());
}

}  // namespace qm
