// The yardstick for the program's start-up: a bare Qt main window with a
// menu bar, a status bar and some text, shown maximised, that closes as soon
// as it is on screen (what the program does with --quit-after 0).
// bench/startup_bench.sh times the two side by side.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("文件"));
  window.setCentralWidget(new QLabel(QStringLiteral("Good morning, class. 同学们早上好。")));
  window.statusBar()->showMessage(QStringLiteral("就绪"));
  window.showMaximized();
  QTimer::singleShot(0, &window, [&window] {
    if (window.isVisible()) window.close();
  });
  return application.exec();
}
