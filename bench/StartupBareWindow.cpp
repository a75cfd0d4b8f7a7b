// The baseline of the start-up benchmark: a program that shows one empty Qt Widgets window.
#include "StartupReport.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(620, 460);
    StartupReport::whenPainted(w, [] { QCoreApplication::quit(); });
    w.show();
    return app.exec();
}
