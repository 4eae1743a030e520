#include "workstation/Main.h"

#include <QApplication>

// The workstation program: started by Orvex Central for one client.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TX2004CU"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tax Orvex 2004 (CU Form)"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TfmMain main(arguments);
    main.show();
    return QApplication::exec();
}
