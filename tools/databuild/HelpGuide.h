#pragma once
// The user guide, Help.pdf: data/help/guide.html printed with wkhtmltopdf,
// with pictures of the program's own pages. The build takes them from the
// program it has just built, on an X server of its own, so the guide shows
// the pages as they are today.
//
// A picture is asked for by the guide itself:
//   <img src="study.png" data-program="--word-list {words} --mode 3" data-wait="1500">
// data-program holds the program's options for the page ({lesson} is the
// first sample lesson of the program folder, {words} data/help/words.txt);
// data-wait is how long the page is left to settle after start-up, in ms.

#include <QString>
#include <QStringList>

#include <vector>

namespace qm::databuild {

struct HelpPicture {
  QString file;         // the picture's name in the guide
  QStringList options;  // the program's options, placeholders still in
  int settleMs = 1000;
};

// The pictures a guide asks for, in the guide's order; a picture tag
// without data-program is an error (an empty list and a message).
std::vector<HelpPicture> HelpPicturesOfGuide(const QString& guideHtml, QString* error);

// The options of a picture with its placeholders filled in.
QStringList HelpPictureArguments(const HelpPicture& picture, const QString& lessonMedium, const QString& wordListFile);

// Whether an image looks like a page of the program: a full window with
// drawn detail, not a blank or one-coloured picture.
bool LooksLikeAPage(const QString& imagePath, QString* why);

// Takes the guide's pictures with the built program into picturesFolder and
// prints the guide with them to Help.pdf in the program folder. The program
// runs on a copy of the folder's writable parts, so the folder (and a
// pupil's files in it) is left as it was. False, with a message on stderr,
// when a picture cannot be made or the guide cannot be printed.
bool WriteHelpPdf(const QString& programFolder, const QString& program, const QString& picturesFolder);

}  // namespace qm::databuild
