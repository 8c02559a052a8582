// The library options a player is created with and the loudness rules of the
// owners; no library instance is made here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "player/CVLCPlayer.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Remembers whether the variable was set and its old value before changing it. A null value
  // unsets the variable, so a case can test it absent. An empty but non-null value sets it to the
  // empty string, as the EmptyEnvironmentAddsNothing case needs.
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  // had_ decides the restore: a variable that was set, even to an empty value, gets its old value
  // back, and one that was absent is removed again.
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  bool had_;
  QByteArray old_;
};

// None leaves nothing at the Player.cfg path, File writes a small file there, and Folder puts a
// directory there. The expected lists show that a directory counts as no config.
enum class Config { None, File, Folder };

struct OptionsCase {
  const char* name;
  Config config;
  QStringList extra;
  QByteArray env;  // null: variable unset
  QStringList expected;  // "{cfg}" stands for the absolute path of Player.cfg
};

class InstanceOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

// Builds a program folder, puts the case's Player.cfg under AppData/Common, and sets
// QM_VLC_OPTIONS. It then compares the whole option list, in order, with the case's list after
// {cfg} is replaced.
TEST_P(InstanceOptionsTest, FixedOptionsThenConfigThenExtrasThenEnvironment) {
  const OptionsCase& c = GetParam();
  // The folder name holds Chinese characters and a space, so the config path must survive such
  // names; QTemporaryDir fills in XXXXXX and removes the folder afterwards.
  QTemporaryDir root(QDir::tempPath() + u"/程序 目录 XXXXXX"_s);
  ASSERT_TRUE(root.isValid());
  const QString cfg = root.path() + u"/AppData/Common/Player.cfg"_s;
  // AppData/Common exists in every case, so the cases differ only in what stands at the cfg path
  // itself.
  ASSERT_TRUE(QDir().mkpath(root.path() + u"/AppData/Common"_s));
  if (c.config == Config::File) {
    QFile file(cfg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# player settings\n");
  } else if (c.config == Config::Folder) {
    ASSERT_TRUE(QDir().mkpath(cfg));
  }
  ScopedEnv env("QM_VLC_OPTIONS", c.env);

  QStringList expected = c.expected;
  // For example, "--config={cfg}" becomes "--config=" followed by the absolute path built above.
  expected.replaceInStrings(u"{cfg}"_s, cfg);
  EXPECT_EQ(CVLCPlayer::InstanceOptions(root.path(), c.extra), expected);
  // The folder may be given with its trailing separator, as the program's paths are.
  EXPECT_EQ(CVLCPlayer::InstanceOptions(root.path() + u'/', c.extra), expected);
}

// The two options every case expects when no config file is found and nothing is added, in this
// order.
const QStringList kFixed = {u"--no-video-title-show"_s, u"--no-sub-autodetect-file"_s};

// With a config file, "--no-ignore-config" comes before the fixed options and "--config=path"
// after them; extras follow, and the environment comes last. The environment value is split on
// runs of spaces with the ends dropped, so "  --aout=adummy   --vout=dummy " gives exactly two
// options.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceOptionsTest,
    ::testing::Values(
        OptionsCase{"NoConfigFile", Config::None, {}, QByteArray(), kFixed},
        OptionsCase{"ConfigFile",
                    Config::File,
                    {},
                    QByteArray(),
                    {u"--no-ignore-config"_s, u"--no-video-title-show"_s, u"--no-sub-autodetect-file"_s,
                     u"--config={cfg}"_s}},
        OptionsCase{"ConfigNameIsAFolder", Config::Folder, {}, QByteArray(), kFixed},
        OptionsCase{"ExtrasFollow",
                    Config::None,
                    {u"--aout=adummy"_s, u"--no-osd"_s},
                    QByteArray(),
                    kFixed + QStringList{u"--aout=adummy"_s, u"--no-osd"_s}},
        OptionsCase{"EnvironmentComesLastSplitOnSpaces",
                    Config::File,
                    {u"--no-osd"_s},
                    "  --aout=adummy   --vout=dummy ",
                    {u"--no-ignore-config"_s, u"--no-video-title-show"_s, u"--no-sub-autodetect-file"_s,
                     u"--config={cfg}"_s, u"--no-osd"_s, u"--aout=adummy"_s, u"--vout=dummy"_s}},
        OptionsCase{"EmptyEnvironmentAddsNothing", Config::None, {}, "", kFixed}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// With an empty program folder no config path is looked for, so only the fixed options come back.
TEST(InstanceOptions, NoProgramFolderReadsNoConfig) {
  ScopedEnv env("QM_VLC_OPTIONS", QByteArray());
  EXPECT_EQ(CVLCPlayer::InstanceOptions(QString(), {}), kFixed);
}

// The fraction is dropped rather than rounded: 3 gives 4 (not 5), 1 gives 1, and 67 gives 100.
TEST(PlayerVolume, LessonPlayerIsOneAndAHalfTimesTheSetting) {
  struct Case {
    int setting;
    int volume;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 4}, Case{50, 75}, Case{67, 100}, Case{100, 150}}) {
    EXPECT_EQ(LessonPlayerVolume(c.setting), c.volume) << "setting " << c.setting;
  }
}

// The given value is clamped into 0..200: -20 gives 0 and 250 gives 200. LessonPlayerVolume(140)
// is 210, which is also cut to 200.
TEST(PlayerVolume, LibraryIsGivenAVolumeOnItsScale) {
  struct Case {
    int given;
    int applied;
  };
  for (const Case c : {Case{-20, 0}, Case{0, 0}, Case{100, 100}, Case{150, 150}, Case{200, 200}, Case{250, 200},
                       Case{LessonPlayerVolume(140), 200}}) {
    EXPECT_EQ(CVLCPlayer::LibraryVolume(c.given), c.applied) << "given " << c.given;
  }
}

}  // namespace
}  // namespace qm
