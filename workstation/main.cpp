#include "workstation/Main.h"

#include <QApplication>

// The workstation program: started by Orvex Central for one client.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The application title: message boxes carry it and the desktop groups the program's windows
    // under it. It is the application's name rather than its display name, because Qt adds a
    // display name to every window title, and the windows' captions are exactly as designed.
    QApplication::setApplicationName(QStringLiteral("Tax Orvex 2004 (CU Form)"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TfmMain main(arguments);
    main.show();
    return QApplication::exec();
}
