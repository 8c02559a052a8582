#pragma once
// The client area: one page per mode, one shown at a time. The page of a
// mode belongs to its subsystem, which hands it over with SetPage; until then
// the page says which activity lives there.

#include <QStackedWidget>

#include <map>

namespace qm {

struct ModePaneInfo {
  int mode;
  int paneId;
  const char16_t* title;  // what the page is for, shown until its activity exists
};

// The ten panes that have a mode, in the frame's order.
const std::vector<ModePaneInfo>& ModePanes();

class ModePages : public QStackedWidget {
  Q_OBJECT

 public:
  explicit ModePages(QWidget* parent = nullptr);

  // Replaces the page of a mode; the pages take ownership.
  void SetPage(int mode, QWidget* page);
  QWidget* page(int mode) const;

  // Hides every page and shows the mode's; modes outside 1 to 9 show none.
  void ShowMode(int mode);
  int shownMode() const { return shownMode_; }

 private:
  std::map<int, QWidget*> pages_;
  QWidget* empty_ = nullptr;
  int shownMode_ = 0;
};

}  // namespace qm
