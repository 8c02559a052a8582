// The picture of the desktop text windows: transparency, layout of the text
// box, fills and the highlight overlay, and the choice of font face.

#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QImage>
#include <QLinearGradient>

#include <functional>
#include <vector>

#include "QtPrinters.h"
#include "player/LyricsRenderer.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Fill and highlight get different pure colours, so a glyph pixel shows which of the two painted
// it.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0xFF, 0x00);

// Columns [first, last] that hold a pixel that is not fully transparent;
// first = -1 when there is none.
struct Extent {
  // Both values stay -1 when no visible column is found.
  int first = -1;
  int last = -1;
};

// Scans column by column and stops at the first visible pixel of each column. first is set only
// once, while last moves on to every column that has one.
Extent VisibleColumns(const QImage& image) {
  Extent extent;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        if (extent.first < 0) extent.first = x;
        extent.last = x;
        break;
      }
    }
  }
  return extent;
}

// Counts over the half-open column range [fromX, toX). A negative toX means up to the image width.
int CountPixels(const QImage& image, const std::function<bool(QRgb)>& predicate, int fromX = 0, int toX = -1) {
  if (toX < 0) toX = image.width();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = fromX; x < toX; ++x) count += predicate(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

// A fully opaque pixel of exactly this colour: the inside of a glyph.
std::function<bool(QRgb)> Solid(const QColor& color) {
  // color.rgb() has alpha 255, so only fully opaque pixels of exactly that colour match.
  // Anti-aliased edges and premultiplied partial pixels are left out.
  return [rgb = color.rgb()](QRgb pixel) { return pixel == rgb; };
}

// Plain solid text with no outline or shadow, so that glyph insides have
// exactly the fill or highlight colour.
LyricsRenderer PlainRenderer(const QSize& window) {
  // The text is 40 pixels high, with outline widths of 0 and a transparent shadow. These are the
  // values that, per the next test, remove the pens and the shadow.
  LyricsRenderer renderer;
  renderer.SetWindowSize(window);
  renderer.SetFont(40);
  renderer.SetOutline(0, Qt::black);
  renderer.SetHighlightOutline(0, Qt::black);
  renderer.SetShadow(Qt::transparent);
  renderer.SetFill(kFillSolid, kRed, kRed);
  renderer.SetHighlight(kFillSolid, kGreen, kGreen);
  return renderer;
}

TEST(LyricsRenderer, DefaultsOfANewWindow) {
  const LyricsRenderer renderer;
  EXPECT_TRUE(renderer.text().isEmpty());
  EXPECT_EQ(renderer.highlightPercent(), 0);
  EXPECT_EQ(renderer.font().pixelSize(), kLyricsDefaultFontSize);
  EXPECT_EQ(renderer.font().family(), LyricsRenderer::InstalledFontFamily());
  EXPECT_EQ(renderer.fillMode(), kFillMirroredGradient);
  EXPECT_EQ(renderer.fillColor1(), QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(renderer.fillColor2(), QColor(0xFF, 0xAC, 0x00));
  EXPECT_EQ(renderer.highlightMode(), kFillMirroredGradient);
  EXPECT_EQ(renderer.highlightColor1(), QColor(0xFF, 0x64, 0x1A));
  EXPECT_EQ(renderer.highlightColor2(), QColor(0xFF, 0xFF, 0x00));
  ASSERT_TRUE(renderer.outlinePen().has_value());
  // By default the outline is one pixel wide and opaque black. The shadow is black at alpha 150,
  // offset by one pixel.
  EXPECT_EQ(renderer.outlinePen()->widthF(), 1.0);
  EXPECT_EQ(renderer.outlinePen()->color(), QColor(0, 0, 0, 255));
  ASSERT_TRUE(renderer.shadowColor().has_value());
  EXPECT_EQ(*renderer.shadowColor(), QColor(0, 0, 0, 150));
  EXPECT_EQ(renderer.shadowOffset(), 1);
  ASSERT_TRUE(renderer.highlightPen().has_value());
  EXPECT_EQ(renderer.highlightPen()->color(), QColor(0, 0, 0, 255));
}

TEST(LyricsRenderer, PensAndShadowExistOnlyWhenVisible) {
  struct Case {
    qreal width;
    QColor color;
    bool pen;     // outline and highlight outline
    bool shadow;  // shadow with the same colour
  };
  // A width of 0 or below removes both pens but keeps the shadow. Alpha 0 removes the pens and the
  // shadow even at width 2. Alpha 1 at width 2.5 keeps all three, so any colour that is not fully
  // transparent counts.
  for (const Case& c : {Case{1.0, QColor(0, 0, 0, 255), true, true}, Case{0.0, QColor(0, 0, 0, 255), false, true},
                        Case{-2.0, QColor(0, 0, 0, 255), false, true}, Case{2.0, QColor(0, 0, 0, 0), false, false},
                        Case{2.5, QColor(10, 20, 30, 1), true, true}}) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " alpha " << c.color.alpha());
    LyricsRenderer renderer;
    renderer.SetOutline(c.width, c.color);
    renderer.SetHighlightOutline(c.width, c.color);
    renderer.SetShadow(c.color);
    EXPECT_EQ(renderer.outlinePen().has_value(), c.pen);
    EXPECT_EQ(renderer.highlightPen().has_value(), c.pen);
    EXPECT_EQ(renderer.shadowColor().has_value(), c.shadow);
    if (c.pen) {
      EXPECT_EQ(renderer.outlinePen()->widthF(), c.width);
    }
  }
}

TEST(LyricsRenderer, HighlightPercentIsClamped) {
  struct Case {
    int given;
    int kept;
  };
  LyricsRenderer renderer;
  // One renderer serves all cases, so each SetText overwrites the last value. The percent is held
  // to 0..100, for example -5 gives 0 and 250 gives 100.
  for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{37, 37}, Case{100, 100}, Case{250, 100}}) {
    renderer.SetText(u"abc"_s, c.given);
    EXPECT_EQ(renderer.highlightPercent(), c.kept) << "given " << c.given;
  }
}

TEST(LyricsRenderer, SetFontTakesSizeAndStyleBits) {
  LyricsRenderer renderer;
  renderer.SetFont(72, kFontBold | kFontItalic | kFontUnderline);
  EXPECT_EQ(renderer.font().pixelSize(), 72);
  EXPECT_TRUE(renderer.font().bold());
  EXPECT_TRUE(renderer.font().italic());
  EXPECT_TRUE(renderer.font().underline());
  EXPECT_FALSE(renderer.font().strikeOut());
  // kFontRegular clears the bold and italic set by the previous call, so the style bits replace
  // the old ones rather than adding to them.
  renderer.SetFont(30, kFontRegular);
  EXPECT_EQ(renderer.font().pixelSize(), 30);
  EXPECT_FALSE(renderer.font().bold());
  EXPECT_FALSE(renderer.font().italic());
}

TEST(LyricsRenderer, EmptyTextLeavesEveryPixelTransparent) {
  // Line breaks alone are empty text too: the owners end every part with one.
  for (const QString& text : {QString(), u"\n"_s, u"\n\n"_s, u"\r\n"_s}) {
    LyricsRenderer renderer;  // outline and shadow on, as by default
    renderer.SetWindowSize(QSize(300, 80));
    renderer.SetText(text, 100);
    EXPECT_TRUE(renderer.TextBox().isEmpty());
    const QImage image = renderer.Render();
    ASSERT_EQ(image.size(), QSize(300, 80));
    EXPECT_EQ(CountPixels(image, [](QRgb p) { return qAlpha(p) != 0; }), 0) << text.toStdString();
  }
}

TEST(LyricsRenderer, PictureHasTheWindowSizeTimesThePixelRatio) {
  LyricsRenderer renderer;
  renderer.SetWindowSize(QSize(200, 60));
  renderer.SetText(u"Hi"_s, 0);
  // The picture scales by the pixel ratio: 200x60 at 1.5 gives 300x90, and qRound covers
  // fractional results. A zero window size gives a null image.
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    const QImage image = renderer.Render(ratio);
    EXPECT_EQ(image.size(), QSize(qRound(200 * ratio), qRound(60 * ratio))) << ratio;
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(CountPixels(image, [](QRgb p) { return qAlpha(p) != 0; }), 0) << ratio;
  }
  renderer.SetWindowSize(QSize(0, 0));
  EXPECT_TRUE(renderer.Render().isNull());
}

TEST(LyricsRenderer, ShortTextIsCentred) {
  LyricsRenderer renderer = PlainRenderer(QSize(400, 120));
  renderer.SetText(u"Hello\n"_s, 0);
  const QRectF box = renderer.TextBox();
  // The box is centred on the window's centre, here (200, 60).
  EXPECT_NEAR(box.center().x(), 200, 0.5);
  EXPECT_NEAR(box.center().y(), 60, 0.5);
  EXPECT_LT(box.width(), 400);

  const Extent columns = VisibleColumns(renderer.Render());
  ASSERT_GE(columns.first, 0);
  // The glyphs' side bearings differ by a few pixels at most.
  EXPECT_NEAR(columns.first, 400 - 1 - columns.last, 6);
  EXPECT_GT(columns.first, 100);
}

TEST(LyricsRenderer, TwoLinesShareTheBoxAndEachIsCentred) {
  LyricsRenderer renderer = PlainRenderer(QSize(400, 200));
  renderer.SetText(u"Hello\nI\n"_s, 0);
  const QRectF box = renderer.TextBox();
  const QFontMetricsF metrics(renderer.font());
  // The box is as wide as the wider line, Hello. Its height is two line heights plus one leading,
  // the gap between the lines.
  EXPECT_NEAR(box.width(), metrics.horizontalAdvance(u"Hello"_s), 0.5);
  EXPECT_NEAR(box.height(), 2 * metrics.height() + metrics.leading(), 0.5);
  EXPECT_NEAR(box.center().y(), 100, 0.5);

  // The narrow second line sits in the middle of the window.
  const QImage image = renderer.Render();
  // The second line starts one line spacing below the box top. Rounding up keeps the first line's
  // pixels out of the cropped lower part.
  const int secondLineTop = qCeil(box.top() + metrics.lineSpacing());
  const QImage lower = image.copy(0, secondLineTop, 400, image.height() - secondLineTop);
  const Extent columns = VisibleColumns(lower);
  ASSERT_GE(columns.first, 0);
  EXPECT_NEAR((columns.first + columns.last) / 2.0, 200, 6);
}

TEST(LyricsRenderer, TextWiderThanTheWindowStartsAtTheLeftEdgeAndIsCut) {
  LyricsRenderer renderer = PlainRenderer(QSize(200, 80));
  renderer.SetText(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s, 0);
  const QRectF box = renderer.TextBox();
  // A line wider than the window clamps the box to the window: left 0, width 200. The glyphs then
  // run from the left edge to the last column.
  EXPECT_EQ(box.left(), 0);
  EXPECT_EQ(box.width(), 200);

  const Extent columns = VisibleColumns(renderer.Render());
  EXPECT_GE(columns.first, 0);
  // A few pixels of side bearing are allowed before the first W.
  EXPECT_LE(columns.first, 4);
  EXPECT_EQ(columns.last, 199);  // drawn up to the right edge and cut there
}

TEST(LyricsRenderer, HighlightCoversTheGivenShareOfTheText) {
  struct Case {
    int percent;
    bool redLeft, greenLeft;    // in the left third of the box
    bool redRight, greenRight;  // in the right third of the box
  };
  for (const Case c : {Case{0, true, false, true, false}, Case{50, false, true, true, false},
                       Case{100, false, true, false, true}}) {
    SCOPED_TRACE(c.percent);
    LyricsRenderer renderer = PlainRenderer(QSize(500, 100));
    renderer.SetText(u"MMMMMMMM"_s, c.percent);
    const QRectF box = renderer.TextBox();
    const QImage image = renderer.Render();
    // The box is split into thirds; a box 300 wide gives a third of 100. At 50 percent the left
    // third is all highlight and the right third all fill, and at 0 and 100 only one colour
    // appears.
    const int third = qRound(box.width() / 3);
    const int leftEnd = qRound(box.left()) + third;
    const int rightStart = qRound(box.right()) - third;
    EXPECT_EQ(CountPixels(image, Solid(kRed), 0, leftEnd) > 0, c.redLeft);
    EXPECT_EQ(CountPixels(image, Solid(kGreen), 0, leftEnd) > 0, c.greenLeft);
    EXPECT_EQ(CountPixels(image, Solid(kRed), rightStart) > 0, c.redRight);
    EXPECT_EQ(CountPixels(image, Solid(kGreen), rightStart) > 0, c.greenRight);
  }
}

TEST(LyricsRenderer, HighlightAtFullWidthLeavesNoFillColourAnywhere) {
  LyricsRenderer renderer = PlainRenderer(QSize(500, 100));
  renderer.SetText(u"Good morning"_s, 100);
  const QImage image = renderer.Render();
  EXPECT_GT(CountPixels(image, Solid(kGreen)), 0);
  // Any pixel with more red than green, even an anti-aliased edge, would show some fill left
  // uncovered by a full highlight.
  EXPECT_EQ(CountPixels(image, [](QRgb p) { return qRed(p) > qGreen(p) && qAlpha(p) > 0; }), 0);
}

TEST(LyricsRenderer, ShadowIsDrawnOffsetBelowAndRight) {
  LyricsRenderer renderer = PlainRenderer(QSize(300, 100));
  renderer.SetText(u"I"_s, 0);
  const Extent without = VisibleColumns(renderer.Render());
  renderer.SetShadow(QColor(0, 0, 255, 255));
  renderer.SetShadowOffset(5);
  const QImage image = renderer.Render();
  const Extent with = VisibleColumns(image);
  // An offset of 5 leaves the leftmost column in place and moves the rightmost by at least 4.
  // Opaque blue pixels show the shadow where the glyph does not cover it.
  EXPECT_EQ(with.first, without.first);
  EXPECT_GE(with.last, without.last + 4);
  EXPECT_GT(CountPixels(image, Solid(QColor(0, 0, 255))), 0);
}

// The gradient of a fill mode over a box from y = 100 to y = 200.
TEST(LyricsRenderer, FillBrushFollowsTheMode) {
  const QRectF box(10, 100, 300, 100);
  struct Case {
    int mode;
    bool gradient;
    qreal endY;
    QGradient::Spread spread;
  };
  // Vertical mode runs from the box top at 100 to its bottom at 200. Mirrored mode ends at the
  // middle, 150, and reflects, so the bottom half returns to the first colour. Solid mode and an
  // unknown mode such as 7 give a plain brush of the first colour.
  for (const Case c : {Case{kFillVerticalGradient, true, 200, QGradient::PadSpread},
                       Case{kFillMirroredGradient, true, 150, QGradient::ReflectSpread},
                       Case{kFillSolid, false, 0, QGradient::PadSpread}, Case{7, false, 0, QGradient::PadSpread}}) {
    SCOPED_TRACE(c.mode);
    const QBrush brush = LyricsRenderer::FillBrush(c.mode, kRed, kGreen, box);
    if (!c.gradient) {
      EXPECT_EQ(brush.style(), Qt::SolidPattern);
      EXPECT_EQ(brush.color(), kRed);
      continue;
    }
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const auto* gradient = static_cast<const QLinearGradient*>(brush.gradient());
    // The x coordinates are 0 because only the vertical direction matters.
    EXPECT_EQ(gradient->start(), QPointF(0, 100));
    EXPECT_EQ(gradient->finalStop(), QPointF(0, c.endY));
    EXPECT_EQ(gradient->spread(), c.spread);
    const QGradientStops stops = gradient->stops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops.front(), QGradientStop(0, kRed));
    EXPECT_EQ(stops.back(), QGradientStop(1, kGreen));
  }
}

// The fill reaches the glyphs: down the stem of a tall "I" the green share
// rises all the way (vertical), peaks at the box's middle (mirrored) or
// stays nil (solid red).
TEST(LyricsRenderer, GlyphsAreFilledWithTheModesGradient) {
  enum class Shape { Rising, Peak, Flat };
  struct Case {
    int mode;
    Shape shape;
  };
  for (const Case c : {Case{kFillVerticalGradient, Shape::Rising}, Case{kFillMirroredGradient, Shape::Peak},
                       Case{kFillSolid, Shape::Flat}, Case{5, Shape::Flat}}) {
    SCOPED_TRACE(c.mode);
    LyricsRenderer renderer = PlainRenderer(QSize(200, 200));
    renderer.SetFont(120);
    renderer.SetFill(c.mode, kRed, kGreen);
    renderer.SetText(u"I"_s, 0);
    const QImage image = renderer.Render();
    // The stem: the column with the most opaque pixels.
    int stem = -1, best = 0;
    for (int x = 0; x < image.width(); ++x) {
      int opaque = 0;
      for (int y = 0; y < image.height(); ++y) opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
      // The stem is the column with the most fully opaque pixels.
      if (opaque > best) best = opaque, stem = x;
    }
    ASSERT_GT(best, 40);
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(stem, y)) == 255) rows.push_back(y);
    }
    // The sample rows must lie inside the stem, at least 5 pixels from either end. The green
    // channel then measures the share of the second colour.
    const int middle = qRound(renderer.TextBox().center().y());
    ASSERT_GT(middle, rows.front() + 5);
    ASSERT_LT(middle, rows.back() - 5);
    const int top = qGreen(image.pixel(stem, rows.front()));
    const int mid = qGreen(image.pixel(stem, middle));
    const int bottom = qGreen(image.pixel(stem, rows.back()));
    switch (c.shape) {
      case Shape::Rising:
        EXPECT_LT(top, mid);
        EXPECT_LT(mid, bottom);
        break;
      case Shape::Peak:
        EXPECT_LT(top, mid);
        EXPECT_GT(mid, bottom);
        // Above 240 means the middle is close to pure second colour, where the mirrored gradient
        // turns back.
        EXPECT_GT(mid, 240);  // the second colour itself at the middle
        break;
      case Shape::Flat:
        // With a red solid fill, including the unknown mode 5, no green appears anywhere on the
        // stem.
        EXPECT_EQ(top, 0);
        EXPECT_EQ(mid, 0);
        EXPECT_EQ(bottom, 0);
        break;
    }
  }
}

TEST(LyricsRenderer, SetAllColorsMakesBothFillsSolid) {
  LyricsRenderer renderer;
  const QColor orange(0xFF, 0x99, 0x12);
  renderer.SetAllColors(orange);
  EXPECT_EQ(renderer.fillMode(), kFillSolid);
  EXPECT_EQ(renderer.highlightMode(), kFillSolid);
  for (const QColor& c :
       {renderer.fillColor1(), renderer.fillColor2(), renderer.highlightColor1(), renderer.highlightColor2()}) {
    EXPECT_EQ(c, orange);
  }
}

TEST(LyricsWindowGeometry, CentredOnTheBottomOfTheWorkArea) {
  struct Case {
    QRect workArea;
    int width, height;
    QRect expected;
  };
  // The expected rectangles follow from this area. 800x500 gives x = (1920-800)/2 = 560 and y =
  // 30+1010-500 = 540. A width of -1 gives the full 1920, and a height of -1 or -5 gives 150. On
  // the second screen, x = 1920+(1280-1000)/2 = 2060 and y = 1024-150 = 874. A width of 2000 gives
  // x = -40, so it is not clamped to the area.
  const QRect area(0, 30, 1920, 1010);  // a panel of 30 pixels at the top
  for (const Case& c : {Case{area, 800, 500, QRect(560, 540, 800, 500)},
                        Case{area, -1, -1, QRect(0, 890, 1920, 150)},
                        Case{area, -1, 500, QRect(0, 540, 1920, 500)},
                        Case{QRect(1920, 0, 1280, 1024), 1000, -5, QRect(2060, 874, 1000, 150)},
                        Case{area, 2000, 100, QRect(-40, 940, 2000, 100)}}) {
    EXPECT_EQ(LyricsWindowGeometry(c.workArea, c.width, c.height), c.expected)
        << c.width << " x " << c.height;
  }
}

TEST(LyricsRenderer, ChooseFontFamily) {
  const QString preferred = QString::fromUtf16(kLyricsPreferredFace);
  const QString fallback = QString::fromUtf16(kLyricsFallbackFace);
  struct Case {
    const char* name;
    QStringList installed;
    QString expected;
  };
  // The preferred face wins wherever it appears in the list. The fallback also matches in lower
  // case or with a bracketed foundry, and is returned as installed. A longer name is a different
  // face. With neither face installed, the given default is returned.
  for (const Case& c : {
           Case{"preferred installed", {u"DejaVu Sans"_s, fallback, preferred}, preferred},
           Case{"only the fallback", {u"DejaVu Sans"_s, fallback}, fallback},
           Case{"fallback in other case", {u"noto sans cjk sc"_s}, u"noto sans cjk sc"_s},
           Case{"fallback with its foundry", {u"Noto Sans CJK SC [GOOG]"_s}, u"Noto Sans CJK SC [GOOG]"_s},
           Case{"a longer name is another face", {u"Noto Sans CJK SC Black"_s}, u"Sans Default"_s},
           Case{"neither", {u"DejaVu Sans"_s, u"Liberation Serif"_s}, u"Sans Default"_s},
           Case{"nothing installed", {}, u"Sans Default"_s},
       }) {
    EXPECT_EQ(LyricsRenderer::ChooseFontFamily(c.installed, u"Sans Default"_s), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qm
