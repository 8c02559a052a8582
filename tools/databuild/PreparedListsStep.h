#pragma once
// The data builder's prepared library (AppData/UserData/UserTxtDbFile.data):
// word lists a teacher knows, ready to load on the 选词语 page. The words of
// each grade (年级单词+三年级 …), of each topic (主题单词+动物 …), the phrases of
// each grade (常用词组+三年级 …) and the sentence patterns' example sentences in
// groups of sixteen (常用句型+句型1-16 …). Each list keeps the order of the
// source table and holds each line once.

#include <QList>
#include <QString>
#include <QStringList>

#include "BuildSources.h"
#include "SourceTables.h"

namespace qm::databuild {

struct PreparedList {
  QString name;  // group + "+" + the name inside the group
  QStringList lines;
};

// The Chinese name of a grade ("三年级"); empty outside grades 1 to 6.
QString GradeListName(int grade);
// The Chinese name of a topic of the core table ("animal" → "动物"); an
// unknown topic keeps its own name.
QString TopicListName(const QString& topic);

// The lists, in the order the tree shows them: grades, topics (the themes
// first, the parts of speech after them), phrases by grade, patterns.
QList<PreparedList> PreparedLists(const CoreSource& source);

// Writes the lists of the profile into a new prepared library; `displayno`
// numbers them in order so that the tree lists them so.
bool WritePreparedLibrary(const BuildSources& sources, const QString& programFolder, const QString& profile);

}  // namespace qm::databuild
