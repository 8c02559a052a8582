/*
 * Builds the prepared word lists from the core source and writes them into a newly created copy of
 * the user-library database file. PreparedLists groups words by grade and by topic, phrases by
 * grade, and sentence patterns in slices of 16, naming each list "group+name" with Chinese names.
 * WritePreparedLibrary reads the core source and selects the profile's part of it, deletes and
 * recreates the database, and inserts every list inside one transaction with increasing display
 * numbers.
 */
#include "PreparedListsStep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "app/AppPaths.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/DataStore.h"

namespace qm::databuild {

namespace {

using namespace Qt::StringLiterals;

// For example, 40 patterns make three lists, named 句型1-16, 句型17-32 and 句型33-40.
constexpr qsizetype kPatternsPerList = 16;

// Pairs a topic key of the core data with the Chinese name of its list.
struct TopicName {
  const char* topic;
  const char* chinese;
};

// Themes in the order a textbook meets them, then the parts of speech.
constexpr TopicName kThemes[] = {
    {"greeting", "问候"},  {"number", "数字"},    {"colour", "颜色"},   {"family", "家庭"},   {"people", "人物"},
    {"body", "身体"},      {"animal", "动物"},    {"fruit", "水果"},    {"vegetable", "蔬菜"}, {"food", "食物"},
    {"drink", "饮料"},     {"clothes", "衣服"},   {"toy", "玩具"},      {"school", "学校"},   {"thing", "物品"},
    {"house", "家居"},     {"time", "时间"},      {"season", "季节"},   {"weather", "天气"},  {"nature", "自然"},
    {"shape", "形状"},     {"place", "地点"},     {"direction", "方位"}, {"transport", "交通"}, {"country", "国家"},
    {"job", "职业"},       {"sport", "运动"},     {"hobby", "爱好"},    {"music", "音乐"},    {"festival", "节日"},
    {"feeling", "情感"},   {"health", "健康"},    {"money", "钱"},      {"question", "疑问词"},
};
// These topics are listed after all the themes.
constexpr TopicName kPartsOfSpeech[] = {
    {"verb", "动词"},      {"adj", "形容词"},     {"adv", "副词"},      {"pronoun", "代词"},  {"prep", "介词"},
    {"modal", "情态动词"}, {"function", "功能词"},
};

// Adds the line unless it is empty or there already.
void AddLine(QStringList& lines, const QString& line) {
  const QString trimmed = line.trimmed();
  // Lines are compared after trimming, so " cat" and "cat" make one line.
  if (!trimmed.isEmpty() && !lines.contains(trimmed)) lines.append(trimmed);
}

}  // namespace

QString GradeListName(int grade) {
  static const char* const numerals[] = {"一", "二", "三", "四", "五", "六"};
  // For example, grade 3 gives 三年级. A grade outside 1 to 6 gives an empty name, and add then drops
  // the list.
  if (grade < 1 || grade > 6) return QString();
  return QString::fromUtf8(numerals[grade - 1]) + u"年级"_s;
}

QString TopicListName(const QString& topic) {
  for (const TopicName& t : kThemes)
    if (topic == QLatin1String(t.topic)) return QString::fromUtf8(t.chinese);
  for (const TopicName& t : kPartsOfSpeech)
    if (topic == QLatin1String(t.topic)) return QString::fromUtf8(t.chinese);
  // A topic without a Chinese name keeps its key as its list name.
  return topic;
}

QList<PreparedList> PreparedLists(const CoreSource& source) {
  QList<PreparedList> lists;
  auto add = [&lists](const QString& group, const QString& name, const QStringList& lines) {
    // A list with no name or no lines is dropped, so a grade or topic without entries leaves no
    // list.
    if (!name.isEmpty() && !lines.isEmpty()) lists.append({group + u'+' + name, lines});
  };

  for (int grade = 1; grade <= 6; ++grade) {
    QStringList words;
    for (const CoreWord& w : source.words)
      if (w.grade == grade) AddLine(words, w.word);
    add(kGradeWordsGroup, GradeListName(grade), words);
  }

  // Topics: the known themes, any topic we have no name for, the parts of speech.
  QStringList topics;
  // Every theme is listed even when it has no words; add drops the empty ones later. Unknown
  // topics follow in the order of their first word, so no topic is listed twice.
  for (const TopicName& t : kThemes) topics.append(QLatin1String(t.topic));
  for (const CoreWord& w : source.words) {
    const bool partOfSpeech = std::any_of(std::begin(kPartsOfSpeech), std::end(kPartsOfSpeech),
                                          [&w](const TopicName& t) { return w.topic == QLatin1String(t.topic); });
    if (!partOfSpeech && !w.topic.isEmpty() && !topics.contains(w.topic)) topics.append(w.topic);
  }
  for (const TopicName& t : kPartsOfSpeech) topics.append(QLatin1String(t.topic));
  for (const QString& topic : topics) {
    QStringList words;
    for (const CoreWord& w : source.words)
      if (w.topic == topic) AddLine(words, w.word);
    add(kTopicWordsGroup, TopicListName(topic), words);
  }

  for (int grade = 1; grade <= 6; ++grade) {
    QStringList phrases;
    for (const CorePhrase& p : source.phrases)
      if (p.grade == grade) AddLine(phrases, p.phrase);
    add(kCommonPhrasesItem, GradeListName(grade), phrases);
  }

  // A pattern is loaded as its example, a sentence the pupil can say; a
  // pattern without one as itself.
  QStringList sentences;
  // An empty example falls back to the pattern, and AddLine drops repeated sentences before they
  // are sliced.
  for (const SentencePattern& p : source.patterns) AddLine(sentences, p.example.isEmpty() ? p.pattern : p.example);
  for (qsizetype first = 0; first < sentences.size(); first += kPatternsPerList) {
    const QStringList part = sentences.mid(first, kPatternsPerList);
    // The numbers in the name are 1-based and inclusive; the last slice may be shorter than 16.
    add(kSentencePatternsItem, u"句型%1-%2"_s.arg(first + 1).arg(first + part.size()), part);
  }
  return lists;
}

bool WritePreparedLibrary(const BuildSources& sources, const QString& programFolder, const QString& profile) {
  bool ok = false;
  // ReadCoreSource sets ok; a failed read stops the step before the old database is touched.
  const CoreSource source = SelectProfile(ReadCoreSource(sources.coreFolder(), &ok), profile);
  if (!ok) return false;
  const QString path = AppPaths::Build(programFolder, QString()).userTxtDbFile;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The old file is removed, so the create table below starts from an empty database and does not
  // fail on an existing table.
  QFile::remove(path);
  DataStore store;
  if (!store.open(path, StoreOpen::ReadWriteCreate)) return false;
  // The user library's table: the program reads both alike.
  bool written =
      store.execute(u"create table tablename( strkeyword varchar(200) primary key, strcontent varchar(5000), "
                    "displayno int );"_s) &&
      store.execute(u"begin;"_s);
  int displayNo = 0;
  for (const PreparedList& list : PreparedLists(source)) {
    // After the first failed statement no more inserts run, and the commit below is skipped, so
    // the step returns false.
    if (!written) break;
    written = store.execute(u"insert into tablename values( ?, ?, ? );"_s,
                            {StoreApostrophes(list.name), StoreApostrophes(list.lines.join(u'\n')), ++displayNo});
  }
  return written && store.execute(u"commit;"_s);
}

}  // namespace qm::databuild
