#include "export/ExportNames.h"

#include <QFileInfo>

namespace qm {

namespace {

// Names are cut below NAME_MAX (255 bytes) so that the longest suffix an
// export adds (".Marked.EngChn.pdf", a temporary mark) still fits.
constexpr int kMaxNameBytes = 180;

bool ForbiddenInName(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case u'/': case u'\\': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString HtmlEscape(QStringView text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      case u'\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString SafeFileName(const QString& name) {
  QString safe;
  safe.reserve(name.size());
  for (const QChar c : name) safe += ForbiddenInName(c.unicode()) ? QChar(u'_') : c;
  // Leading dots would hide the file (or make ".."); trailing ones and spaces
  // are dropped by other systems' file managers.
  qsizetype begin = 0;
  qsizetype end = safe.size();
  while (begin < end && (safe[begin] == u'.' || safe[begin] == u' ')) ++begin;
  while (end > begin && (safe[end - 1] == u'.' || safe[end - 1] == u' ')) --end;
  safe = safe.mid(begin, end - begin);
  while (safe.toUtf8().size() > kMaxNameBytes) {
    // Cut whole characters, never half a surrogate pair.
    safe.chop(safe.size() >= 2 && safe.back().isLowSurrogate() ? 2 : 1);
  }
  if (safe.isEmpty()) safe = QStringLiteral("未命名");
  return safe;
}

QString ExportOutputName(const QString& sourcePath, const QString& suffix) {
  QString base = QFileInfo(sourcePath).completeBaseName();
  // A name whose only dot leads it ("…/.lrc") has no base of its own.
  if (base.isEmpty()) base = QFileInfo(sourcePath).fileName();
  base.replace(u' ', u'.');
  return SafeFileName(base) + suffix;
}

QString ExportTimeLabel(int ms) {
  if (ms < 0) ms = 0;
  const int seconds = ms / 1000;
  return QStringLiteral("[%1:%2:%3]")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace qm
