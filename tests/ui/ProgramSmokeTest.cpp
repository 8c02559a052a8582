// The real program on a virtual X display: it starts on a test program
// folder, shows its window, saves a screenshot and quits cleanly.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TestProgramFolder.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// How far apart two colours are, summed over the channels.
int Distance(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Whether a horizontal band of the image holds drawn detail (text, frames),
// not just one flat colour.
bool BandHasDetail(const QImage& image, int top, int bottom) {
  const QRgb flat = image.pixel(image.width() / 2, (top + bottom) / 2);
  int different = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); x += 3)
      if (Distance(image.pixel(x, y), flat) > 60) ++different;
  return different > 50;
}

TEST(ProgramSmokeTest, StartsShowsRibbonAndStatusLineAndQuits) {
  const QString xvfbRun = QStandardPaths::findExecutable(u"xvfb-run"_s);
  ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is installed by scripts/setup.sh";
  TestProgramFolder folder;
  QTemporaryDir scratch;
  const QString shot = scratch.filePath(u"main.png"_s);

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(u"QT_QPA_PLATFORM"_s);
  env.insert(u"XDG_DATA_HOME"_s, scratch.filePath(u"xdg"_s));
  env.insert(u"QM_VLC_OPTIONS"_s, u"--aout=adummy --vout=dummy"_s);
  program.setProcessEnvironment(env);
  program.start(xvfbRun, {u"-a"_s, u"-s"_s, u"-screen 0 1280x800x24"_s, QStringLiteral(QM_TOOLS_DIR "/QMSchoolEnglish"),
                          u"--data-dir"_s, folder.path(), u"--quit-after"_s, u"1800"_s, u"--screenshot"_s, shot});
  ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not quit";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  const QImage image(shot);
  ASSERT_FALSE(image.isNull()) << "no screenshot";
  EXPECT_EQ(image.size(), QSize(1280, 800)) << "the window fills the screen";
  const int h = image.height();
  EXPECT_TRUE(BandHasDetail(image, 0, 100)) << "the ribbon's tabs and panels";
  EXPECT_TRUE(BandHasDetail(image, h - 24, h)) << "the status line";
  // The launcher was written where the desktop finds it.
  EXPECT_TRUE(QFileInfo::exists(scratch.filePath(u"xdg/applications/qmschoolenglish.desktop"_s)));
  // Settings were saved at exit.
  EXPECT_TRUE(QFileInfo::exists(folder.file(u"AppData/UserData/UI.data"_s)));
}

}  // namespace
}  // namespace qm::test
