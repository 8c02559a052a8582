// One QApplication (widgets, offscreen) for the whole test program. The
// user's Qt settings (the stored look among them) live in a folder of the
// test program's own and start empty for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

class FreshUserSettings : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { QSettings().clear(); }
};

class WidgetsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    app_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setOrganizationName(QStringLiteral("QMSchoolEnglishTests"));
    settings_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUserSettings);
  }
  void TearDown() override {
    app_.reset();
    settings_.reset();
  }

 private:
  int argc_ = 1;
  char name_[16] = "qm-ui-tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QTemporaryDir> settings_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
