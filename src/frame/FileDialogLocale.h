#pragma once
// Qt's file dialog writes the sizes and dates of its detail view in the
// system's locale (the environment's LANG, C or English on many machines),
// not in the application's default one, so a Chinese program showed
// "14 Dec 2026". Every file dialog the program opens gets a delegate that
// writes them in the default locale instead (Chinese once
// InstallQtChineseTranslations has run). Dialogs the desktop draws itself
// are left alone.

#include <QString>

class QApplication;
class QModelIndex;

namespace qm {

// Watches the application for file dialogs being shown.
void InstallFileDialogLocale(QApplication& application);

// What a file dialog's detail view shows in a cell: the file model's own
// text, but sizes and dates in the default locale. Any other model's text
// as it is.
QString FileDialogCellText(const QModelIndex& index);

// The object name of the delegate, so that a test can see it at work.
inline constexpr auto kFileDialogDelegateName = "fileDialogLocaleDelegate";

}  // namespace qm
