// The program's start-up as its main() does it, on the program folder given as argument; the
// window is closed (saving the settings, as the engineer closing it would) after the report.
#include "StartupReport.h"
#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    ProgramSetup setup;
    MainWindow mainWindow(setup.context(), QString::fromLocal8Bit(argv[1]));
    StartupReport::whenPainted(mainWindow, [&mainWindow] {
        mainWindow.close();
        QCoreApplication::quit();
    });
    mainWindow.show();
    return app.exec();
}
