// The entry points of the web module, resolved by WebModule. What the engine
// wants settled before its first object (its custom schemes, how its views
// are drawn) is settled here, once.

#include "web/FlashPane.h"
#include "web/WebDrawing.h"
#include "web/WebHtmlView.h"

namespace {

void PrepareEngine() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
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
