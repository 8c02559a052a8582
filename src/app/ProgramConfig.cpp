#include "app/ProgramConfig.h"

#include <QFileInfo>
#include <QSettings>

namespace qm {

ProgramConfig LoadProgramConfig(const QString& configFile) {
  ProgramConfig config;
  if (!QFileInfo(configFile).isFile()) return config;
  const QSettings ini(configFile, QSettings::IniFormat);
  // Only web addresses: they are opened by the desktop or copied, never run.
  const auto webAddress = [&ini](const char* key) {
    const QString value = ini.value(QLatin1String(key)).toString().trimmed();
    const bool web = value.startsWith(QLatin1String("https://")) || value.startsWith(QLatin1String("http://"));
    return web ? value : QString();
  };
  config.homePage = webAddress("Links/HomePage");
  config.talkVideoHost = webAddress("Links/TalkVideoHost");
  config.subtitleHost = webAddress("Links/SubtitleHost");
  // A dictionary keeps its built-in address unless the file gives a web one. The link fields above
  // instead become empty when their value is missing or not a web address.
  for (auto [key, value] : {std::pair{"Dictionaries/Bing", &config.bingDictionary},
                            std::pair{"Dictionaries/Youdao", &config.youdaoDictionary},
                            std::pair{"Dictionaries/Baidu", &config.baiduDictionary}}) {
    const QString address = webAddress(key);
    if (!address.isEmpty()) *value = address;
  }
  return config;
}

}  // namespace qm
