#pragma once
// The browser page of the web module: a QWebEngineView behind HtmlView.

#include <QWebEngineView>

#include "web/WebViews.h"

namespace qm {

class WebHtmlView final : public QWebEngineView, public HtmlView {
 public:
  explicit WebHtmlView(QWidget* parent);

  QWidget* widget() override { return this; }
  void Navigate(const QUrl& address) override { setUrl(address); }
  void Back() override;
  void Forward() override;
  void Reload() override { reload(); }
  void ShowHtml(const QString& html) override { setHtml(html); }
  QString Title() const override { return title(); }
  QUrl Url() const override { return url(); }
};

}  // namespace qm
