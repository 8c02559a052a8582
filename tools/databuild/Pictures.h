#pragma once
// The pictures of the program folder, painted with Qt: the word pictures of
// the word list (an emoji of a concrete noun with the word under it), the
// renderings of words and letters in the four colours of the exercise
// pages, the blank cells, the option markers of the tests and the sound cell.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace qm::databuild {

// The colours of the image kinds 100 to 103: weak black, green, blue, red.
QColor ImageKindColour(int kind);

// A word or letter in one colour on a transparent ground: 60 pixels high, a
// letter in a 60 × 60 square, a longer text as wide as it needs.
QImage RenderText(const QString& text, const QColor& colour);

// The picture of a word: the emoji large on white, the word under it.
QImage RenderWordPicture(const QString& word, const QString& emoji);

QByteArray PngBytes(const QImage& image);
QByteArray JpegBytes(const QImage& image);

// AppData/Common/EngWordPng.data (keyed by the word) and the page that shows
// the extracted picture.
bool WriteWordPictures(const QString& programFolder, const QString& profile);
// The image stores of kinds 100 to 103: the letters a to z and A to Z and
// every recorded word and phrase of the profile.
bool WriteWordImageStores(const QString& programFolder, const QString& profile);
// The fixed pictures: blank cells, the question cell, the option markers of
// the tests (black, green, red / 1.png to 4.png), Audio.png and BlankGray.png.
bool WriteFixedPictures(const QString& programFolder);

// The page that shows the extracted word picture.
QByteArray WordPicturePage();

}  // namespace qm::databuild
