/*
 * Builds an ASS subtitle text for a 1920×1080 script: a fixed header with one Default style, then
 * one dialogue line per event. The lines cycle through five English and Chinese pairs, joined by
 * `\N`. The whole text is then encoded with `Cp936Encode`.
 */
#include "BigSubtitle.h"

#include <QString>
#include <QStringList>

#include "platform/TextCodec.h"

namespace qm::bench {

QByteArray BigBilingualAss(int events) {
  static const char* const kEnglish[] = {
      "{\\i1}Good morning, class.",
      "Tom, can you read it?",
      "I have two brothers.",
      "What would you like?",
      "The apple is on the table.",
  };
  static const char16_t* const kChinese[] = {
      u"同学们早上好。", u"汤姆，你能读吗？", u"我有两个哥哥。", u"你想要什么？", u"苹果在桌子上。",
  };
  QString text = QStringLiteral(
      "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic, Alignment\n"
      "Style: Default,Microsoft YaHei,60,&H00FFFFFF,0,0,2\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
  auto stamp = [](int ms) {
    // For example, 3723450 ms becomes 1:02:03.45, since the last field counts hundredths of a
    // second.
    return QString::asprintf("%d:%02d:%02d.%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms / 10 % 100);
  };
  for (int i = 0; i < events; ++i) {
    // Events start 2 s apart and last 1.8 s. For example, event 1 runs from 0:00:02.00 to
    // 0:00:03.80.
    const int start = i * 2000;
    text += QStringLiteral("Dialogue: 0,%1,%2,Default,,0000,0000,0000,,%3\\N%4\n")
                .arg(stamp(start), stamp(start + 1800), QString::fromLatin1(kEnglish[i % 5]),
                     QString::fromUtf16(kChinese[i % 5]));
  }
  return Cp936Encode(text);
}

}  // namespace qm::bench
