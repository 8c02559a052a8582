#pragma once
// Qt's own texts (the file dialogs' "Look in", "Cancel", the standard
// buttons, the kinds of files) in simplified Chinese, from the translations
// the system's Qt ships, and Chinese (China) as the application's default
// locale. A pupil never meets an English dialog.

#include <QString>

class QCoreApplication;

namespace qm {

// Installs Qt's Chinese translations on the application (the catalogue of
// every Qt module the program shows texts of, and the few file dialog texts
// the system's catalogue lacks) and makes Chinese (China) the default
// locale, so that file kinds and dates come out in Chinese. False when the
// system has no Qt translations (the dialogs then stay in English).
bool InstallQtChineseTranslations(QCoreApplication& application);

// The texts Debian's qtbase catalogue leaves out: what a file dialog calls
// a folder, a drive or a link. Empty for any other text.
QString MissingQtChineseText(const char* context, const char* sourceText);

}  // namespace qm
