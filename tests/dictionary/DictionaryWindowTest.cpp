// The dictionary window with the real browser engine, on a local page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "lexicon/DictionaryWindow.h"
#include "web/WebViews.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(DictionaryWindowTest, BrowserIsMadeAtTheFirstLookUpAndShowsTheLocalPage) {
  // The window is built without a browser; the check below shows that the engine is made only when
  // ShowAddress first runs.
  DictionaryWindow window;
  EXPECT_EQ(window.browser(), nullptr) << "no browser engine before a look-up";

  QTemporaryDir dir;
  QFile page(dir.filePath(u"dictword.html"_s));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  // The title is what Title() must report once the page has loaded.
  page.write("<html><head><title>apple</title></head><body>n. 苹果</body></html>");
  page.close();

  bool loaded = false;
  // loaded becomes true only on a successful load, so a failed load makes the wait below time out.
  QObject::connect(&window, &DictionaryWindow::pageLoaded, [&](bool ok) { loaded = ok; });
  window.ShowAddress(QRect(200, 100, 700, 500), QUrl::fromLocalFile(page.fileName()));
  ASSERT_NE(window.browser(), nullptr);
  // The engine loads asynchronously, so the test runs the event loop for up to 30 seconds instead
  // of checking at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 30000)) << "the page never loaded";
  EXPECT_EQ(window.browser()->Title(), u"apple"_s);
  EXPECT_TRUE(window.isVisible());

  // The layout: three 24 x 24 buttons on top, the browser under them.
  const QList<QToolButton*> buttons = window.findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 3);
  for (const QToolButton* button : buttons) EXPECT_EQ(button->size(), QSize(24, 24));
  // The browser widget starts 30 pixels down, below the 24-pixel buttons, and takes the rest of
  // the window's width and height.
  EXPECT_EQ(window.browser()->widget()->geometry(), QRect(0, 30, window.width(), window.height() - 30));
}

TEST(DictionaryWindowTest, ADictionaryThatCannotBeReachedShowsAChinesePageAndRefreshTriesAgain) {
  DictionaryWindow window;
  // Nothing listens on this port: the look-up fails as it does offline.
  const QUrl unreachable(u"http://127.0.0.1:9/dict?q=apple"_s);
  int failures = 0;
  // Only failed loads are counted, so the totals 1 and 2 below mean one failure for each attempt.
  QObject::connect(&window, &DictionaryWindow::pageLoaded, [&](bool ok) { failures += ok ? 0 : 1; });
  window.ShowAddress(QRect(200, 100, 700, 500), unreachable);
  ASSERT_NE(window.browser(), nullptr);
  // Waiting on the title rather than on the signal checks that the engine's error page was
  // replaced by the window's own page.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.browser()->Title() == u"无法打开在线词典"_s; }, 30000))
      << "the engine's own error page stayed: " << window.browser()->Title().toStdString();
  EXPECT_EQ(failures, 1);

  // "刷新" goes back to the dictionary, which fails again.
  const QList<QToolButton*> buttons = window.findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 3);
  // The second button found is taken to be 刷新.
  buttons[1]->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return failures == 2; }, 30000)) << "刷新 did not try the dictionary again";
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.browser()->Title() == u"无法打开在线词典"_s; }, 30000));
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
  // The offscreen platform lets the window run without a display, and the sandbox and GPU settings
  // let the web engine start there; all are set before QApplication is built so they are in place
  // when it starts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
