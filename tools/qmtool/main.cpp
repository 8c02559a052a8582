// qmtool: the program's command-line companion, for teachers checking lesson
// files in bulk and for anyone looking into what the program reads.
//
//   qmtool [--data-dir DIR] script dump FILE
//   qmtool [--data-dir DIR] script layout FILE
//   qmtool [--data-dir DIR] subtitle find MEDIA
//   qmtool filekind PATH
//
// Output is UTF-8. Scratch files go to a private temporary folder, so a
// running program's own scratch files are never disturbed.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/AppPaths.h"
#include "app/ProgramFolder.h"
#include "app/StartupLists.h"
#include "platform/TextChannel.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"

namespace {

QTextStream& Out() {
  static QTextStream out(stdout);
  out.setEncoding(QStringConverter::Utf8);
  return out;
}

QTextStream& Err() {
  static QTextStream err(stderr);
  err.setEncoding(QStringConverter::Utf8);
  return err;
}

const char kUsage[] =
    "usage: qmtool [--data-dir DIR] script dump FILE\n"
    "       qmtool [--data-dir DIR] script layout FILE\n"
    "       qmtool [--data-dir DIR] subtitle find MEDIA\n"
    "       qmtool filekind PATH\n";

int Usage() {
  Err() << kUsage;
  Err().flush();
  return 2;
}

// The lists of the program folder with scratch paths in a private folder.
class ToolContext {
 public:
  explicit ToolContext(const QString& dataDir) {
    paths_ = qm::AppPaths::Build(qm::ResolveProgramFolder(dataDir), qm::DefaultOutputFolder());
    lists_ = qm::ReadStartupLists(paths_);
    env_.convertedScriptPath = scratch_.filePath(QStringLiteral("convertedscript.data"));
    env_.tempFolder = scratch_.path() + QStringLiteral("/Temp/");
    env_.commonHanZi = &lists_.commonHanZi;
    env_.channel = &channel_;
  }

  const qm::ScriptEnvironment& env() const { return env_; }
  qm::TextChannel& channel() { return channel_; }
  bool ready() const { return scratch_.isValid(); }

 private:
  QTemporaryDir scratch_;
  qm::AppPaths paths_;
  qm::StartupLists lists_;
  qm::ScriptEnvironment env_;
  qm::TextChannel channel_;
};

QString Cell(QString text) { return text.replace(u'\t', u' '); }

void ReportNotice(qm::TextChannel& channel) {
  if (auto notice = channel.TakeNotice()) Err() << "notice: " << notice->text << '\n';
  Err().flush();
}

int DumpScript(ToolContext& context, const QString& file) {
  qm::PlayScript script;
  script.currentScriptPath = QFileInfo(file).absoluteFilePath();
  qm::LoadPlayScript(script, context.env());
  for (int i = 0; i < script.count(); ++i) {
    Out() << i << '\t' << script.starttime(i) << '\t' << script.endtime(i) << '\t' << Cell(script.fgnText(i))
          << '\t' << Cell(script.chnText(i)) << '\n';
  }
  Out() << "# lines=" << script.count() << " nochinese=" << (script.NoChineseText ? 1 : 0) << '\n';
  Out().flush();
  ReportNotice(context.channel());
  return 0;
}

int ScriptLayout(ToolContext& context, const QString& file) {
  Out() << qm::DetectSubtitleLayout(QFileInfo(file).absoluteFilePath(), context.env()) << '\n';
  Out().flush();
  return 0;
}

int FindSubtitle(ToolContext& context, const QString& media) {
  const QFileInfo mediaInfo(media);
  qm::SubtitleCandidates candidates;
  const QString chosen = qm::FindSubtitleForMedia(mediaInfo.absoluteFilePath(), context.env(), &candidates);
  if (chosen.isEmpty()) {
    Err() << "没有发现字幕文件\n";
    Err().flush();
    return 1;
  }
  // The choice is a copy in the private folder; name the file it came from.
  const qsizetype index = candidates.paths.indexOf(chosen);
  Out() << mediaInfo.absoluteDir().filePath(QFileInfo(chosen).fileName()) << '\t' << candidates.layouts.value(index)
        << '\n';
  Out().flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    Out() << kUsage;
    Out().flush();
    return 0;
  }
  QString dataDir;
  const qsizetype dataDirAt = args.indexOf(QStringLiteral("--data-dir"));
  if (dataDirAt >= 0) {
    if (dataDirAt + 1 >= args.size()) return Usage();
    dataDir = args[dataDirAt + 1];
    args.remove(dataDirAt, 2);
  }

  if (args.size() == 2 && args[0] == QLatin1String("filekind")) {
    Out() << qm::GetFileKind(args[1]) << '\n';
    Out().flush();
    return 0;
  }
  if (args.size() != 3) return Usage();

  ToolContext context(dataDir);
  if (!context.ready()) {
    Err() << "qmtool: cannot create a temporary folder\n";
    return 1;
  }
  const QString group = args[0];
  const QString command = args[1];
  const QString target = args[2];
  if (group == QLatin1String("script") || group == QLatin1String("subtitle")) {
    if (!QFileInfo(target).isFile()) {
      Err() << "qmtool: no such file: " << target << '\n';
      Err().flush();
      return 1;
    }
  }
  if (group == QLatin1String("script") && command == QLatin1String("dump")) return DumpScript(context, target);
  if (group == QLatin1String("script") && command == QLatin1String("layout")) return ScriptLayout(context, target);
  if (group == QLatin1String("subtitle") && command == QLatin1String("find")) return FindSubtitle(context, target);
  return Usage();
}
