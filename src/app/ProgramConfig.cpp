#include "app/ProgramConfig.h"

#include <QFileInfo>
#include <QSettings>

namespace qm {

ProgramConfig LoadProgramConfig(const QString& configFile) {
  ProgramConfig config;
  if (!QFileInfo(configFile).isFile()) return config;
  const QSettings ini(configFile, QSettings::IniFormat);
  const QString homePage = ini.value(QStringLiteral("Links/HomePage")).toString().trimmed();
  // Only web addresses: the link is opened by the desktop, never run.
  if (homePage.startsWith(QLatin1String("https://")) || homePage.startsWith(QLatin1String("http://")))
    config.homePage = homePage;
  return config;
}

}  // namespace qm
