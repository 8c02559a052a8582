#include "lexicon/DictionaryWindow.h"

#include <QChildEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include "web/WebModule.h"
#include "web/WebViews.h"

namespace qm {
namespace {

QToolButton* Button(QStyle::StandardPixmap icon, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(tip);
  button->setAutoRaise(true);
  button->setFixedSize(24, 24);
  return button;
}

}  // namespace

QString DictionaryWindow::OfflinePage() {
  return QStringLiteral(
      "<html><head><meta charset=\"utf-8\"><title>无法打开在线词典</title></head>"
      "<body style=\"font-family: sans-serif; margin: 24px; color: #333\">"
      "<h2>无法打开在线词典</h2>"
      "<p>电脑现在没有连上网络，或者词典网站暂时打不开。</p>"
      "<p>请检查网络，然后点击上面的“刷新”按钮再试一次。</p>"
      "</body></html>");
}

DictionaryWindow::DictionaryWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("dictionaryWindow"));
  setWindowTitle(QStringLiteral("查字典"));
  back_ = Button(QStyle::SP_ArrowBack, QStringLiteral("后退到后一个网页"), this);
  refresh_ = Button(QStyle::SP_BrowserReload, QStringLiteral("刷新"), this);
  forward_ = Button(QStyle::SP_ArrowForward, QStringLiteral("前进"), this);
  // Nothing to go back to is not an error worth showing.
  connect(back_, &QToolButton::clicked, this, [this] {
    if (browser_) browser_->Back();
  });
  connect(refresh_, &QToolButton::clicked, this, [this] {
    if (!browser_) return;
    // On the offline page "刷新" tries the dictionary again.
    if (showingOfflinePage_) {
      showingOfflinePage_ = false;
      browser_->Navigate(address_);
    } else {
      browser_->Reload();
    }
  });
  connect(forward_, &QToolButton::clicked, this, [this] {
    if (browser_) browser_->Forward();
  });
  LayOut();
}

void DictionaryWindow::EnsureBrowser() {
  if (browser_) return;
  browser_ = WebModule::Get().CreateHtmlView(this);
  if (!browser_) return;
  QWidget* view = browser_->widget();
  view->setObjectName(QStringLiteral("dictionaryBrowser"));
  view->setContextMenuPolicy(Qt::NoContextMenu);
  browser_->onLoadFinished = [this](bool ok) {
    // The engine's own error page is English and technical; a dictionary
    // that cannot be reached gets a page the pupil can read.
    if (!ok && !showingOfflinePage_) {
      showingOfflinePage_ = true;
      browser_->ShowHtml(OfflinePage());
    } else if (ok && showingOfflinePage_ && browser_->Url().scheme() != QLatin1String("data")) {
      showingOfflinePage_ = false;
    }
    emit pageLoaded(ok);
  };
  // The page is drawn by a child the engine makes later; a right press on
  // any of them closes the window.
  view->installEventFilter(this);
  LayOut();
  view->show();
}

void DictionaryWindow::ShowAddress(const QRect& geometry, const QUrl& address) {
  EnsureBrowser();
  if (!browser_) {
    // No browser engine here: the desktop's browser shows the page.
    QDesktopServices::openUrl(address);
    return;
  }
  setGeometry(geometry);
  showNormal();
  raise();
  address_ = address;
  showingOfflinePage_ = false;
  browser_->Navigate(address);
}

void DictionaryWindow::LayOut() {
  back_->move(10, 0);
  refresh_->move(60, 0);
  forward_->move(110, 0);
  if (browser_) browser_->widget()->setGeometry(0, 30, width(), qMax(0, height() - 30));
}

void DictionaryWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

bool DictionaryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
      child->installEventFilter(this);
  }
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DictionaryWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    hide();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace qm
