#include "web/WebHtmlView.h"

#include <QWebEngineHistory>
#include <QWebEngineSettings>

namespace qm {

WebHtmlView::WebHtmlView(QWidget* parent) : QWebEngineView(parent) {
  // The engine shows a PDF (the help) only with its plug-ins on; without
  // them it would download the file instead.
  settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
  connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
    if (onLoadFinished) onLoadFinished(ok);
  });
}

void WebHtmlView::Back() {
  if (history()->canGoBack()) back();
}

void WebHtmlView::Forward() {
  if (history()->canGoForward()) forward();
}

}  // namespace qm
