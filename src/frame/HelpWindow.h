#pragma once
// The program's own window for the help (Help.pdf), for a desktop without a
// PDF viewer. The document is read by Qt's PDF library inside the program,
// with no browser engine to start: the engine's PDF page needed its module,
// its processes and its viewer (1 to 1.5 s here with warm caches, 25 to 30 s
// on a loaded machine), where the library draws the first page in under
// 0.1 s. A page is drawn only when it comes into view, so the first shows at
// once however long the guide is, and only the pages drawn last are kept as
// pictures. A document that cannot be read leaves a notice instead.

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QPdfDocument;
class QScrollArea;

namespace qm {

class HelpPage;
class TextChannel;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  enum class State { Empty, Shown, Failed };

  explicit HelpWindow(TextChannel& channel, QWidget* parent = nullptr);
  ~HelpWindow() override;

  // Shows the window with the document, from its first page. False, with a
  // notice, when the document cannot be read.
  bool ShowDocument(const QString& path);

  State state() const { return state_; }
  int pageCount() const;
  // The pages drawn since the document was shown, in the order first drawn.
  const QList<int>& drawnPages() const { return drawn_; }
  QScrollArea* scrollArea() const { return scroll_; }

  // The picture of a page at the given size, drawn now or kept from before.
  QImage PagePicture(int page, const QSize& pixels);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SizePages();
  void Fail(const QString& path);

  TextChannel& channel_;
  std::unique_ptr<QPdfDocument> document_;
  QScrollArea* scroll_ = nullptr;
  QWidget* sheet_ = nullptr;
  QList<HelpPage*> pages_;
  QList<int> drawn_;
  QHash<int, QImage> pictures_;
  QList<int> kept_;  // the pages of pictures_, the latest drawn last
  State state_ = State::Empty;
};

}  // namespace qm
