// The picture of the 学习 page, looked at as the pupil sees it: the main
// window offscreen, entries of the word list loaded by a click, the picture
// widget grabbed and its pixels counted.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <vector>

#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "frame/MainWindow.h"
#include "lexicon/PlaylistPage.h"
#include "study/WordListMode.h"
#include "study/WordListPage.h"
#include "study/WordListPane.h"
#include "WindowFixture.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// A word picture as the data builder stores it: a JPEG, here a disc of one
// colour on white.
QByteArray DiscPicture(const QColor& colour) {
  QImage image(240, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QPoint(120, 110), 90, 90);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return bytes;
}

struct Pixels {
  int red = 0;
  int blue = 0;
  int other = 0;  // neither white nor one of the two discs' colours
};

Pixels CountPixels(const QImage& shot) {
  Pixels count;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
        ++count.red;
      else if (c.blue() > 180 && c.red() < 90 && c.green() < 110)
        ++count.blue;
      else if (c.red() < 235 || c.green() < 235 || c.blue() < 235)
        ++count.other;
    }
  return count;
}

class WordPictureTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    MakeStore(folder_.paths().engWordPngStore, kBlobTable,
              {{Cell::Utf8(u"cat"_s), Cell::Bytes(DiscPicture(QColor(220, 30, 30)))},
               {Cell::Utf8(u"dog"_s), Cell::Bytes(DiscPicture(QColor(30, 60, 220)))}});
  }
};

TEST_F(WordPictureTest, TheLoadedEntrysPictureIsDrawnAndAWordWithoutOneLeavesItBlank) {
  window_->ChooseModeCategory(5);
  window_->playlistPage().wordText()->setPlainText(u"cat\ndog\npear\n"_s);
  ASSERT_TRUE(window_->ChooseModeCategory(3));
  WordListPage* page = window_->wordListMode().page();
  QWidget* picture = page->picture();
  ASSERT_TRUE(QTest::qWaitFor([picture] { return picture->isVisible(); }, 5000));
  ASSERT_GE(picture->width(), 80);
  ASSERT_GE(picture->height(), 80);

  struct Case {
    int row;
    QString word;
    bool red;
    bool blue;
  };
  // The same file holds each entry's picture in turn: each is drawn afresh.
  const std::vector<Case> cases = {
      {0, u"cat"_s, true, false},
      {1, u"dog"_s, false, true},
      {2, u"pear"_s, false, false},
      {0, u"cat"_s, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    page->rowClicked(c.row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->wordListMode().pane().CurrentWord() == c.word; }, 5000));
    const QImage shot = picture->grab().toImage();
    const Pixels count = CountPixels(shot);
    const int area = shot.width() * shot.height();
    // A drawn disc covers about two fifths of the picture; the picture is as
    // large as the widget allows, up to its own size.
    const int side = std::min({shot.width(), shot.height(), 240});
    const int disc = static_cast<int>(0.3 * side * side * 0.9);
    EXPECT_EQ(count.red >= disc, c.red) << count.red << " red pixels of " << area;
    EXPECT_EQ(count.blue >= disc, c.blue) << count.blue << " blue pixels of " << area;
    EXPECT_TRUE(c.red || count.red == 0) << count.red;
    EXPECT_TRUE(c.blue || count.blue == 0) << count.blue;
    EXPECT_TRUE(c.red || c.blue || count.other == 0) << count.other << ": a word without a picture leaves it blank";
  }
}

}  // namespace
}  // namespace qm::test
