/*
 * Creates the application object before the frame, as Qt requires, and returns the event loop's
 * exit code.
 */
#include "shell/Shell.h"

#include "forms/App.h"
#include "shell/MainWindow.h"

#include <QApplication>

namespace shell {

int runProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    MainWindow frame;
    frame.show();
    return app.exec();
}

} // namespace shell
