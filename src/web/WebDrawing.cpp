#include "web/WebDrawing.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Qt's shared context, the one the engine looks for.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace qm {

WebViewDrawing ChooseWebViewDrawing(const QProcessEnvironment& environment) {
  if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).trimmed().isEmpty()) return WebViewDrawing::AsConfigured;
  return WebViewDrawing::Software;
}

void PrepareWebViewDrawing() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  if (ChooseWebViewDrawing(QProcessEnvironment::systemEnvironment()) == WebViewDrawing::Software)
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // The engine reads the shared context's format while it starts, however
  // its views are drawn.
  if (qt_gl_global_share_context() == nullptr) {
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
  }
}

}  // namespace qm
