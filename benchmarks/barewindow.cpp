// The yardstick of the start-up benchmark: a bare Qt main window with a menu,
// a tool bar, a text edit and a status bar, and nothing else, as large as the
// client's console when it first shows (its minimum size), so that both
// paint and keep the same area.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quit = file->addAction(QStringLiteral("&Quit"), &application, &QApplication::quit);
    window.addToolBar(QStringLiteral("Standard"))->addAction(quit);
    window.setCentralWidget(new QTextEdit);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(800, 600);
    window.show();
    return application.exec();
}
