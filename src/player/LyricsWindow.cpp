/*
 * Shows a LyricsRenderer's picture in a frameless, top-most tool window. Each text change or
 * resize runs Redraw. Redraw renders the picture at the window's pixel ratio, masks the window to
 * the text's input region and schedules a paint. paintEvent copies the picture over a cleared
 * background, rendering it again when the ratio has changed. Inside the mask, a left press drags
 * the window through the window manager where it can, otherwise by following the pointer.
 */
#include "player/LyricsWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qm {

LyricsWindow::LyricsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  // The renderer gets the window size before the first render; Redraw sets it again on every call.
  renderer_.SetWindowSize(size());
  Redraw();
}

void LyricsWindow::Create(const QString& name, int width, int height) {
  setObjectName(name);
  setWindowTitle(name);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the work area is empty; Place then gives, for width -1 and height -1, a
  // 0 x 150 window at (0, -150).
  const QRect workArea = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
  Place(workArea, width, height);
  show();
}

void LyricsWindow::Place(const QRect& workArea, int width, int height) {
  setGeometry(LyricsWindowGeometry(workArea, width, height));
}

void LyricsWindow::SetText(const QString& text, int percent) {
  renderer_.SetText(text, percent);
  Redraw();
}

void LyricsWindow::ShowText(const QString& text, int percent) {
  SetText(text, percent);
  if (!isVisible()) show();
}

void LyricsWindow::SetFont(int size, int style) { renderer_.SetFont(size, style); }

void LyricsWindow::SetOutline(qreal width, const QColor& color) { renderer_.SetOutline(width, color); }

void LyricsWindow::SetShadow(const QColor& color) { renderer_.SetShadow(color); }

void LyricsWindow::SetHighlightOutline(qreal width, const QColor& color) {
  renderer_.SetHighlightOutline(width, color);
}

QRegion LyricsWindow::InputRegion() const {
  const QRectF box = renderer_.TextBox();
  if (box.isEmpty()) return QRegion();
  // The wider of the two pens counts, and half of a stroke lies outside the glyph edge.
  qreal pen = 0;
  if (renderer_.outlinePen()) pen = std::max(pen, renderer_.outlinePen()->widthF());
  if (renderer_.highlightPen()) pen = std::max(pen, renderer_.highlightPen()->widthF());
  // Room for the outline, the shadow and glyphs that reach past their advance.
  const qreal margin = pen / 2 + std::abs(renderer_.shadowOffset()) +
                       std::max<qreal>(4, renderer_.font().pixelSize() / 8.0);
  return QRegion(box.adjusted(-margin, -margin, margin, margin).toAlignedRect().intersected(rect()));
}

void LyricsWindow::Redraw() {
  renderer_.SetWindowSize(size());
  picture_ = renderer_.Render(devicePixelRatioF());
  const QRegion input = InputRegion();
  // An empty mask would mean "no mask"; a region outside the window makes
  // the whole window transparent to the mouse instead.
  setMask(input.isEmpty() ? QRegion(-1, -1, 1, 1) : input);
  update();
}

void LyricsWindow::paintEvent(QPaintEvent* event) {
  // The picture is rendered again when the window's pixel ratio differs from the picture's, or
  // when there is no picture yet.
  if (!qFuzzyCompare(picture_.devicePixelRatio(), devicePixelRatioF()) || picture_.size().isEmpty()) {
    picture_ = renderer_.Render(devicePixelRatioF());
  }
  QPainter painter(this);
  // Source composition replaces the pixels instead of blending over them, so transparent areas
  // clear what the last frame drew there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(event->rect(), Qt::transparent);
  if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
}

void LyricsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redraw();
}

void LyricsWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  // The window manager moves the window as it would by its caption; where
  // it cannot, the window follows the mouse itself.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  // The global press point and the window position are kept; each move adds the pointer's
  // displacement to that position.
  dragStartGlobal_ = event->globalPosition().toPoint();
  dragStartPos_ = pos();
}

void LyricsWindow::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a manual drag or without the left button held go to QWidget unchanged.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  event->accept();
  move(dragStartPos_ + event->globalPosition().toPoint() - dragStartGlobal_);
}

void LyricsWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button's release ends a manual drag.
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace qm
