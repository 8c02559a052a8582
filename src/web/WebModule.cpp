/*
 * Finds libqmweb.so beside the program or one folder up, loads it once and keeps its two factory
 * functions. The create calls load on demand and return null when loading failed. A failed attempt
 * is not retried in the same run.
 */
#include "web/WebModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qm {

WebModule& WebModule::Get() {
  static WebModule module;
  return module;
}

bool WebModule::Load() {
  // Later calls give the first attempt's outcome; error_ keeps its message.
  if (tried_) return createHtmlView_ != nullptr;
  tried_ = true;
  const QDir programDir(QCoreApplication::applicationDirPath());
  QString path;
  for (const QString& candidate :
       {programDir.filePath(QStringLiteral("libqmweb.so")), programDir.filePath(QStringLiteral("../libqmweb.so"))}) {
    if (QFileInfo(candidate).isFile()) {
      path = QFileInfo(candidate).canonicalFilePath();
      break;
    }
  }
  if (path.isEmpty()) {
    error_ = QStringLiteral("libqmweb.so is not beside the program");
    return false;
  }
  // The module stays loaded for the whole run: its widgets live until the
  // program ends.
  auto* library = new QLibrary(path);
  library->setLoadHints(QLibrary::PreventUnloadHint);
  createHtmlView_ = reinterpret_cast<HtmlView* (*)(QWidget*)>(library->resolve("qm_web_create_html_view"));
  createFlashView_ =
      reinterpret_cast<FlashView* (*)(const QString&, QWidget*)>(library->resolve("qm_web_create_flash_view"));
  // The HTML factory is required, and without it the Flash factory is dropped too. A module
  // lacking only the Flash factory still loads, and CreateFlashView then returns null.
  if (createHtmlView_ == nullptr) {
    error_ = library->errorString();
    createFlashView_ = nullptr;
    return false;
  }
  return true;
}

HtmlView* WebModule::CreateHtmlView(QWidget* parent) { return Load() ? createHtmlView_(parent) : nullptr; }

FlashView* WebModule::CreateFlashView(const QString& emulatorFolder, QWidget* parent) {
  return Load() && createFlashView_ != nullptr ? createFlashView_(emulatorFolder, parent) : nullptr;
}

}  // namespace qm
