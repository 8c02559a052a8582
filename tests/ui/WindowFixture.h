#pragma once
// The main window over a temporary program folder, made as the program makes
// it: the launcher goes to a private folder, never the tester's menu, and the
// players need no sound card.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "frame/MainWindow.h"

namespace qm::test {

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_DATA_HOME", xdg_.path().toUtf8());
    qputenv("QM_VLC_OPTIONS", "--aout=adummy --vout=dummy");
    PrepareFolder();
    if (HasFatalFailure()) return;
    app_.RunStartupDataStep(folder_.path());
    window_ = std::make_unique<MainWindow>(app_);
  }
  void TearDown() override { qunsetenv("QM_VLC_OPTIONS"); }

  // What a test puts into the folder before the program reads it.
  virtual void PrepareFolder() {}

  // Starts the frame as the program does and waits for the second start-up step.
  void StartUp() {
    window_->Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return app_.StartupDone != 0; }, kRealComponentWaitMs));
  }

  QTemporaryDir xdg_;
  TestProgramFolder folder_;
  CZAZedIzApp app_;
  std::unique_ptr<MainWindow> window_;
};

// The same, started: the tests begin once the second start-up step has run.
class StartedWindowFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (!HasFatalFailure()) StartUp();
  }
};

}  // namespace qm::test
