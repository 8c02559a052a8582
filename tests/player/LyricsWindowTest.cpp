// The desktop text window as a widget (offscreen): its kind of window, what
// it shows, where it goes, the part that takes the mouse, and dragging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "QtPrinters.h"
#include "player/LyricsWindow.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Counts every pixel that is not fully transparent.
int VisiblePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
  }
  return count;
}

TEST(LyricsWindow, IsAFramelessTopmostToolWindowThatNeverTakesFocus) {
  LyricsWindow window;
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no task bar entry
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(window.isWindow());
}

TEST(LyricsWindow, ShowTextShowsTheWindowWithVisibleText) {
  LyricsWindow window;
  window.Place(QRect(0, 0, 800, 600), 600, 150);
  window.SetText(QString(), 0);
  // SetText alone does not show the window.
  ASSERT_FALSE(window.isVisible());
  EXPECT_EQ(VisiblePixels(window.grab().toImage()), 0);

  window.ShowText(u"Good morning\n早上好\n"_s, 40);
  EXPECT_TRUE(window.isVisible());
  // The window is shown without becoming the active window.
  EXPECT_FALSE(QApplication::activeWindow() == &window);
  const QImage shown = window.grab().toImage();
  // The grab is taken in device pixels, so its size is the window size times the pixel ratio.
  EXPECT_EQ(shown.size(), QSize(600, 150) * window.devicePixelRatio());
  EXPECT_GT(VisiblePixels(shown), 500);
  EXPECT_EQ(window.renderer().text(), u"Good morning\n早上好\n"_s);
  EXPECT_EQ(window.renderer().highlightPercent(), 40);

  // Emptying the text leaves nothing visible, though the window stays shown.
  window.SetText(QString(), 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(VisiblePixels(window.grab().toImage()), 0);
}

TEST(LyricsWindow, CreatePlacesItOnTheBottomOfThePrimaryScreensWorkArea) {
  LyricsWindow window;
  // A width of -1 stretches the window over the full width of the work area. The renderer is given
  // the same size as the window.
  window.Create(u"QimaSoft"_s, -1, 500);
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window.objectName(), u"QimaSoft"_s);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), LyricsWindowGeometry(workArea, -1, 500));
  EXPECT_EQ(window.renderer().windowSize(), window.size());
}

TEST(LyricsWindow, OnlyTheTextTakesTheMouse) {
  LyricsWindow window;
  window.Place(QRect(0, 0, 1000, 700), 1000, 300);
  window.SetText(QString(), 0);
  // With no text the input region is empty, and the mask covers nothing of the window, so every
  // click passes through.
  EXPECT_TRUE(window.InputRegion().isEmpty());
  EXPECT_FALSE(window.mask().intersects(window.rect()));

  window.SetText(u"Hello"_s, 0);
  const QRegion input = window.InputRegion();
  const QRect text = window.renderer().TextBox().toAlignedRect();
  EXPECT_TRUE(input.contains(text.center()));
  EXPECT_TRUE(input.boundingRect().contains(text));
  EXPECT_FALSE(input.contains(QPoint(5, 5)));  // the far corner lets clicks through
  // The mask is exactly the input region around the text, so only the text catches clicks.
  EXPECT_EQ(window.mask(), input);
}

TEST(LyricsWindow, DraggingWithTheLeftButtonMovesIt) {
  LyricsWindow window;
  window.Place(QRect(0, 0, 1200, 800), 600, 150);
  window.ShowText(u"Drag me"_s, 0);
  // Mouse events are sent only after the window is exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QPoint start = window.pos();
  const QPoint grip = window.renderer().TextBox().center().toPoint();

  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(&window, grip + QPoint(40, -30));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, -30));
  // The window moves by the same amount as the cursor, (40, -30).
  EXPECT_EQ(window.pos(), start + QPoint(40, -30));

  // The right button does not drag.
  const QPoint moved = window.pos();
  QTest::mousePress(&window, Qt::RightButton, Qt::NoModifier, grip);
  QTest::mouseMove(&window, grip + QPoint(25, 25));
  QTest::mouseRelease(&window, Qt::RightButton, Qt::NoModifier, grip + QPoint(25, 25));
  EXPECT_EQ(window.pos(), moved);
}

TEST(LyricsWindow, ResizingRedrawsForTheNewSize) {
  LyricsWindow window;
  window.Place(QRect(0, 0, 800, 600), 300, 100);
  window.ShowText(u"Hi"_s, 0);
  const QRectF before = window.renderer().TextBox();
  window.resize(500, 200);
  // Resizing passes the new size to the renderer, which centres the text box on the new centre,
  // (250, 100).
  EXPECT_EQ(window.renderer().windowSize(), QSize(500, 200));
  const QRectF after = window.renderer().TextBox();
  EXPECT_NEAR(after.center().x(), 250, 0.5);
  EXPECT_NEAR(after.center().y(), 100, 0.5);
  EXPECT_NE(before.center(), after.center());
}

}  // namespace
}  // namespace qm
