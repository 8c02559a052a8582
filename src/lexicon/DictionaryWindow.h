#pragma once
// The dictionary window (CMiniHtmlDlg): one small browser window shared by
// every look-up, with back, refresh and forward buttons. The browser engine
// is heavy to start, so it is made at the first look-up, never at start-up;
// without the web module the address opens in the desktop's browser.

#include <QUrl>
#include <QWidget>

class QToolButton;

namespace qm {

class HtmlView;

class DictionaryWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DictionaryWindow(QWidget* parent = nullptr);

  // Places the window, shows it normally and goes to the address.
  void ShowAddress(const QRect& geometry, const QUrl& address);
  // The browser, null until the first look-up.
  HtmlView* browser() const { return browser_; }
  // What the window shows when the dictionary cannot be reached.
  static QString OfflinePage();

 signals:
  void pageLoaded(bool ok);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void EnsureBrowser();
  void LayOut();

  QToolButton* back_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QToolButton* forward_ = nullptr;
  HtmlView* browser_ = nullptr;
  QUrl address_;  // of the last look-up
  bool showingOfflinePage_ = false;
};

}  // namespace qm
