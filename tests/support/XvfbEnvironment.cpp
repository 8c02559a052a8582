// An X server of our own for a whole test program, and the widgets
// application on it: tests that need a real window system (video drawn into
// a native window, screen grabs) link this file instead of an offscreen
// environment. The user's Qt settings live in a folder of the test
// program's own and start empty for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "Waits.h"

namespace {

using namespace Qt::StringLiterals;

class FreshUserSettings : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { QSettings().clear(); }
};

class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is installed by scripts/setup.sh";
    for (int display = 90 + static_cast<int>(QCoreApplication::applicationPid() % 100); display < 400; ++display) {
      const QString socket = u"/tmp/.X11-unix/X%1"_s.arg(display);
      if (QFileInfo::exists(socket) || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(display))) continue;
      server_ = std::make_unique<QProcess>();
      server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      server_->start(xvfb, {u":%1"_s.arg(display), u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
      if (!server_->waitForStarted(qm::test::kRealComponentWaitMs)) break;
      if (WaitForSocket(socket)) {
        qputenv("DISPLAY", u":%1"_s.arg(display).toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        QStandardPaths::setTestModeEnabled(true);
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setOrganizationName(u"QMSchoolEnglishTests"_s);
        settings_ = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
        ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUserSettings);
        return;
      }
      server_->kill();  // another server took the number first
      server_->waitForFinished(2000);
    }
    FAIL() << "could not start Xvfb";
  }

  void TearDown() override {
    app_.reset();
    settings_.reset();
    if (server_ != nullptr && server_->state() != QProcess::NotRunning) {
      server_->terminate();
      if (!server_->waitForFinished(3000)) server_->kill();
    }
  }

 private:
  bool WaitForSocket(const QString& socket) {
    QDeadlineTimer deadline(qm::test::kRealComponentWaitMs);
    while (server_->state() == QProcess::Running && !deadline.hasExpired()) {
      if (QFileInfo::exists(socket)) return true;
      server_->waitForFinished(20);
    }
    return false;
  }

  int argc_ = 1;
  char name_[16] = "qm-x-tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QTemporaryDir> settings_;
};

[[maybe_unused]] ::testing::Environment* const kXvfbEnvironment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace
