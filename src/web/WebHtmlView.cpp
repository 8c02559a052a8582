#include "web/WebHtmlView.h"

#include <QWebEngineHistory>

namespace qm {

WebHtmlView::WebHtmlView(QWidget* parent) : QWebEngineView(parent) {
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
