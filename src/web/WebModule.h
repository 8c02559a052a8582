#pragma once
// Loads the web module (the browser engine and the views made with it) the
// first time a page is wanted. Linking the engine into the program would
// make every start-up set up OpenGL and map the engine's libraries before
// the window shows; loaded here it costs only the pupil who opens a page.

#include <QString>

class QWidget;

namespace qm {

class FlashView;
class HtmlView;

class WebModule {
 public:
  // The module beside the program (or one folder up, for the test programs).
  static WebModule& Get();

  // Loads the module if it is not loaded yet; false when it cannot be
  // (error() says why).
  bool Load();
  QString error() const { return error_; }

  // Null when the module cannot be loaded.
  HtmlView* CreateHtmlView(QWidget* parent);
  // emulatorFolder holds the Flash emulator's files.
  FlashView* CreateFlashView(const QString& emulatorFolder, QWidget* parent);

 private:
  WebModule() = default;

  bool tried_ = false;
  QString error_;
  HtmlView* (*createHtmlView_)(QWidget*) = nullptr;
  FlashView* (*createFlashView_)(const QString&, QWidget*) = nullptr;
};

}  // namespace qm
