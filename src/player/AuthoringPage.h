#pragma once
// The 制作字幕 page: the lesson text's lines with their start times, and the
// buttons that open a medium, play it on the page's own player (sound only)
// and stamp the lines' times. The authoring logic decides; this only shows.

#include <QWidget>

#include <functional>
#include <memory>

#include "script/ScriptAuthoring.h"
#include "script/ScriptEnvironment.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qm {

// The lesson menu's 制作字幕: the authoring page on the chosen lesson. The
// page has no ribbon category of its own.
inline constexpr int kCmdMakeSubtitles = 33210;

class CVLCPlayer;
class CZAZedIzApp;
class QtTimerHost;

class AuthoringPage : public QWidget, public AuthoringListView {
  Q_OBJECT

 public:
  explicit AuthoringPage(CZAZedIzApp& app, QWidget* parent = nullptr);
  ~AuthoringPage() override;

  ScriptAuthoring& authoring() { return *authoring_; }
  QTableWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const;
  QLabel* sourceLine() const { return source_; }

  // 返回课文: the frame shows the lesson page, as its ribbon category does.
  std::function<void()> backToLesson;

  void ShowLines(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) override;
  void ShowStartTime(int row, qint32 ms) override;
  void SelectRow(int row) override;
  void ShowSource(const QString& text) override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void ChooseMedium();
  bool AskOverwrite(const QString& lrcPath);

  CZAZedIzApp& app_;
  ScriptEnvironment env_;
  std::unique_ptr<CVLCPlayer> player_;
  std::unique_ptr<QtTimerHost> timers_;
  std::unique_ptr<ScriptAuthoring> authoring_;
  QTableWidget* list_ = nullptr;
  QLabel* source_ = nullptr;
  QList<QPushButton*> buttons_;
};

}  // namespace qm
