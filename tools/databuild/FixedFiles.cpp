/*
 * Produces the bytes of the program folder's fixed files in memory and writes them into a program
 * folder. Every text file goes through Crlf, so it is UTF-8 with CRLF line ends; the player
 * configuration is the one exception and keeps its literal LF bytes. WriteFixedFiles takes each
 * target path from AppPaths::Build, makes the parent folder, writes the files in the order listed
 * and stops at the first write that fails. It then writes the delivered settings only when the
 * folder has no settings file yet, and writes the fixed pictures last.
 */
#include "FixedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "MediaSources.h"
#include "Pictures.h"
#include "app/AppPaths.h"
#include "app/AppSettings.h"
#include "app/ProgramConfig.h"
#include "platform/TextFile.h"
#include "script/SubtitleWriters.h"

namespace qm::databuild {
namespace {

// Each LF becomes CRLF before the text is encoded as UTF-8. For example, "a\nb" gives the four
// bytes 'a', '\r', '\n', 'b'. A text that already held "\r\n" would come out as "\r\r\n", so every
// source text here uses bare "\n" only.
QByteArray Crlf(const QString& text) {
  QString copy = text;
  copy.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return copy.toUtf8();
}

// What a first start shows before the pupil changes anything.
AppSettings DeliveredSettings() {
  // Only the fields set below differ from a default-constructed AppSettings; every other field
  // keeps AppSettings' own default.
  AppSettings settings;
  settings.wordSpeedName = QStringLiteral("正常");
  settings.exampleSpeedName = QStringLiteral("正常");
  settings.pronunciation = 1;  // American
  settings.subtitleLanguageOrder = QStringLiteral("engchn");
  // These are the same colour name and size that BlankAss passes to AssStyleLine, so the delivered
  // settings and the blank subtitle's one style agree; change both together.
  settings.subtitleFontSize = QStringLiteral("20");
  settings.subtitleColourName = QStringLiteral("White");
  return settings;
}

}  // namespace

// The single style line from AssStyleLine sits between the [V4+ Styles] Format line and the
// [Events] section. Its fields are read in the order that Format line lists. The events section
// ends with its own Format line and holds no Dialogue lines.
QByteArray BlankAss() {
  return Crlf(QStringLiteral("[Script Info]\n"
                             "Title:MingSoft\n"
                             "Original Script:MingSoft\n"
                             "Synch Point:1\n"
                             "ScriptType:v4.00+\n"
                             "Collisions:Normal\n"
                             "Timer:100.0000\n"
                             "\n"
                             "[V4+ Styles]\n"
                             "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                             "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                             "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n") +
              AssStyleLine(QStringLiteral("White"), QStringLiteral("20")) +
              QStringLiteral("\n\n"
                             "[Events]\n"
                             "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text\n"));
}

// Zero margins, a fixed grey background and a suppressed context menu make an empty page that
// shows nothing but the colour.
QByteArray GrayBlankPage() {
  return Crlf(QStringLiteral(
      "<html>\n"
      "<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
      "<style type=\"text/css\">*{margin:0; padding:0; }</style>\n"
      "</head>\n"
      "<body bgcolor=\"#CFCFCF\" oncontextmenu=\"return false\">\n"
      "</body>\n"
      "</html>\n"));
}

QByteArray MediaPlayerPage() {
  // The export fills the lines that name a placeholder: the title, the MP3's
  // name and path, one click handler per script line (TempScriptEventArr)
  // and the lines themselves (TempLrcScriptArr), each a link with the id
  // "pos" + its number.
  return Crlf(QStringLiteral(
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
      "<title>\n"
      "tempHtmlTitle\n"
      "</title>\n"
      "<style type=\"text/css\">\n"
      "  body { margin: 0; padding: 0 16px 40px; background: #F7F7F2; color: #333;\n"
      "         font-family: \"Noto Sans CJK SC\", \"Microsoft YaHei\", sans-serif; font-size: 18px; line-height: 1.7; }\n"
      "  #bar { position: sticky; top: 0; background: #F7F7F2; padding: 12px 0; border-bottom: 1px solid #CCC; }\n"
      "  h1 { font-size: 22px; color: #00008B; margin: 0 0 8px; }\n"
      "  audio { width: 100%; }\n"
      "  #lines a { color: #333; text-decoration: none; }\n"
      "  #lines a:hover { color: #00008B; background: #E4ECFA; }\n"
      "  #lines a.now { color: #006400; font-weight: bold; }\n"
      "  .wordphase { color: #800000; font-size: 15px; margin-left: 2em; }\n"
      "  #source { color: #888; font-size: 13px; margin-top: 24px; }\n"
      "</style>\n"
      "<script type=\"text/javascript\">\n"
      "  // Jumps to a line's start (in seconds) and plays from there.\n"
      "  function setTime(seconds) {\n"
      "    var player = document.getElementById(\"player\");\n"
      "    player.currentTime = seconds;\n"
      "    player.play();\n"
      "    var links = document.querySelectorAll(\"#lines a\");\n"
      "    for (var i = 0; i < links.length; i++) links[i].className = \"\";\n"
      "    if (window.event && window.event.currentTarget) window.event.currentTarget.className = \"now\";\n"
      "  }\n"
      "</script>\n"
      "</head>\n"
      "<body>\n"
      "<div id=\"bar\">\n"
      "<h1>\n"
      "tempHtmlTitle\n"
      "</h1>\n"
      "<audio id=\"player\" controls preload=\"auto\" src=\"TempMediaFileName\"></audio>\n"
      "</div>\n"
      "<div id=\"lines\">\n"
      "TempLrcScriptArr\n"
      "</div>\n"
      "<div id=\"source\">\n"
      "tempMediaFilePath\n"
      "</div>\n"
      "<script type=\"text/javascript\">\n"
      "TempScriptEventArr\n"
      "</script>\n"
      "</body>\n"
      "</html>\n"));
}

// The selectors (#main, .pagelist, .movielist, td.eng, td.chn, .wordphase) are matched against the
// classes and ids of the exported lesson's markup. A name changed on only one side leaves that
// part of the print unstyled.
QByteArray PdfStyleSheet() {
  return Crlf(QStringLiteral(
      "/* The printed lesson: a title row, a brand row, then one row per paragraph\n"
      "   with the English (class eng) and the Chinese (class chn). */\n"
      "body { margin: 0; padding: 0; background: #FFFFFF; color: #222222;\n"
      "       font-family: \"Noto Sans CJK SC\", \"Noto Serif CJK SC\", \"DejaVu Sans\", sans-serif; }\n"
      "#main { width: 100%; margin: 0 auto; }\n"
      ".pagelist { padding: 8px 12px; }\n"
      ".movielist table { width: 100%; border-collapse: collapse; }\n"
      ".movielist th { height: 0; padding: 0; }\n"
      ".movielist td { vertical-align: top; padding: 6px 8px; border-bottom: 1px solid #DDDDDD;\n"
      "                page-break-inside: avoid; }\n"
      "td.eng { font-size: 15px; line-height: 1.6; }\n"
      "td.chn { font-size: 14px; line-height: 1.7; color: #444444; }\n"
      ".wordphase { font-size: 13px; line-height: 1.5; color: #555555; }\n"
      "td.wordphase { text-align: center; border-bottom: 2px solid #00008B; padding: 12px 0; }\n"
      "a { color: #006400; text-decoration: none; }\n"));
}

// This is built with QByteArrayLiteral and not Crlf, so its line ends stay LF and its bytes are
// written exactly as they stand.
QByteArray PlayerConfig() {
  return QByteArrayLiteral(
      "###\n"
      "### Options of the program's media players (libvlc 3.0). The players also\n"
      "### pass their own options on the command line; only what differs from\n"
      "### the library's defaults is set here. Lines beginning with '#' are comments.\n"
      "###\n"
      "\n"
      "[core] # core program\n"
      "\n"
      "# No file name shown over the video when a lesson starts.\n"
      "video-title-show=0\n"
      "\n"
      "# Subtitles come from the program, never from files found next to a video.\n"
      "sub-autodetect-file=0\n"
      "\n"
      "# Slow and fast playback keep the speaker's pitch.\n"
      "audio-time-stretch=1\n");
}

QByteArray ProgramConfigFile() {
  // A default-constructed ProgramConfig supplies every value, so the written file repeats the
  // program's built-in defaults key by key.
  const ProgramConfig defaults;
  QString text = QStringLiteral(
      "; 启明小学英语学习软件: the settings the program's makers choose.\n"
      "; Only web addresses (http:// or https://) are taken; a missing key or any\n"
      "; other value keeps the program's built-in default.\n"
      "\n"
      "[Links]\n"
      "; The home-page link of the status bar; empty hides it.\n"
      "HomePage=%1\n"
      "; Where \"导出视频下载地址\" finds talk videos and their subtitles; empty leaves them out.\n"
      "TalkVideoHost=%2\n"
      "SubtitleHost=%3\n"
      "\n"
      "[Dictionaries]\n"
      "; The online dictionaries' base addresses: 微软必应词典, 有道词典, 百度词典.\n"
      "Bing=%4\n"
      "Youdao=%5\n"
      "Baidu=%6\n");
  // The six-argument arg fills %1 to %6 in a single pass. A default that happens to contain "%1"
  // is therefore inserted as it is and never substituted again.
  text = text.arg(defaults.homePage, defaults.talkVideoHost, defaults.subtitleHost, defaults.bingDictionary,
                  defaults.youdaoDictionary, defaults.baiduDictionary);
  return Crlf(text);
}

bool WriteFixedFiles(const QString& programFolder) {
  const AppPaths paths = AppPaths::Build(programFolder, QString());
  // The stylesheet has no AppPaths entry of its own. It is placed in the same folder as pdfShHtml
  // and named style-PDF.css.
  const QString pdfStyle = QFileInfo(paths.pdfShHtml).absolutePath() + QStringLiteral("/style-PDF.css");
  // Each pair's bytes are built before the loop starts. A failed write returns at once, so the
  // files listed after it are left as they were.
  for (const auto& [path, bytes] : {std::pair{paths.blankAss, BlankAss()}, std::pair{paths.grayBlankHtml, GrayBlankPage()},
                                    std::pair{paths.htmlForMedia, MediaPlayerPage()}, std::pair{pdfStyle, PdfStyleSheet()},
                                    std::pair{paths.playerConfigFile, PlayerConfig()},
                                    std::pair{paths.configFile, ProgramConfigFile()}}) {
    // The result of mkpath is not checked here; a folder that cannot be made shows up as a failed
    // write just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WriteFileAtomically(path, bytes)) {
      std::fprintf(stderr, "databuild: cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  // The settings file is written only when it is missing, so a rebuild never overwrites settings a
  // pupil has changed. A failed save returns false without printing a message.
  if (!QFileInfo::exists(paths.settingsFile)) {
    QDir().mkpath(QFileInfo(paths.settingsFile).absolutePath());
    if (!SaveSettingsFile(paths.settingsFile, DeliveredSettings())) return false;
  }
  // The fixed pictures come last, and their result becomes the result of the whole call.
  return WriteFixedPictures(programFolder);
}

}  // namespace qm::databuild
