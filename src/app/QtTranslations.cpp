#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace qm {
namespace {

// Asked after Qt's catalogues (a translator installed earlier is asked
// later), so it only ever fills their gaps.
class MissingTextsTranslator final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    return MissingQtChineseText(context, sourceText);
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

QString MissingQtChineseText(const char* context, const char* sourceText) {
  if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
  struct Text {
    const char* english;
    const char16_t* chinese;
  };
  static constexpr Text kTexts[] = {
      {"Folder", u"文件夹"}, {"File Folder", u"文件夹"}, {"Drive", u"驱动器"},
      {"Shortcut", u"快捷方式"}, {"Alias", u"快捷方式"}, {"Unknown", u"未知"},
  };
  for (const Text& text : kTexts)
    if (std::strcmp(sourceText, text.english) == 0) return QString::fromUtf16(text.chinese);
  return {};
}

bool InstallQtChineseTranslations(QCoreApplication& application) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  QCoreApplication::installTranslator(new MissingTextsTranslator(&application));
  // "qt_zh_CN" gathers the catalogues of the modules (qtbase, which holds
  // the widgets' and dialogs' texts, and qtmultimedia); the browser pages'
  // menus have a catalogue of their own.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool installed = false;
  for (const QString& catalogue : {QStringLiteral("qt"), QStringLiteral("qtwebengine")}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(chinese, catalogue, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator)) {
      installed = installed || catalogue == QStringLiteral("qt");
    } else {
      delete translator;
    }
  }
  return installed;
}

}  // namespace qm
