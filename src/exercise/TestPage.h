#pragma once
// The 测试 page: the question tree "第%d题" beside the browser that shows the
// question pages. It owns the test's logic (the mode with its generation,
// the session) and shows what they decide; the page links reach the session
// before the browser would follow them. The browser comes from the web
// module, made when the first question is shown.

#include <QWidget>

#include <memory>

#include "exercise/TestSession.h"

class QTreeWidget;
class QTreeWidgetItem;
class QHBoxLayout;

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class HtmlView;
class Lexicon;
class QtTimerHost;
class SystemRandom;
class TestMode;
class UserStores;

class TestPage final : public QWidget, public TestView {
 public:
  TestPage(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, Lexicon& lexicon, UserStores& stores,
           QWidget* parent = nullptr);
  ~TestPage() override;

  TestMode& mode() { return *mode_; }
  TestSession& session() { return *session_; }
  QTreeWidget* tree() const { return tree_; }
  // Null until the first question is shown, or when the web module is missing.
  HtmlView* browser() const { return browser_; }
  // Links the page handed to the session, and how many it refused.
  int linksTaken() const { return linksTaken_; }
  int linksRefused() const { return linksRefused_; }

  // TestView
  void SetQuestionItems(int count) override;
  void SetItemImage(int number, int image) override;
  void SelectItem(int number) override;
  void RemoveItem(int number) override;
  void ShowPage(const QString& path) override;
  void RunScript(const QString& script) override;
  bool Confirm(const QString& question) override;

 private:
  QTreeWidgetItem* Item(int number) const;
  bool EnsureBrowser();
  bool OnNavigation(const QUrl& address);

  CZAZedIzApp& app_;
  QTreeWidget* tree_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  HtmlView* browser_ = nullptr;
  int linksTaken_ = 0;
  int linksRefused_ = 0;
  std::unique_ptr<QtTimerHost> timers_;
  std::unique_ptr<SystemRandom> random_;
  std::unique_ptr<TestSession> session_;
  std::unique_ptr<TestMode> mode_;
};

}  // namespace qm
