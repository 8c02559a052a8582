#include "frame/HelpWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/TextChannel.h"
#include "web/WebModule.h"
#include "web/WebViews.h"

namespace qm {

HelpWindow::HelpWindow(TextChannel& channel, QWidget* parent) : QWidget(parent, Qt::Window), channel_(channel) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("帮助"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
  resize(room.width() * 3 / 4, room.height() * 7 / 8);
}

bool HelpWindow::EnsureBrowser() {
  if (browser_) return true;
  browser_ = WebModule::Get().CreateHtmlView(this);
  if (!browser_) return false;
  browser_->widget()->setObjectName(QStringLiteral("helpBrowser"));
  layout()->addWidget(browser_->widget());
  browser_->onLoadFinished = [this](bool ok) {
    if (state_ != State::Loading) return;
    if (ok) {
      state_ = State::Shown;
    } else {
      Failed(path_);
    }
  };
  return true;
}

bool HelpWindow::ShowDocument(const QString& path) {
  path_ = path;
  if (!EnsureBrowser()) {
    state_ = State::Failed;
    channel_.ShowNotice(1, QStringLiteral("无法显示帮助：没有找到浏览器组件"), 5);
    return false;
  }
  state_ = State::Loading;
  showNormal();
  raise();
  activateWindow();
  browser_->Navigate(QUrl::fromLocalFile(path));
  return true;
}

void HelpWindow::Failed(const QString& path) {
  state_ = State::Failed;
  channel_.ShowNotice(1, QStringLiteral("无法显示帮助文件") + QFileInfo(path).fileName() +
                             QStringLiteral("，请安装PDF阅读器后再打开"), 5);
}

}  // namespace qm
