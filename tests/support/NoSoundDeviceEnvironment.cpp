// A machine without a sound device, on any machine: the test program's own
// ALSA configuration (and nothing else of ALSA's) names a default device on
// a card that does not exist. Linked into a test program of its own, because
// ALSA reads the configuration once per process.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

using namespace Qt::StringLiterals;

class NoSoundDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    const QString configPath = home_.filePath(u"alsa.conf"_s);
    QFile config(configPath);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("pcm.!default {\n  type hw\n  card 99\n}\n");
    config.close();
    setenv("ALSA_CONFIG_PATH", configPath.toUtf8().constData(), 1);
    setenv("HOME", home_.path().toUtf8().constData(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    unsetenv("XDG_CONFIG_HOME");
  }

 private:
  QTemporaryDir home_;
};

[[maybe_unused]] ::testing::Environment* const kNoDevice = ::testing::AddGlobalTestEnvironment(new NoSoundDevice);

}  // namespace
