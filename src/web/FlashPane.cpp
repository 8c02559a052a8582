#include "web/FlashPane.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <functional>
#include <utility>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The private scheme; its only host is "pane", so kOrigin prefixes every address the handler
// serves.
const QByteArray kScheme = "qmflash";
const QString kOrigin = u"qmflash://pane"_s;

// kMissingEmulator is both shown on the missing-emulator page and reported as that page's failure;
// kEmulatorStopped is reported when the render process ends abnormally.
const QString kMissingEmulator = u"没有安装Flash播放组件，不能播放Flash课件。"_s;
const QString kEmulatorStopped = u"Flash播放组件意外停止，不能播放这个Flash课件。"_s;

// The emulator's own files: plain names, no folders.
bool IsEmulatorFileName(const QString& name) {
  // The first character may not be a dot, slashes are never allowed, and ".." is refused anywhere:
  // "ruffle.js" passes, while ".hidden", "a/b" and "a..b" fail.
  static const QRegularExpression plain(u"^[A-Za-z0-9_-][A-Za-z0-9._-]*$"_s);
  return plain.match(name).hasMatch() && !name.contains(u".."_s);
}

QByteArray MimeOf(const QString& name) {
  // The type is chosen by suffix, case-sensitively; application/wasm matters because the browser's
  // streaming WebAssembly compile accepts only that type.
  if (name.endsWith(u".js"_s)) return "text/javascript";
  if (name.endsWith(u".wasm"_s)) return "application/wasm";
  if (name.endsWith(u".json"_s) || name.endsWith(u".map"_s)) return "application/json";
  return "application/octet-stream";
}

QString JsString(const QString& text) {
  QString quoted = text;
  quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s).replace(u"<"_s, u"\\u003c"_s);
  quoted.replace(u"\n"_s, u"\\n"_s).replace(u"\r"_s, u"\\r"_s);
  return u"\""_s + quoted + u"\""_s;
}

// Reports reach the pane as console lines "qmflash:NONCE:loaded:" or
// "qmflash:NONCE:failed:MESSAGE"; the nonce is new with every Load, so a
// movie cannot forge a report and an old page's report is ignored.
const QString kReportScript = uR"JS(
function qmReport(ok, text) {
  if (window.qmReported) return;
  window.qmReported = true;
  console.info("qmflash:" + qmNonce + ":" + (ok ? "loaded" : "failed") + ":" + (text || ""));
}
)JS"_s;

// The engine's fetch does not serve custom schemes; the emulator fetches its
// .wasm and the movie, so those requests go through XMLHttpRequest instead.
const QString kFetchScript = uR"JS(
(function () {
  const nativeFetch = window.fetch ? window.fetch.bind(window) : null;
  window.fetch = function (resource, init) {
    const url = new URL(resource instanceof Request ? resource.url : String(resource), document.baseURI);
    if (url.protocol !== "qmflash:") {
      if (nativeFetch) return nativeFetch(resource, init);
      return Promise.reject(new TypeError("refused"));
    }
    return new Promise(function (resolve, reject) {
      const request = new XMLHttpRequest();
      request.open("GET", url.href);
      request.responseType = "arraybuffer";
      request.onload = function () {
        if (request.status !== 0 && request.status !== 200) {
          reject(new TypeError("cannot read " + url.href));
          return;
        }
        const type = request.getResponseHeader("Content-Type") || "application/octet-stream";
        resolve(new Response(request.response, {status: 200, headers: {"Content-Type": type}}));
      };
      request.onerror = function () { reject(new TypeError("cannot read " + url.href)); };
      request.send();
    });
  };
})();
)JS"_s;

QByteArray MissingEmulatorPage(const QString& nonce) {
  // The page served when ruffle.js is missing shows the message and reports failure at once, so a
  // Load without the emulator still ends in Failed.
  return (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
          "html,body{margin:0;height:100%;background:#fff;font:16px sans-serif}"
          "#message{padding:2em;text-align:center}</style><script>const qmNonce = "_s +
          JsString(nonce) + u";"_s + kReportScript +
          u"</script></head><body><div id=\"message\">"_s + kMissingEmulator.toHtmlEscaped() +
          u"</div><script>qmReport(false, "_s + JsString(kMissingEmulator) + u");</script></body></html>"_s)
      .toUtf8();
}

QByteArray PlayerPage(const QString& nonce, const QString& movieUrl) {
  // The configuration is set before ruffle.js loads so that the emulator reads it; it turns off
  // networking, link opening and script access. The movie URL goes in through JsString. A report
  // of loaded comes from loadeddata or readyState 2; a failure carries the emulator's panic text,
  // or the load error 2 s after load rejects. qmReported lets only the first of these through.
  return (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
          "html,body{margin:0;width:100%;height:100%;background:#000;overflow:hidden}"
          "#movie,ruffle-player{display:block;width:100%;height:100%}</style><script>const qmNonce = "_s +
          JsString(nonce) + u";"_s + kReportScript + kFetchScript +
          uR"JS(
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  publicPath: "qmflash://pane/ruffle/",
  polyfills: false,
  allowNetworking: "none",
  openUrlMode: "deny",
  autoplay: "on",
  unmuteOverlay: "hidden",
  letterbox: "on",
  showSwfDownload: false,
  upgradeToHttps: false,
  warnOnUnsupportedContent: false,
  splashScreen: false,
  socketProxy: [],
  credentialAllowList: [],
  openInNewTab: null,
  allowScriptAccess: false,
};
</script><script src="qmflash://pane/ruffle/ruffle.js"></script></head>
<body><div id="movie"></div><script>
(function () {
  if (!window.RufflePlayer || !window.RufflePlayer.newest) {
    qmReport(false, "ruffle.js");
    return;
  }
  const player = window.RufflePlayer.newest().createPlayer();
  document.getElementById("movie").appendChild(player);
  player.addEventListener("loadeddata", function () { qmReport(true); });
  // A movie the emulator cannot play shows the emulator's own message.
  const watch = setInterval(function () {
    if (window.qmReported) { clearInterval(watch); return; }
    if (player.readyState === 2) { qmReport(true); return; }
    const panic = player.shadowRoot && player.shadowRoot.querySelector("#panic");
    if (panic) qmReport(false, panic.innerText.trim());
  }, 100);
  player.ruffle().load({url: )JS"_s +
          JsString(movieUrl) + uR"JS(}).catch(function (error) {
    // The message follows once the emulator has shown it.
    setTimeout(function () { qmReport(false, String(error)); }, 2000);
  });
})();
</script></body></html>)JS"_s)
      .toUtf8();
}

}  // namespace

void RegisterFlashScheme() {
  // Host syntax makes "pane" the URL's host, which requestStarted checks. SecureScheme gives the
  // pages a secure context, and CorsEnabled lets the scheme be the target of the page's
  // XMLHttpRequest.
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  // Qt accepts a scheme registration only before WebEngine is in use, so this has to run before
  // any pane builds its browser.
  QWebEngineUrlScheme::registerScheme(scheme);
}

// Serves qmflash://pane/: "/play/NONCE" the host page, "/ruffle/NAME" a file
// of the emulator's folder, "/movie/TOKEN.swf" the one movie of the current
// Load. Anything else is not found.
class FlashSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  // emulatorFolder_ is fixed at construction; the movie arrives later through SetMovie.
  FlashSchemeHandler(QString emulatorFolder, QObject* parent)
      : QWebEngineUrlSchemeHandler(parent), emulatorFolder_(std::move(emulatorFolder)) {}

  // Load calls this before navigating, so the host-page request finds the nonce it names.
  void SetMovie(const QString& nonce, const QString& token, const QString& path) {
    nonce_ = nonce;
    token_ = token;
    moviePath_ = path;
  }
  // With the nonce empty, requestStarted refuses every request, including late ones from a page
  // that is being replaced.
  void Forget() { SetMovie(QString(), QString(), QString()); }

  // The same check as FlashPane::EmulatorInstalled, made again on each host-page request, so an
  // emulator installed or removed meanwhile is noticed.
  bool EmulatorInstalled() const { return QFileInfo(QDir(emulatorFolder_).filePath(u"ruffle.js"_s)).isFile(); }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    // Only GET requests to host pane are served, and only while a movie is set.
    if (job->requestMethod() != "GET" || url.host() != u"pane"_s || nonce_.isEmpty()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    // The host page is reachable only under the current nonce, so a previous Load's address gives
    // not found.
    if (path == u"/play/"_s + nonce_) {
      const QByteArray page = EmulatorInstalled() ? PlayerPage(nonce_, MovieUrl()) : MissingEmulatorPage(nonce_);
      Reply(job, "text/html", page);
      return;
    }
    if (path == u"/movie/"_s + token_ + u".swf"_s) {
      // The token differs from the nonce, and only the host page served for this Load carries the
      // movie's URL; ReplyFile refuses an empty path.
      ReplyFile(job, "application/x-shockwave-flash", moviePath_);
      return;
    }
    if (path.startsWith(u"/ruffle/"_s)) {
      // "/ruffle/" is 8 characters, so "/ruffle/ruffle.js" gives "ruffle.js"; a name with a folder
      // part fails IsEmulatorFileName.
      const QString name = path.mid(8);
      const QString file = EmulatorFile(name);
      if (!file.isEmpty()) {
        ReplyFile(job, MimeOf(name), file);
        return;
      }
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }

  // An absolute URL embedded in the host page; the page's fetch wrapper loads it through
  // XMLHttpRequest.
  QString MovieUrl() const { return kOrigin + u"/movie/"_s + token_ + u".swf"_s; }

 private:
  // A file directly inside the emulator's folder, or empty.
  QString EmulatorFile(const QString& name) const {
    if (!IsEmulatorFileName(name)) return QString();
    // Canonical paths resolve symbolic links, so a link in the folder that points elsewhere has
    // another canonical directory and is refused; a missing folder gives an empty path and refuses
    // every name.
    const QString folder = QFileInfo(emulatorFolder_).canonicalFilePath();
    const QFileInfo file(QDir(emulatorFolder_).filePath(name));
    if (folder.isEmpty() || !file.isFile() || file.canonicalPath() != folder) return QString();
    return file.canonicalFilePath();
  }

  static void Reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QByteArray& bytes) {
    // Because the buffer is parented to the job, it is freed with the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
  }

  static void ReplyFile(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QString& path) {
    // The file is parented to the job as well; on failure it is deleted at once and the job fails,
    // so nothing is left open.
    auto* file = new QFile(path, job);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
      delete file;
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    job->reply(mime, file);
  }

  QString emulatorFolder_;
  QString nonce_;
  QString token_;
  QString moviePath_;
};

// Refuses every request of the pane's profile that is not the pane's own
// scheme or a page-made blob/data address: no network, no local files.
class FlashRequestGuard : public QWebEngineUrlRequestInterceptor {
 public:
  FlashRequestGuard(std::function<void(const QUrl&)> refused, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), refused_(std::move(refused)) {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    // blob and data are addresses the page makes itself, and about covers about:blank; every other
    // scheme, file and http included, is blocked.
    if (scheme == QLatin1String(kScheme) || scheme == u"blob"_s || scheme == u"data"_s || scheme == u"about"_s) return;
    info.block(true);
    // The refusal is passed on through the parent's event loop rather than from inside the
    // interception; the lambda copies the callback and the URL because info does not outlive this
    // call.
    QMetaObject::invokeMethod(parent(), [refused = refused_, url = info.requestUrl()] { refused(url); },
                              Qt::QueuedConnection);
  }

 private:
  std::function<void(const QUrl&)> refused_;
};

// The page: takes the host page's reports from the console and stays on the
// pane's own addresses.
class FlashPage : public QWebEnginePage {
 public:
  using Report = std::function<void(const QString& nonce, bool ok, const QString& message)>;

  FlashPage(QWebEngineProfile* profile, Report report, QObject* parent)
      : QWebEnginePage(profile, parent), report_(std::move(report)) {}

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                const QString&) override {
    // Id128 nonces are 32 lowercase hex digits, which the first group takes;
    // DotMatchesEverythingOption keeps a message with line breaks whole in the third group. Other
    // console output does not match and is ignored.
    static const QRegularExpression line(u"^qmflash:([0-9a-f]+):(loaded|failed):(.*)$"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = line.match(message);
    // The nonce is checked only in OnPageReport; a line carrying any other nonce is dropped there.
    if (match.hasMatch()) report_(match.captured(1), match.captured(2) == u"loaded"_s, match.captured(3));
  }

  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    // Frames inside the page may navigate anywhere, but their requests still pass through the
    // profile's interceptor.
    return !isMainFrame || url.scheme() == QLatin1String(kScheme) || url == QUrl(u"about:blank"_s);
  }

 private:
  Report report_;
};

FlashPane::FlashPane(const QString& emulatorFolder, QWidget* parent)
    : QWidget(parent), emulatorFolder_(emulatorFolder) {
  setObjectName(u"flashPane"_s);
  auto* layout = new QVBoxLayout(this);
  // Zero margins let the browser fill the whole pane.
  layout->setContentsMargins(0, 0, 0, 0);
}

// Explicit deletes are needed because QObject would destroy the children in the order they were
// added, handler first; each delete also removes the object from the pane's children. Before the
// first Load all five are null, and deleting null does nothing.
FlashPane::~FlashPane() {
  // The page goes before its profile, the profile before its handlers.
  delete view_;
  delete page_;
  delete profile_;
  delete guard_;
  delete handler_;
}

bool FlashPane::EmulatorInstalled() const {
  // Looks at the folder on disk on every call; nothing is cached.
  return QFileInfo(QDir(emulatorFolder_).filePath(u"ruffle.js"_s)).isFile();
}

void FlashPane::EnsureBrowser() {
  // The browser is built once, on the first Load; a Clear before then has no browser to blank.
  if (view_) return;
  handler_ = new FlashSchemeHandler(emulatorFolder_, this);
  // Each blocked URL is appended to refused_ for as long as the pane lives; nothing here empties
  // it.
  guard_ = new FlashRequestGuard([this](const QUrl& url) { refused_.append(url); }, this);
  // An own profile kept in memory only: no cache or cookies on disk, and
  // the guard and scheme apply to this pane's page alone.
  profile_ = new QWebEngineProfile(this);
  profile_->setUrlRequestInterceptor(guard_);
  profile_->installUrlSchemeHandler(kScheme, handler_);
  profile_->setHttpAcceptLanguage(u"zh-CN,zh"_s);
  QWebEngineSettings* settings = profile_->settings();
  // The movie's sound may start without a click, while local content reaching remote URLs, plugins
  // and the PDF viewer are all off.
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);

  // The page routes its parsed console reports to OnPageReport.
  page_ = new FlashPage(
      profile_, [this](const QString& nonce, bool ok, const QString& message) { OnPageReport(nonce, ok, message); },
      this);
  view_ = new QWebEngineView(this);
  view_->setObjectName(u"flashBrowser"_s);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  view_->setPage(page_);
  // layout() is the QVBoxLayout made in the constructor.
  layout()->addWidget(view_);
  // A page whose engine process died reports nothing: the pane says so.
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            // The current nonce is passed, so this failure counts only while a Load is still
            // Loading; after Clear the nonce is empty and it is ignored.
            if (status != QWebEnginePage::NormalTerminationStatus) OnPageReport(nonce_, false, kEmulatorStopped);
          });
}

void FlashPane::Load(const QString& swfPath) {
  EnsureBrowser();
  // A new nonce on each Load makes the previous page's address and its reports stale at once.
  nonce_ = QUuid::createUuid().toString(QUuid::Id128);
  const QString token = QUuid::createUuid().toString(QUuid::Id128);
  moviePath_ = swfPath;
  message_.clear();
  state_ = State::Loading;
  // The handler gets an absolute path, so a relative swfPath is resolved against the current
  // directory now rather than when the movie is requested.
  handler_->SetMovie(nonce_, token, QFileInfo(swfPath).absoluteFilePath());
  // SetMovie has already run, so the handler holds the new nonce before this navigation reaches
  // it.
  page_->setUrl(QUrl(kOrigin + u"/play/"_s + nonce_));
}

void FlashPane::Clear() {
  // Emptying nonce_ makes OnPageReport drop any report still on its way.
  nonce_.clear();
  moviePath_.clear();
  message_.clear();
  state_ = State::Empty;
  if (!view_) return;
  // Forget stops the handler serving anything; then about:blank replaces the page, which FlashPage
  // always allows.
  handler_->Forget();
  page_->setUrl(QUrl(u"about:blank"_s));
}

void FlashPane::OnPageReport(const QString& nonce, bool ok, const QString& message) {
  // Only the first report of the current Load counts: after it state_ leaves Loading, so the
  // page's later reports and a render crash after loading are ignored.
  if (nonce.isEmpty() || nonce != nonce_ || state_ != State::Loading) return;
  state_ = ok ? State::Loaded : State::Failed;
  message_ = ok ? QString() : message;
  // The signal fires first and then the callback, each with an empty message on success.
  emit movieLoaded(ok, message_);
  if (onMovieLoaded) onMovieLoaded(ok, message_);
}

}  // namespace qm
