#pragma once
// The Flash pane: plays a .swf lesson in the Flash emulator Ruffle
// (AppData/Tools/ruffle: ruffle.js and its .wasm files) inside a browser page.
// The browser engine is heavy to start, so the page is made at the first
// Load, never at start-up.
//
// Nothing leaves the machine: the page, the emulator's files and the one
// movie the pane was asked to play come through the pane's own URL scheme
// (a movie by a token, never by a path taken from an address), every other
// request of the pane's browser profile is refused, and the emulator runs
// with its networking off. RegisterFlashScheme() must run before the
// QApplication is made.

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "web/WebViews.h"

class QWebEngineProfile;
class QWebEngineView;

namespace qm {

class FlashPage;
class FlashSchemeHandler;
class FlashRequestGuard;

// Makes the pane's URL scheme known to the browser engine. Call once, before
// the QApplication is constructed.
void RegisterFlashScheme();

class FlashPane final : public QWidget, public FlashView {
  Q_OBJECT

 public:
  enum class State {
    Empty,    // nothing asked for, or cleared
    Loading,  // the emulator is starting or reading the movie
    Loaded,   // the movie plays
    Failed,   // the emulator is missing or cannot play the movie
  };

  // emulatorFolder: the folder that holds ruffle.js and its .wasm files
  // (AppPaths::flashEmulatorFolder).
  explicit FlashPane(const QString& emulatorFolder, QWidget* parent = nullptr);
  ~FlashPane() override;

  // Plays the movie at swfPath, replacing the one shown. The outcome comes
  // with movieLoaded.
  void Load(const QString& swfPath) override;
  // A blank pane; the movie stops and can no longer be read by the page.
  void Clear() override;
  QWidget* widget() override { return this; }

  // True when the emulator's files are in the folder given.
  bool EmulatorInstalled() const;
  State state() const { return state_; }
  // Why the last movie failed (the emulator's own message, or that the
  // emulator is missing); empty otherwise.
  QString message() const { return message_; }
  QString moviePath() const { return moviePath_; }
  // Requests of the page that were refused, oldest first.
  const QList<QUrl>& refusedRequests() const { return refused_; }
  // The browser, null until the first Load.
  QWebEngineView* browser() const { return view_; }

 signals:
  // Once per Load: ok when the movie plays; otherwise message says why.
  void movieLoaded(bool ok, const QString& message);

 private:
  void EnsureBrowser();
  void OnPageReport(const QString& nonce, bool ok, const QString& message);

  QString emulatorFolder_;
  State state_ = State::Empty;
  QString message_;
  QString moviePath_;
  QString nonce_;  // of the page of the current Load
  QList<QUrl> refused_;

  FlashSchemeHandler* handler_ = nullptr;
  FlashRequestGuard* guard_ = nullptr;
  QWebEngineProfile* profile_ = nullptr;
  FlashPage* page_ = nullptr;
  QWebEngineView* view_ = nullptr;
};

}  // namespace qm
