// The entry points of the web module, resolved by WebModule. The engine
// wants an OpenGL context to share before its first page; the program does
// not make one at start-up (it would cost every start), so the module makes
// it here, once, before the first engine object.

#include <QCoreApplication>
#include <QOpenGLContext>

#include "web/FlashPane.h"
#include "web/WebHtmlView.h"

// Qt's shared context, the one the engine looks for.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

void PrepareEngine() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // Custom schemes must be known before the engine starts.
  qm::RegisterFlashScheme();
  qm::RegisterPageLinkSchemes();
  if (qt_gl_global_share_context() == nullptr) {
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
  }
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
