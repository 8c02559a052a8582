#pragma once
// Qt's own texts (the file dialogs' "Look in", "Cancel", the standard
// buttons) in simplified Chinese, from the translations the system's Qt
// ships. A pupil never meets an English dialog.

class QCoreApplication;

namespace qm {

// Installs Qt's Chinese translations on the application; false when the
// system has none (the dialogs then stay in English).
bool InstallQtChineseTranslations(QCoreApplication& application);

}  // namespace qm
