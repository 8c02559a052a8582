#pragma once
// The settings the program's makers choose rather than the pupil:
// AppData/Common/config.ini, an INI file shipped with the data. A missing
// file or key gives the built-in default.

#include <QString>

namespace qm {

struct ProgramConfig {
  // The address behind the status bar's home-page link; empty hides the link.
  QString homePage;
  // The hosts of "导出视频下载地址": talk videos and their subtitles.
  QString talkVideoHost;
  QString subtitleHost;
  // The online dictionaries' base addresses.
  QString bingDictionary = QStringLiteral("https://cn.bing.com");
  QString youdaoDictionary = QStringLiteral("https://dict.youdao.com");
  QString baiduDictionary = QStringLiteral("https://fanyi.baidu.com");
};

ProgramConfig LoadProgramConfig(const QString& configFile);

}  // namespace qm
