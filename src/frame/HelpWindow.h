#pragma once
// The program's own document window, for the help when the desktop has no
// viewer for it: a browser page from the web module (loaded at the first
// use, never at start-up), which shows PDF files with its own viewer. When
// the page cannot be made or the document cannot be shown, a notice says so.

#include <QWidget>

namespace qm {

class HtmlView;
class TextChannel;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  enum class State { Empty, Loading, Shown, Failed };

  explicit HelpWindow(TextChannel& channel, QWidget* parent = nullptr);

  // Shows the window with the document. False when there is no browser page
  // to show it in (the notice is posted).
  bool ShowDocument(const QString& path);

  State state() const { return state_; }
  HtmlView* browser() const { return browser_; }

 private:
  bool EnsureBrowser();
  void Failed(const QString& path);

  TextChannel& channel_;
  HtmlView* browser_ = nullptr;
  State state_ = State::Empty;
  QString path_;
};

}  // namespace qm
