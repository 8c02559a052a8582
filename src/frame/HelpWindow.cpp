#include "frame/HelpWindow.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/TextChannel.h"

namespace qm {
namespace {

// Grey around white pages, as a reader shows them.
constexpr int kPageGap = 12;
// Enough pictures for a screen or two of pages; a page of the guide at the
// window's width is about 5 MB.
constexpr int kKeptPictures = 6;

}  // namespace

// One page of the document at its place in the sheet; drawn when painted,
// and Qt paints only what is in view.
class HelpPage final : public QWidget {
 public:
  HelpPage(HelpWindow& window, int index, QWidget* parent) : QWidget(parent), window_(window), index_(index) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const qreal ratio = devicePixelRatioF();
    const QImage picture = window_.PagePicture(index_, (QSizeF(size()) * ratio).toSize());
    if (!picture.isNull()) painter.drawImage(rect(), picture);
  }

 private:
  HelpWindow& window_;
  int index_;
};

HelpWindow::HelpWindow(TextChannel& channel, QWidget* parent)
    : QWidget(parent, Qt::Window), channel_(channel), document_(std::make_unique<QPdfDocument>()) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("帮助"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("helpPages"));
  scroll_->setWidgetResizable(true);
  // Always there, so that the pages' width never makes it come and go.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->verticalScrollBar()->setSingleStep(40);
  layout->addWidget(scroll_);
  scroll_->viewport()->installEventFilter(this);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
  resize(room.width() * 3 / 4, room.height() * 7 / 8);
}

HelpWindow::~HelpWindow() = default;

int HelpWindow::pageCount() const { return state_ == State::Shown ? document_->pageCount() : 0; }

bool HelpWindow::ShowDocument(const QString& path) {
  // The pages of an earlier document go first: they draw from it.
  delete scroll_->takeWidget();
  sheet_ = nullptr;
  pages_.clear();
  pictures_.clear();
  kept_.clear();
  drawn_.clear();
  document_->close();
  if (document_->load(path) != QPdfDocument::Error::None || document_->pageCount() < 1) {
    document_->close();
    Fail(path);
    return false;
  }
  sheet_ = new QWidget;
  sheet_->setBackgroundRole(QPalette::Dark);
  auto* column = new QVBoxLayout(sheet_);
  column->setContentsMargins(kPageGap, kPageGap, kPageGap, kPageGap);
  column->setSpacing(kPageGap);
  for (int page = 0; page < document_->pageCount(); ++page) {
    auto* shown = new HelpPage(*this, page, sheet_);
    pages_.append(shown);
    column->addWidget(shown, 0, Qt::AlignHCenter);
  }
  scroll_->setWidget(sheet_);
  SizePages();
  state_ = State::Shown;
  showNormal();
  raise();
  activateWindow();
  return true;
}

// The pages follow the width of the scroll area's view, which the layout
// sets after the window has its size.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) SizePages();
  return QWidget::eventFilter(watched, event);
}

// Every page as wide as the window allows, in its own proportions.
void HelpWindow::SizePages() {
  if (pages_.isEmpty()) return;
  const int width = qMax(100, scroll_->viewport()->width() - 2 * kPageGap);
  for (int page = 0; page < pages_.size(); ++page) {
    const QSizeF points = document_->pagePointSize(page);
    const int height = points.width() > 0 ? qRound(width * points.height() / points.width()) : width * 297 / 210;
    pages_[page]->setFixedSize(width, height);
  }
}

QImage HelpWindow::PagePicture(int page, const QSize& pixels) {
  if (page < 0 || page >= pages_.size() || pixels.isEmpty()) return {};
  const auto kept = pictures_.constFind(page);
  if (kept != pictures_.constEnd() && kept->size() == pixels) return *kept;
  QImage picture = document_->render(page, pixels);
  if (!drawn_.contains(page)) drawn_.append(page);
  pictures_.insert(page, picture);
  kept_.removeAll(page);
  kept_.append(page);
  while (kept_.size() > kKeptPictures) pictures_.remove(kept_.takeFirst());
  return picture;
}

void HelpWindow::Fail(const QString& path) {
  state_ = State::Failed;
  hide();
  channel_.ShowNotice(1, QStringLiteral("无法显示帮助文件") + QFileInfo(path).fileName() +
                             QStringLiteral("，文件可能已损坏"), 5);
}

}  // namespace qm
