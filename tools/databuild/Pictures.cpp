/*
 * Paints the program folder's images with QPainter and writes them out. Word pictures go as JPEG
 * into a blob store, together with an HTML page that shows the extracted one. Text renderings of
 * letters and words go into four PNG blob stores, one per colour kind. Fixed PNG files are saved
 * beside the pages that use them. Small helpers create a filled ARGB image, choose the font and
 * encode into memory, and SaveImage creates the folder before writing atomically. Each Write
 * function takes its paths from AppPaths::Build on the program folder and its words from the
 * source tables for the profile.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

#include "BlobStore.h"
#include "MediaSources.h"
#include "app/AppPaths.h"
#include "lexicon/Lexicon.h"
#include "platform/TextFile.h"

namespace qm::databuild {
namespace {

// The edge of a cell image. It sets the size of the markers, the speaker and the grey blanks, and
// the height and minimum width of rendered text.
constexpr int kCellSize = 60;
// The edge of a word picture and of the white blank.
constexpr int kPictureSize = 240;
// The light grey of the exercise pages' background.
const QColor kPageGrey(0xCF, 0xCF, 0xCF);

QFont TextFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// The premultiplied ARGB format lets a Qt::transparent fill give a clear ground for the text and
// marker images.
QImage NewImage(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QImage SolidImage(int width, int height, const QColor& colour) { return NewImage(width, height, colour); }

// A round option marker: neutral is a dark ring on grey, correct and wrong
// are filled discs; the option number sits in the middle.
QImage RenderMarker(int number, const QColor& fill, const QColor& ring, const QColor& digit) {
  QImage image = NewImage(kCellSize, kCellSize, Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ring, 4));
  painter.setBrush(fill);
  // The circle is inset by 3 pixels so the 4-pixel ring, which is drawn centred on the outline,
  // stays inside the 60-pixel cell.
  painter.drawEllipse(QRectF(3, 3, kCellSize - 6, kCellSize - 6));
  painter.setPen(digit);
  painter.setFont(TextFont(30, true));
  painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
  return image;
}

// A loudspeaker with two sound waves.
QImage RenderSpeaker() {
  QImage image = NewImage(kCellSize, kCellSize, Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x30, 0x60, 0xB0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  QPainterPath body;
  // The body is a box from x 8 to 18 widening into a cone up to x 30. All points lie inside the
  // 60-pixel cell.
  body.moveTo(8, 22);
  body.lineTo(18, 22);
  body.lineTo(30, 10);
  body.lineTo(30, 50);
  body.lineTo(18, 38);
  body.lineTo(8, 38);
  body.closeSubpath();
  painter.drawPath(body);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
  // Arc angles are in sixteenths of a degree, so each wave is a 100° arc centred on the three
  // o'clock direction, to the right of the cone.
  painter.drawArc(QRectF(24, 18, 16, 24), -50 * 16, 100 * 16);
  painter.drawArc(QRectF(22, 10, 28, 40), -50 * 16, 100 * 16);
  return image;
}

bool SaveImage(const QString& path, const QImage& image) {
  // The parent folder is created first, because the fixed pictures go into subfolders such as
  // black/ and green/.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return WriteFileAtomically(path, PngBytes(image));
}

}  // namespace

QColor ImageKindColour(int kind) {
  switch (kind) {
    case 100: return QColor(0x40, 0x40, 0x40);
    case 101: return QColor(0x1E, 0x96, 0x32);
    case 102: return QColor(0x1E, 0x5A, 0xC8);
    case 103: return QColor(0xD2, 0x23, 0x23);
    // Any kind outside 100 to 103 is drawn black.
    default: return QColor(Qt::black);
  }
}

QImage RenderText(const QString& text, const QColor& colour) {
  const QFont font = TextFont(40, true);
  const QFontMetrics metrics(font);
  // The 16 pixels give 8 pixels of margin on each side. For example, text 100 pixels wide gives an
  // image 116 wide, while a letter 25 wide gives 41, raised to the 60-pixel minimum.
  const int width = std::max(kCellSize, metrics.horizontalAdvance(text) + 16);
  QImage image = NewImage(width, kCellSize, Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

QImage RenderWordPicture(const QString& word, const QString& emoji) {
  QImage image = NewImage(kPictureSize, kPictureSize, Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  QFont emojiFont(QStringLiteral("Noto Color Emoji"));
  emojiFont.setPixelSize(130);
  painter.setFont(emojiFont);
  // The emoji is centred in a band from y 8 to 178, and the word in a band from y 180 to 232 below
  // it.
  painter.drawText(QRect(0, 8, kPictureSize, 170), Qt::AlignCenter, emoji);
  painter.setFont(TextFont(30, false));
  painter.setPen(QColor(0x33, 0x33, 0x33));
  painter.drawText(QRect(0, 180, kPictureSize, 52), Qt::AlignCenter, word);
  return image;
}

// The image is encoded into a memory buffer, so the bytes can go into a blob store or to
// WriteFileAtomically.
QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray JpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no alpha channel, so the image is converted to RGB32 first, then saved at quality 88.
  image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 88);
  return bytes;
}

QByteArray WordPicturePage() {
  // The picture is extracted into EngWordPng.jpg beside the page before the
  // page is shown; the time in its address keeps the browser from showing
  // the previous word's picture from its cache. A word without a picture
  // leaves the page empty instead of a broken image.
  return QByteArrayLiteral(
      "<!DOCTYPE html>\n"
      "<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>EngWordPng</title>\n"
      "<style>\n"
      "  html, body { margin: 0; padding: 0; height: 100%; background: #FFFFFF; }\n"
      "  body { display: flex; align-items: center; justify-content: center; }\n"
      "  img { max-width: 96%; max-height: 96%; }\n"
      "</style>\n</head>\n<body>\n"
      "<img id=\"picture\" alt=\"\" onerror=\"this.style.display='none'\">\n"
      "<script>\n"
      "  document.getElementById('picture').src = 'EngWordPng.jpg?' + Date.now();\n"
      "</script>\n"
      "</body>\n</html>\n");
}

bool WriteWordPictures(const QString& programFolder, const QString& profile) {
  const AppPaths paths = AppPaths::Build(programFolder, QString());
  const auto pictures = PictureWords(profile);
  if (pictures.isEmpty()) {
    std::fprintf(stderr, "databuild: no picture words under %s\n", qPrintable(SourceDataFolder()));
    return false;
  }
  QList<BlobRow> rows;
  // The rows are keyed by the trimmed word, while the picture shows the word as given.
  for (const auto& [word, emoji] : pictures) rows.append({word.trimmed(), JpegBytes(RenderWordPicture(word, emoji))});
  // The page is written only after the store has been written; a failed store returns false before
  // printing.
  if (!WriteBlobStore(paths.engWordPngStore, QStringLiteral("picture"), rows)) return false;
  std::printf("databuild: %lld word pictures\n", static_cast<long long>(rows.size()));
  return WriteFileAtomically(paths.engWordPngHtml, WordPicturePage());
}

bool WriteWordImageStores(const QString& programFolder, const QString& profile) {
  const AppPaths paths = AppPaths::Build(programFolder, QString());
  QStringList keys;
  // The letter keys come in pairs: a, A, b, B and so on up to z, Z, which is 52 keys.
  for (char16_t c = u'a'; c <= u'z'; ++c) keys << QString(QChar(c)) << QString(QChar(c - u'a' + u'A'));
  for (const QString& word : RecordedWords(profile))
    if (!keys.contains(word.trimmed())) keys << word.trimmed();
  QElapsedTimer timer;
  timer.start();
  // The loop stops at the first store that fails to write; stores already written stay on disk.
  for (int kind = 100; kind <= 103; ++kind) {
    QList<BlobRow> rows;
    rows.reserve(keys.size());
    const QColor colour = ImageKindColour(kind);
    for (const QString& key : keys) rows.append({key, PngBytes(RenderText(key, colour))});
    if (!WriteBlobStore(ImageStorePath(paths, kind), QStringLiteral("png"), rows)) return false;
  }
  std::printf("databuild: 4 image stores of %lld keys in %.1f s\n", static_cast<long long>(keys.size()),
              timer.elapsed() / 1000.0);
  return true;
}

bool WriteFixedPictures(const QString& programFolder) {
  const AppPaths paths = AppPaths::Build(programFolder, QString());
  // The test pictures go into the folder of the test question pages, so the test path always ends
  // in a slash.
  const QString test = QFileInfo(paths.testQuestionPagePattern).absolutePath() + u'/';
  // This && chain stops at its first failed save, so the files after it in the chain are not
  // written.
  bool ok = SaveImage(paths.grayBlankPng, SolidImage(kCellSize, kCellSize, kPageGrey)) &&
            SaveImage(paths.blankPng, SolidImage(kPictureSize, kPictureSize, Qt::white)) &&
            // The game pages blank a cell with a copy beside themselves.
            SaveImage(QFileInfo(paths.gamePagePattern).absolutePath() + QStringLiteral("/GrayBlank.png"),
                      SolidImage(kCellSize, kCellSize, kPageGrey)) &&
            SaveImage(test + QStringLiteral("BlankGray.png"), SolidImage(8, 8, kPageGrey)) &&
            SaveImage(test + QStringLiteral("Audio.png"), RenderSpeaker());

  QImage question = SolidImage(kCellSize, kCellSize, kPageGrey);
  {
    QPainter painter(&question);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(TextFont(44, true));
    // A blue question mark, in the colour of kind 102, on the page grey.
    painter.setPen(ImageKindColour(102));
    painter.drawText(question.rect(), Qt::AlignCenter, QStringLiteral("?"));
  }
  // SaveImage comes before && ok, so every save below runs even after an earlier failure, and ok
  // still collects the failures.
  ok = SaveImage(paths.hzQuestionPng, question) && ok;

  const QColor dark(0x55, 0x55, 0x55);
  for (int n = 1; n <= 4; ++n) {
    // The neutral markers are white discs with a dark ring and digit. The green and red ones are
    // filled with their kind colour, ringed with a version darkened by a factor of 1.3, and carry
    // a white digit.
    ok = SaveImage(test + QStringLiteral("black/%1.png").arg(n), RenderMarker(n, Qt::white, dark, dark)) && ok;
    ok = SaveImage(test + QStringLiteral("green/%1.png").arg(n),
                   RenderMarker(n, ImageKindColour(101), ImageKindColour(101).darker(130), Qt::white)) && ok;
    ok = SaveImage(test + QStringLiteral("red/%1.png").arg(n),
                   RenderMarker(n, ImageKindColour(103), ImageKindColour(103).darker(130), Qt::white)) && ok;
  }
  return ok;
}

}  // namespace qm::databuild
