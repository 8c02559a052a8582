/*
 * Shows the test inside a widget: a tree of "第n题" items beside a lazily created HTML view, and it
 * implements TestView so that the TestSession can drive both. The constructor creates the timer
 * host, random source, session and mode, in that order because each later object holds references
 * to the earlier ones. It sends timer 5100 to the mode and every other timer to the session.
 * Browser link clicks go through OnNavigation to the session's Answer and PlayAudio, and
 * selections made in review go to OnSelectionMade.
 */
#include "exercise/TestPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "app/CZAZedIzApp.h"
#include "app/FrameServices.h"
#include "exercise/ExercisePages.h"
#include "exercise/TestMode.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "platform/MediaPlayer.h"
#include "platform/Random.h"
#include "platform/TimerHost.h"
#include "web/WebModule.h"
#include "web/WebViews.h"

namespace qm {
namespace {

// Each tree item stores its question number in this role, so a click handler reads the number
// without parsing the item text.
constexpr int kNumberRole = Qt::UserRole + 1;

// The item images in the look's colours: unanswered, answered, right, wrong.
QIcon ItemIcon(int image, const QPalette& palette) {
  QColor colour;
  switch (image) {
    case kItemAnswered: colour = palette.color(QPalette::Highlight); break;
    case kItemRight: colour = QColor(0, 139, 69); break;
    case kItemWrong: colour = QColor(205, 38, 38); break;
    // Unanswered, and any image value not listed here, use the palette's Mid colour.
    default: colour = palette.color(QPalette::Mid); break;
  }
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(130));
  // An unanswered item is drawn as an outline only; every other state is a filled circle with a
  // darker rim.
  painter.setBrush(image == kItemUnanswered ? QBrush(Qt::NoBrush) : QBrush(colour));
  painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return QIcon(pixmap);
}

QString ItemText(int number) { return QStringLiteral("第%1题").arg(number); }

}  // namespace

TestPage::TestPage(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, Lexicon& lexicon,
                   UserStores& stores, QWidget* parent)
    : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("testPage"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("testQuestionTree"));
  tree_->setHeaderHidden(true);
  tree_->setFixedWidth(140);
  layout_->addWidget(tree_);
  auto* placeholder = new QLabel(QStringLiteral("请先在“生成试题”中选择题型，然后点击“生成”。"), this);
  placeholder->setObjectName(QStringLiteral("testPlaceholder"));
  placeholder->setAlignment(Qt::AlignCenter);
  // The placeholder takes the stretch until EnsureBrowser swaps the browser into its place.
  layout_->addWidget(placeholder, 1);

  timers_ = std::make_unique<QtTimerHost>([this](int id) {
    // Only the generation poll belongs to the mode; the sound timers and any other id go to the
    // session.
    if (id == kTimerTestGeneration)
      mode_->OnTimer(id);
    else
      session_->OnTimer(id);
  });
  random_ = std::make_unique<SystemRandom>();
  session_ = std::make_unique<TestSession>(app_.paths, app_.channel, *timers_, *this);
  session_->appendStudyLog = [&stores](const QString& start, const QString& result) {
    return stores.AppendStudyLog(start, result);
  };
  session_->playPronunciation = [&lexicon, &frame](const QString& word, int accent) {
    MediaPlayer* player = frame.players.pronunciation;
    // Fails, and so starts no settle timer, when the frame has no pronunciation player.
    return player != nullptr && lexicon.PlayWordPronunciation(word, accent, *player);
  };
  session_->pronunciationPlaying = [&frame] {
    MediaPlayer* player = frame.players.pronunciation;
    return player != nullptr && player->GetState() == kPlayerPlaying;
  };
  mode_ = std::make_unique<TestMode>(app_, *timers_, *random_, *session_);
  mode_->Register(router);

  // A click on a question shows it a moment later, as a double click would.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int number = item->data(0, kNumberRole).toInt();
    // Only the number is captured, not the item, so the delayed call stays valid even if the tree
    // is rebuilt during the 200 ms.
    QTimer::singleShot(200, this, [this, number] { session_->ShowQuestion(number); });
  });
}

TestPage::~TestPage() {
  // The worker ends before the session and the timers it reports to.
  mode_.reset();
  session_.reset();
}

void TestPage::SetQuestionItems(int count) {
  tree_->clear();
  for (int n = 1; n <= count; ++n) {
    auto* item = new QTreeWidgetItem(tree_, {ItemText(n)});
    item->setData(0, kNumberRole, n);
    item->setIcon(0, ItemIcon(kItemUnanswered, palette()));
  }
}

QTreeWidgetItem* TestPage::Item(int number) const {
  // Items are found by their exact text, so after RemoveItem the lookup returns null and the
  // setters below do nothing for that number.
  const QList<QTreeWidgetItem*> found = tree_->findItems(ItemText(number), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

void TestPage::SetItemImage(int number, int image) {
  if (QTreeWidgetItem* item = Item(number)) item->setIcon(0, ItemIcon(image, palette()));
}

void TestPage::SelectItem(int number) {
  if (QTreeWidgetItem* item = Item(number)) tree_->setCurrentItem(item);
}

void TestPage::RemoveItem(int number) { delete Item(number); }

bool TestPage::EnsureBrowser() {
  if (browser_) return true;
  browser_ = WebModule::Get().CreateHtmlView(this);
  // When the web module cannot make a view, a notice is shown and false returned, and ShowPage
  // then shows nothing; the next ShowPage tries again.
  if (!browser_) {
    app_.channel.ShowNotice(1, QStringLiteral("无法显示试题页面"), 5);
    return false;
  }
  browser_->widget()->setObjectName(QStringLiteral("testBrowser"));
  browser_->widget()->setContextMenuPolicy(Qt::NoContextMenu);
  // The pages are written in code page 936 under a charset name the engine
  // does not know.
  browser_->SetDefaultTextEncoding(QStringLiteral("GBK"));
  browser_->beforeNavigate = [this](const QUrl& address) { return OnNavigation(address); };
  // A selection in an answer page is looked up once the engine has it.
  browser_->onMouseReleased = [this] {
    // Selections count only in review; while the pupil answers, a mouse release is ignored.
    if (!session_->review()) return;
    // Waits 200 ms so that the selection is read after the engine has finished making it.
    QTimer::singleShot(200, this, [this] { session_->OnSelectionMade(browser_->SelectedText()); });
  };
  browser_->onLoadFinished = [this](bool ok) {
    // Once a page has loaded, the session can run its scripts that mark the options on it.
    if (ok) session_->OnPageShown();
  };
  // The placeholder is found by object name and replaced on the first creation; the else branch
  // covers a layout that no longer holds it.
  if (QWidget* placeholder = findChild<QLabel*>(QStringLiteral("testPlaceholder"))) {
    layout_->replaceWidget(placeholder, browser_->widget());
    placeholder->deleteLater();
  } else {
    layout_->addWidget(browser_->widget(), 1);
  }
  return true;
}

void TestPage::ShowPage(const QString& path) {
  if (EnsureBrowser()) browser_->Navigate(QUrl::fromLocalFile(path));
}

void TestPage::RunScript(const QString& script) {
  if (browser_) browser_->RunScript(script);
}

bool TestPage::Confirm(const QString& question) {
  return QMessageBox::question(this, QStringLiteral("交卷"), question, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

bool TestPage::OnNavigation(const QUrl& address) {
  const auto link = ParsePageLink(address.toString(QUrl::FullyEncoded));
  // Returning false lets the browser follow the address; true stops the navigation.
  if (!link) return false;  // an ordinary address is followed
  bool taken = false;
  switch (link->kind) {
    case PageLink::ClickAnswer: taken = session_->Answer(link->argument); break;
    case PageLink::PlayAudio: taken = session_->PlayAudio(link->argument); break;
    case PageLink::ClickHanZi: break;  // no game runs on this page
  }
  // A link counts as refused when the session rejects it or its kind is ClickHanZi.
  ++(taken ? linksTaken_ : linksRefused_);
  return true;  // a page link never navigates
}

}  // namespace qm
