#pragma once
// What the exercise pages share: where their files go, the page skeleton,
// the text put into them, the links a page sends back and the line of
// JavaScript that swaps a picture of the shown page. Pages are written in
// code page 936 with CRLF line ends (the charset the skeleton names is not
// one the browser knows, so the browser view is told to read them as GBK).

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

struct AppPaths;

// The body lines: four spaces before "oncontextmenu" on game pages, two on
// test question pages, three on test answer pages.
enum class PageKind { Game, TestQuestion, TestAnswer };

// The skeleton's head and body lines, and its end.
QString PageHead(PageKind kind);
QString PageEnd();

// Text from the stores, the word list or the pupil, made safe for a page:
// "&", "<", ">", the quotes and the apostrophe as entities.
QString PageText(const QString& text);

// AppData/Resource/Test/TestQst<number>.html, or its answer version
// (".html" → "Answer.html"). Empty for a number outside 1 to 1000.
QString TestPagePath(const AppPaths& paths, int number, bool answer);
// AppData/Resource/Game/HanZiGame-<number>.html.
QString GamePagePath(const AppPaths& paths, int number);
// The folder of the test pages, with a trailing "/".
QString TestFolder(const AppPaths& paths);

// The test pages show the option markers (black/, green/, red/ 1.png to
// 4.png), BlankGray.png and Audio.png beside themselves. When the pages are
// written under another root than the program folder (an installed
// program, qmtool writing elsewhere), the pictures the program folder has
// are copied there once. False when a copy failed.
bool PrepareTestFolder(const AppPaths& paths);

// A link of a page, taken before the browser navigates.
struct PageLink {
  enum Kind { ClickHanZi, ClickAnswer, PlayAudio };
  Kind kind = ClickAnswer;
  QString argument;  // the text after the prefix, trimmed (percent-decoded)
};

// The link an address is, or nothing for an address the browser may follow.
// The prefix is compared exactly (case-sensitive, at the start).
std::optional<PageLink> ParsePageLink(const QString& address);

// A link argument that is a whole number from `lowest` to `highest`
// (digits only: "3" but not "3;alert(1)", "+3", " 3x" or "99").
std::optional<int> LinkNumber(const QString& argument, int lowest, int highest);

// The address of a "playaudio:" link for a word: the word percent-encoded,
// so that a quote or an apostrophe cannot leave the attribute.
QString PlayAudioAddress(const QString& word);

// The script that swaps the picture of element `id` of the shown page to
// `path` (relative to the page); both are written as JavaScript strings, so
// nothing in them can end the statement.
QString SwapImageScript(const QString& id, const QString& path);

// Paths of the option markers as the swap gives them: ".//green//<n>.png",
// ".//red//<n>.png" and ".//black//<n>.png".
QString GreenMarker(int option);
QString RedMarker(int option);
QString BlackMarker(int option);

// Writes a page (code page 936, CRLF). False when the file cannot be
// written; the page shown before stays.
bool WritePage(const QString& path, const QString& text);

}  // namespace qm
