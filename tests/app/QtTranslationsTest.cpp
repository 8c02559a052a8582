// Qt's own dialog texts come out in Chinese once the system's translations
// are installed (scripts/setup.sh installs them).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "QtPrinters.h"
#include "app/QtTranslations.h"

namespace qm {
namespace {

TEST(QtTranslationsTest, FileDialogAndButtonTextsBecomeChinese) {
  struct Text {
    const char* context;
    const char* english;
  };
  const Text texts[] = {{"QFileDialog", "Look in:"}, {"QFileDialog", "Files of type:"},
                        {"QPlatformTheme", "Cancel"}};
  // Each text must still come back as its English source before installing, so the inequality
  // checked after installing shows that the install changed it.
  for (const Text& text : texts)
    ASSERT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromLatin1(text.english))
        << "English before the translations";
  ASSERT_TRUE(InstallQtChineseTranslations(*QCoreApplication::instance()));
  for (const Text& text : texts) {
    const QString translated = QCoreApplication::translate(text.context, text.english);
    EXPECT_NE(translated, QString::fromLatin1(text.english)) << text.english;
    // 0x4E00 is the first code point of the CJK Unified Ideographs block, so at least one
    // character of the result must be at or above it.
    EXPECT_TRUE(std::any_of(translated.begin(), translated.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
        << text.english << " -> " << translated.toStdString();
  }
}

}  // namespace
}  // namespace qm
