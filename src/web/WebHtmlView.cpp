/*
 * Implements HtmlView on a QWebEngineView. The page-link schemes are registered once with the
 * engine, and each view gives the default profile a handler that denies their requests. An
 * OwnedPage passes every main-frame navigation to the owner's beforeNavigate hook. Load results
 * reach the owner through onLoadFinished. Left-button releases reach it through onMouseReleased,
 * caught by filtering the engine's child widgets, which are watched again whenever one is added or
 * polished.
 */
#include "web/WebHtmlView.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace qm {
namespace {

const QByteArray kPageLinkSchemes[] = {"clickhanzi", "clickanswer", "playaudio"};

// A link's address is never loaded: the page's owner takes it before.
class RefusingSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// Runs for every view on the one default profile. The first check keeps a later view from
// installing a second handler. The second check skips a name that RegisterPageLinkSchemes has not
// registered.
void InstallPageLinkHandlers(QWebEngineProfile* profile) {
  for (const QByteArray& name : kPageLinkSchemes) {
    if (profile->urlSchemeHandler(name) != nullptr) continue;
    if (QWebEngineUrlScheme::schemeByName(name).name().isEmpty()) continue;  // not registered
    profile->installUrlSchemeHandler(name, new RefusingSchemeHandler(profile));
  }
}

// Asks the view's owner before every navigation.
class OwnedPage final : public QWebEnginePage {
 public:
  OwnedPage(HtmlView& view, QObject* parent) : QWebEnginePage(parent), view_(view) {}

 protected:
  // Subframes load without asking. For the main frame, returning false when beforeNavigate took
  // the address keeps the page where it is; an unset hook lets every navigation through.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isMainFrame) return true;
    return !(view_.beforeNavigate && view_.beforeNavigate(url));
  }

 private:
  HtmlView& view_;
};

}  // namespace

void RegisterPageLinkSchemes() {
  for (const QByteArray& name : kPageLinkSchemes) {
    if (!QWebEngineUrlScheme::schemeByName(name).name().isEmpty()) continue;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

WebHtmlView::WebHtmlView(QWidget* parent) : QWebEngineView(parent) {
  InstallPageLinkHandlers(QWebEngineProfile::defaultProfile());
  setPage(new OwnedPage(*this, this));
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

void WebHtmlView::RunScript(const QString& script) {
  if (url().isEmpty()) return;
  page()->runJavaScript(script);
}

bool WebHtmlView::event(QEvent* event) {
  // A child can arrive by both ChildAdded and ChildPolished, so the filter is removed before it is
  // installed; without that it would be installed twice and report each release twice.
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child != nullptr && child->isWidgetType()) {
      child->removeEventFilter(this);
      child->installEventFilter(this);
    }
  }
  return QWebEngineView::event(event);
}

// Only a left release with a hook set schedules the call. The zero-delay timer lets the event
// reach the engine first, so SelectedText() then sees the finished selection. The event is never
// consumed.
bool WebHtmlView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      onMouseReleased) {
    // After the engine has taken the release (and ended the selection).
    QTimer::singleShot(0, this, [this] {
      if (onMouseReleased) onMouseReleased();
    });
  }
  return QWebEngineView::eventFilter(watched, event);
}

void WebHtmlView::SetDefaultTextEncoding(const QString& name) { settings()->setDefaultTextEncoding(name); }

}  // namespace qm
