// The entry points of the web module, resolved by WebModule. What the engine
// wants settled before its first object (its custom schemes, how its views
// are drawn) is settled here, once.

#include <unistd.h>

#include <QtGlobal>

#include "web/FlashPane.h"
#include "web/WebDrawing.h"
#include "web/WebHtmlView.h"

namespace {

void PrepareEngine() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // The engine's sandbox refuses to start for the superuser and ends the
  // whole program with it: run as root (a classroom kiosk, a container),
  // the pages show without it.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Custom schemes must be known before the engine starts.
  qm::RegisterFlashScheme();
  qm::RegisterPageLinkSchemes();
  qm::PrepareWebViewDrawing();
}

}  // namespace

extern "C" Q_DECL_EXPORT qm::HtmlView* qm_web_create_html_view(QWidget* parent) {
  PrepareEngine();
  return new qm::WebHtmlView(parent);
}

extern "C" Q_DECL_EXPORT qm::FlashView* qm_web_create_flash_view(const QString& emulatorFolder, QWidget* parent) {
  PrepareEngine();
  return new qm::FlashPane(emulatorFolder, parent);
}
