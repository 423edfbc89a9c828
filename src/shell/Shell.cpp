#include "shell/Shell.h"

#include "platform/App.h"

#include <QApplication>

namespace shell {

int runProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setUpApplication(app);
    return app.exec();
}

} // namespace shell
