/*
 * Runs a test "user" inside the real program: a routine registered before start-up plants a 20 ms
 * poll in the application, and the poll calls the user once the window can be used.
 */
#include "programrun.h"

#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

// Globals, because qAddPreRoutine takes a plain function pointer and its lambda can capture
// nothing.
std::function<int(int, char **)> userRun;
int userResult = 0;
char *programName = nullptr;

} // namespace

MainWindow *programWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *main = qobject_cast<MainWindow *>(window))
            return main;
    return nullptr;
}

int runProgramWithUser(int argc, char **argv, const std::function<int(int argc, char **argv)> &user)
{
    userRun = user;
    programName = argv[0];
    qAddPreRoutine([] {
        auto *poll = new QTimer(qApp);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (QThread::currentThread()->loopLevel() == 0 || !programWindow() || !programWindow()->isExposed())
                return;
            // Stopped first: event loops nested in the user run would otherwise fire the poll
            // again and start a second run.
            poll->stop();
            char *args[] = {programName};
            userResult = userRun(1, args);
            if (userResult != 0)
                QCoreApplication::exit(userResult);
        });
        poll->start();
    });
    const int programResult = Startup::run(argc, argv);
    return userResult != 0 ? userResult : programResult;
}
