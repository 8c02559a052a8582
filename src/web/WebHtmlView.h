#pragma once
// The browser page of the web module: a QWebEngineView behind HtmlView.

#include <QWebEngineView>

#include "web/WebViews.h"

namespace qm {

// The schemes of the exercise pages' links (clickhanzi:, clickanswer:,
// playaudio:). The engine hands a click on a link of an unknown scheme to
// the desktop instead of asking the page, so they are registered before the
// first engine object (the module's entry does it; a test program that links
// the views calls it itself) and served by a handler that refuses every
// request: a link is taken by the page's owner before it is loaded.
void RegisterPageLinkSchemes();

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
  void RunScript(const QString& script) override;
  void SetDefaultTextEncoding(const QString& name) override;
  QString SelectedText() const override { return selectedText(); }

 protected:
  // The engine's mouse events go to a child widget of its own, made and
  // replaced as pages load; each one is watched for the button's release.
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qm
