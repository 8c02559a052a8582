/*
 * Reads the program's SQLite timed-text file into the play script. It clears the script first,
 * runs one query that returns every row ordered by start time, closes the store, and then turns
 * each row into a ScriptLine: numbers from their leading digits, and text decoded from code page
 * 936.
 */
#include "script/ScriptDatabase.h"

#include "platform/StringOps.h"
#include "platform/DataStore.h"
#include "platform/NumberText.h"
#include "platform/TextChannel.h"
#include "platform/TextCodec.h"
#include "script/PlayScript.h"

namespace qm {

void ReadScriptDatabase(const QString& path, PlayScript& script, TextChannel* channel) {
  script.ClearPlayScript();

  DataStore store;
  if (!store.open(path, StoreOpen::ReadOnly)) {
    if (channel) channel->ShowNotice(1, QStringLiteral("打开播放数据文件失败!"), 5);
    return;
  }
  const std::optional<TextTable> table = store.queryTable(QStringLiteral(
      "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,chntxtlen,fgntxt,chntxt "
      "from tablename order by starttime;"));
  // The rows are already held in the table, so the store can be closed before any row is
  // converted.
  store.close();
  // A refused statement leaves the script as cleared above: empty, and with no notice.
  if (!table) return;

  for (const QList<QByteArray>& row : table->rows) {
    // Numbers may be stored as integers or as text; the leading digits count.
    auto number = [&row](int column) { return LeadingInt(QString::fromLatin1(row[column])); };
    ScriptLine line;
    line.linecnt = number(0);
    line.starttime = number(1);
    line.endtime = number(2);
    line.fgnstartpos = number(3);
    line.fgntxtlen = number(4);
    line.chnstartpos = number(5);
    line.chntxtlen = number(6);

    // Apostrophes are stored as "*"; breaks inside a line are dropped.
    QString english = Cp936Decode(row[7]);
    english.replace(u'*', u'\'');
    english.remove(u'\n');
    line.fgntxt = english;

    QString chinese = Cp936Decode(row[8]);
    chinese.remove(u'\n');
    // A Chinese column holding exactly "tmpchntxt" counts as no translation.
    if (chinese == u"tmpchntxt") chinese.clear();
    line.chntxt = chinese;

    // Once append refuses a line, the rest of the rows are dropped, so the script keeps only the
    // earliest start times.
    if (!script.append(std::move(line))) break;
  }
}

}  // namespace qm
