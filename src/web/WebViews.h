#pragma once
// What the program asks of a browser page. The browser engine lives in the
// web module (loaded by WebModule at the first page the pupil opens), so the
// program pays nothing for it at start-up. These are plain interfaces: the
// module's widgets implement them and are owned by the parent they are
// given, like any widget.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace qm {

// A page of the dictionary window or the exercise pages.
class HtmlView {
 public:
  virtual ~HtmlView() = default;
  virtual QWidget* widget() = 0;
  virtual void Navigate(const QUrl& address) = 0;
  virtual void Back() = 0;      // nothing when there is nothing to go back to
  virtual void Forward() = 0;   // nothing when there is nothing to go forward to
  virtual void Reload() = 0;
  // Shows a page of the program's own in place of the current one.
  virtual void ShowHtml(const QString& html) = 0;
  virtual QString Title() const = 0;
  virtual QUrl Url() const = 0;
  // Runs a line of JavaScript in the shown page; nothing when no page is
  // shown yet.
  virtual void RunScript(const QString& script) = 0;
  // The encoding of pages that name none the engine knows (the exercise
  // pages are written in code page 936).
  virtual void SetDefaultTextEncoding(const QString& name) = 0;
  // The text the pupil has selected in the page (empty when none).
  virtual QString SelectedText() const = 0;

  // Set by the owner: a page has finished loading (false when it failed).
  std::function<void(bool ok)> onLoadFinished;
  // Set by the owner: asked before the page goes to an address (a click on
  // a link, a script, a navigation of the owner's own); true when the owner
  // took the address, and the page stays where it is. The page links of the
  // exercises (clickhanzi:, clickanswer:, playaudio:) come this way.
  std::function<bool(const QUrl& address)> beforeNavigate;
  // Set by the owner: the left mouse button was released over the page
  // (the end of a click or of a selection).
  std::function<void()> onMouseReleased;
};

// The Flash pane: a page hosting the Flash emulator that plays one .swf.
class FlashView {
 public:
  virtual ~FlashView() = default;
  virtual QWidget* widget() = 0;
  // Plays the movie; onMovieLoaded reports the outcome.
  virtual void Load(const QString& swfPath) = 0;
  // A blank page: the movie stops.
  virtual void Clear() = 0;

  // Set by the owner: the movie plays (ok) or the emulator's message why not.
  std::function<void(bool ok, const QString& message)> onMovieLoaded;
};

}  // namespace qm
