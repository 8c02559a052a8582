// The Flash pane with the real browser engine and the emulator the build puts
// into the program folder, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdint>
#include <ostream>
#include <vector>

#include "TestSwf.h"
#include "web/FlashPane.h"
#include "web/WebDrawing.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::TinySwf;

// Every wait in these tests is capped by this value, but qWaitFor returns as soon as its condition
// holds, so it only lengthens a run that is already failing.
constexpr int kDeadlineMs = 120000;  // the engine and the emulator start slowly on a loaded machine

// The trailing slash is needed because SetUp appends the file name directly to this folder.
QString EmulatorFolder() { return QStringLiteral(QM_PROGRAM_DIR) + u"/AppData/Tools/ruffle/"_s; }

// Returns the full path, or an empty string when the file cannot be opened or is written short;
// callers assert that the path is non-empty.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
  return file.fileName();
}

// Runs a script in the page and waits for its value.
QVariant RunScript(QWebEnginePage* page, const QString& script) {
  // The result callback runs from the event loop, which qWaitFor keeps turning. On timeout the
  // string "<no answer>" is returned, so comparisons fail visibly instead of matching a null
  // value.
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, kDeadlineMs)) return QStringLiteral("<no answer>");
  return result;
}

// Starts a request of the page to address and waits for its outcome:
// "200 <first bytes>" or "failed".
QString PageRequest(QWebEnginePage* page, const QString& address) {
  // window.qmProbe is reset to null before each request, so a value left by an earlier request is
  // never read. The address is pasted into a double-quoted script string, so it must not contain a
  // double quote.
  const QVariant started = RunScript(page, uR"JS((() => {
    window.qmProbe = null;
    const request = new XMLHttpRequest();
    request.open("GET", "%1");
    request.onload = () => { window.qmProbe = request.status + " " + request.responseText.slice(0, 20); };
    request.onerror = () => { window.qmProbe = "failed"; };
    request.send();
    return true;
  })())JS"_s.arg(address));
  // Anything but true means the script threw or timed out before the request was sent.
  if (started != QVariant(true)) return u"<not started>"_s;
  QString outcome;
  (void)QTest::qWaitFor(
      [&] {
        // A null probe reads as an empty string, so the loop keeps polling until onload or onerror
        // sets it. Each poll is a full script round trip. On timeout the function returns an empty
        // string.
        outcome = RunScript(page, u"window.qmProbe"_s).toString();
        return !outcome.isEmpty();
      },
      kDeadlineMs);
  return outcome;
}

}  // namespace

// gtest uses this to print State values by name in failure messages. The array is indexed by the
// enumerator's integer value, so it lists the names in that order.
void PrintTo(FlashPane::State state, std::ostream* out) {
  static const char* const names[] = {"Empty", "Loading", "Loaded", "Failed"};
  *out << names[static_cast<int>(state)];
}

namespace {

// reported separates "no signal arrived" from "the signal said the movie failed".
struct Outcome {
  bool reported = false;
  bool ok = false;
  QString message;
};

// The connection is made before Load, so an outcome reported during Load itself is still caught.
// It is dropped afterwards because the lambda refers to this stack frame's outcome.
Outcome LoadAndWait(FlashPane& pane, const QString& path) {
  Outcome outcome;
  const QMetaObject::Connection connection =
      QObject::connect(&pane, &FlashPane::movieLoaded, [&](bool ok, const QString& message) {
        outcome = {true, ok, message};
      });
  pane.Load(path);
  (void)QTest::qWaitFor([&] { return outcome.reported; }, kDeadlineMs);
  QObject::disconnect(connection);
  return outcome;
}

class FlashPaneTest : public ::testing::Test {
 protected:
  // The test is skipped, not failed, when the emulator files were not copied into the program
  // folder.
  void SetUp() override {
    if (!QFileInfo::exists(EmulatorFolder() + u"ruffle.js"_s))
      GTEST_SKIP() << "the npm package @ruffle-rs/ruffle is not installed (scripts/setup.sh installs it into "
                      "build/npm/ruffle and the build copies it to "
                   << EmulatorFolder().toStdString() << ")";
    ASSERT_TRUE(dir_.isValid());
  }

  QTemporaryDir dir_;
};

TEST_F(FlashPaneTest, MoviesTheEmulatorCanPlayLoadAndOthersFailWithItsMessage) {
  // The cases run in order on one pane, so each load replaces the previous movie. The last case
  // checks that a failed movie can be followed by one that plays.
  struct Case {
    const char* name;
    QByteArray bytes;
    bool plays;
  };
  const std::vector<Case> cases = {
      {"tiny.swf", TinySwf(), true},
      {"garbage.swf", QByteArray("this is no Flash movie at all, only words\n").repeated(40), false},
      {"empty.swf", QByteArray(), false},
      {"tiny-again.swf", TinySwf(), true},  // a second movie replaces a failed one
  };

  FlashPane pane(EmulatorFolder());
  pane.resize(640, 480);
  pane.show();
  // The browser is made only on the first Load, so it is null here.
  EXPECT_EQ(pane.browser(), nullptr) << "no browser engine before the first movie";
  EXPECT_TRUE(pane.EmulatorInstalled());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(dir_, QString::fromLatin1(c.name), c.bytes);
    ASSERT_FALSE(path.isEmpty());
    const Outcome outcome = LoadAndWait(pane, path);
    ASSERT_TRUE(outcome.reported) << "the pane never reported the outcome";
    ASSERT_NE(pane.browser(), nullptr);
    EXPECT_EQ(outcome.ok, c.plays) << outcome.message.toStdString();
    EXPECT_EQ(pane.state(), c.plays ? FlashPane::State::Loaded : FlashPane::State::Failed);
    EXPECT_EQ(pane.moviePath(), path);
    if (c.plays) {
      EXPECT_TRUE(outcome.message.isEmpty());
    } else {
      EXPECT_FALSE(outcome.message.isEmpty()) << "a movie that cannot play says why";
      EXPECT_EQ(pane.message(), outcome.message);
    }
  }

  // Clearing takes the movie off the page.
  ASSERT_EQ(RunScript(pane.browser()->page(), u"document.querySelectorAll('ruffle-player').length"_s).toInt(), 1);
  // State and path change at once, but removing the player from the page is asynchronous, so the
  // page is polled and not checked immediately.
  pane.Clear();
  EXPECT_EQ(pane.state(), FlashPane::State::Empty);
  EXPECT_TRUE(pane.moviePath().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return RunScript(pane.browser()->page(), u"document.querySelectorAll('ruffle-player').length"_s) ==
               QVariant(0);
      },
      kDeadlineMs))
      << "the movie is still on the page";
  EXPECT_EQ(pane.browser()->url(), QUrl(u"about:blank"_s));
}

TEST_F(FlashPaneTest, ThePageReachesNoNetworkAndNoFileButTheMovieAndTheEmulator) {
  // Any request that reached the network would show up as a pending connection on this local
  // listener.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QString address = u"http://127.0.0.1:%1/lesson.swf"_s.arg(server.serverPort());

  FlashPane pane(EmulatorFolder());
  pane.resize(640, 480);
  pane.show();
  const QString movie = WriteFile(dir_, u"tiny.swf"_s, TinySwf());
  ASSERT_TRUE(LoadAndWait(pane, movie).ok);
  QWebEnginePage* page = pane.browser()->page();

  // The network: refused before a connection is made.
  EXPECT_EQ(PageRequest(page, address), u"failed"_s);
  // An image load goes through a different path than the script request. The trailing true gives
  // the script a value, so RunScript does not time out.
  RunScript(page, u"document.body.appendChild(new Image()).src = '%1?image'; true;"_s.arg(address));
  // The pane records refused addresses in order: the script request first, then the image.
  ASSERT_TRUE(QTest::qWaitFor([&] { return pane.refusedRequests().size() >= 2; }, kDeadlineMs))
      << "the requests were not refused by the pane";
  EXPECT_EQ(pane.refusedRequests().at(0), QUrl(address));
  EXPECT_EQ(pane.refusedRequests().at(1), QUrl(address + u"?image"_s));
  // This pause gives a leaked connection time to arrive before the server is asked about it.
  QTest::qWait(100);
  EXPECT_FALSE(server.hasPendingConnections()) << "the page reached the network";

  // Local files and the pane's own addresses: only the emulator's files and
  // the movie of this Load.
  const QString secret = WriteFile(dir_, u"secret.txt"_s, "secret");
  EXPECT_EQ(PageRequest(page, QUrl::fromLocalFile(secret).toString()), u"failed"_s);
  // The pane serves the emulator's files under its own scheme; a successful request begins with
  // the status 200.
  const QString emulator = PageRequest(page, u"qmflash://pane/ruffle/ruffle.js"_s);
  EXPECT_TRUE(emulator.startsWith(u"200 "_s)) << emulator.toStdString();
  // Percent-encoded "../" steps try to climb out of the emulator folder and must be refused.
  EXPECT_EQ(PageRequest(page, u"qmflash://pane/ruffle/..%2F..%2F..%2FCMakeCache.txt"_s), u"failed"_s);
  // Only the movie of the current Load is served. A file path put in the movie address is refused,
  // and so is a name of the expected shape that was never issued (next line).
  EXPECT_EQ(PageRequest(page, u"qmflash://pane/movie/"_s + QUrl::toPercentEncoding(secret)), u"failed"_s);
  EXPECT_EQ(PageRequest(page, u"qmflash://pane/movie/0123456789abcdef0123456789abcdef.swf"_s), u"failed"_s);
}

TEST(FlashPaneWithoutEmulatorTest, SaysFlashIsNotInstalledAndReportsFailure) {
  // An empty folder stands for a program folder without the emulator. The browser is still made,
  // because the page shows the notice.
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  FlashPane pane(empty.path());
  pane.resize(640, 480);
  pane.show();
  EXPECT_FALSE(pane.EmulatorInstalled());
  const QString movie = WriteFile(empty, u"tiny.swf"_s, TinySwf());

  const Outcome outcome = LoadAndWait(pane, movie);
  ASSERT_TRUE(outcome.reported);
  EXPECT_FALSE(outcome.ok);
  const QString notice = u"没有安装Flash播放组件，不能播放Flash课件。"_s;
  EXPECT_EQ(outcome.message, notice);
  EXPECT_EQ(pane.state(), FlashPane::State::Failed);
  EXPECT_EQ(RunScript(pane.browser()->page(), u"document.body.innerText.trim()"_s).toString(), notice)
      << "the page itself shows the notice";
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
  // These variables are set before QApplication exists, since Qt and its browser engine read them
  // at startup. They select an offscreen display without a GPU or sandbox.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  // Test mode sends standard-path lookups to test locations instead of the user's folders.
  QStandardPaths::setTestModeEnabled(true);
  // The pane's URL scheme is registered before the application object is made, as Qt WebEngine
  // requires for custom schemes. Context sharing is likewise set before QApplication.
  qm::RegisterFlashScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // Drawn as the program draws its web views.
  qm::PrepareWebViewDrawing();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
