#include "print/PrintCommand.h"

#include <iostream>

#include <QGuiApplication>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's notes while it starts its platform (such as "XDG_RUNTIME_DIR not set") say nothing about
// the forms, and a script reads every line on the error stream as a problem. Anything worse than
// a warning still goes out.
void quietStartUp(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if ((Type == QtCriticalMsg || Type == QtFatalMsg) && qtHandler)
        qtHandler(Type, Context, Message);
}

} // namespace

// cuform-print: prints CU forms to PDF from a script, with no display.
int main(int argc, char* argv[]) {
    // The arguments exactly as given: Qt takes options of its own (-platform, -reverse, ...) out
    // of the list it is handed, and a file may have any name.
    const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);

    // Nothing here is shown, so no display server is ever asked for, unless the caller chose a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    char name[] = "cuform-print";
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};
    qtHandler = qInstallMessageHandler(quietStartUp);
    QGuiApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(qtHandler);

    TPrintCommand command(std::cout, std::cerr);
    return command.Run(args);
}
