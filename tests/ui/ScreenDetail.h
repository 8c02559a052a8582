#pragma once
// What a screen grab shows: whether a band of it holds drawn detail (text,
// frames) or is one flat colour, as a window that stopped drawing leaves it.

#include <QImage>
#include <QtGlobal>

namespace qm::test {

// How far apart two colours are, summed over the channels.
inline int Distance(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Whether a horizontal band of the image holds drawn detail (text, frames),
// not just one flat colour.
inline bool BandHasDetail(const QImage& image, int top, int bottom) {
  const QRgb flat = image.pixel(image.width() / 2, (top + bottom) / 2);
  int different = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); x += 3)
      if (Distance(image.pixel(x, y), flat) > 60) ++different;
  return different > 50;
}

}  // namespace qm::test
