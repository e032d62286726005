// QML test suites run against the objects the program publishes: a real MainWindow (with its
// own root QML loaded), its WebcamGlobal and FramesModel, and the context constants.

#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/webcamglobal.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>

namespace {

QMutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        logLines << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// Test helpers published as "fixture": the captured debug output and fake sysfs trees.
class Fixture : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QStringList log() const
    {
        QMutexLocker lock(&logMutex);
        return logLines;
    }
    Q_INVOKABLE int logCount(const QString &line) const
    {
        QMutexLocker lock(&logMutex);
        return int(logLines.count(line));
    }
    // Also puts the recorder back on top of the test library's handler, which each file resets.
    Q_INVOKABLE void clearLog()
    {
        const QtMessageHandler current = qInstallMessageHandler(recordMessage);
        if (current != recordMessage)
            previousHandler = current;
        QMutexLocker lock(&logMutex);
        logLines.clear();
    }
    // A new empty folder standing for /sys/class/video4linux.
    Q_INVOKABLE QString makeSysfs()
    {
        auto *dir = new QTemporaryDir;
        m_dirs.append(dir);
        return dir->path();
    }
    Q_INVOKABLE void addVideoDevice(const QString &root, int index, const QString &name)
    {
        const QString node = QStringLiteral("%1/video%2").arg(root).arg(index);
        QDir().mkpath(node);
        QFile file(node + QStringLiteral("/name"));
        if (file.open(QIODevice::WriteOnly))
            file.write(name.toUtf8() + "\n");
    }
    // An existing file path, for recent-project records.
    Q_INVOKABLE QString makeFile(const QString &name)
    {
        auto *dir = new QTemporaryDir;
        m_dirs.append(dir);
        const QString path = dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("<KelvoraProject/>");
        return path;
    }
    Q_INVOKABLE void setProgress(int total, int current, const QString &action)
    {
        m_window->setProgressAction(action);
        m_window->setProgressCurrent(current);
        m_window->setProgressTotal(total);
    }

    Q_INVOKABLE void setModelLoaded(bool loaded) { m_window->framesModel()->setLoaded(loaded); }
    Q_INVOKABLE void setProjectLoaded(bool loaded) { m_window->setProjectLoaded(loaded); }
    // Shows the main window, so that its items take mouse input.
    Q_INVOKABLE void showMainWindow() { m_window->show(); }
    // Saves what the main window shows of an item.
    Q_INVOKABLE bool saveItemShot(QQuickItem *item, const QString &path)
    {
        if (!item || !item->window())
            return false;
        const QImage shot = item->window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRect pixels(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                           qRound(rect.height() * ratio));
        return shot.copy(pixels).save(path);
    }
    // Where the suites leave their screenshots for a person to look at.
    Q_INVOKABLE QString artifactDir() const
    {
        const QString dir = QStringLiteral(KELVORA_QML_ARTIFACTS);
        QDir().mkpath(dir);
        return dir;
    }
    // The next answer of the save and open file dialogs.
    Q_INVOKABLE void answerFile(const QString &path) { m_dialogs->fileAnswers.enqueue(path); }
    Q_INVOKABLE QString makeDir()
    {
        auto *dir = new QTemporaryDir;
        m_dirs.append(dir);
        return dir->path();
    }
    Q_INVOKABLE bool writeImage(const QString &path, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(path);
    }
    Q_INVOKABLE void setReducedEdition(bool reduced) { m_window->setReducedEditionForTests(reduced); }


    // The main window on screen, so that its items can be grabbed.
    Q_INVOKABLE void showWindow(int width, int height)
    {
        m_window->resize(width, height);
        m_window->show();
    }

    // Saves the part of the window under the item (the window is grabbed through its own engine).
    Q_INVOKABLE bool grab(QQuickItem *item, const QString &name)
    {
        if (!item)
            return false;
        const QImage image = m_window->grabWindow();
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        return image.copy(area).save(artifact(name));
    }

    // A key press and release sent to the main window, as the keyboard would.
    Q_INVOKABLE void key(int key, int modifiers = 0, bool autoRepeat = false)
    {
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_window, &release);
    }
    Q_INVOKABLE void keyPress(int key, int modifiers = 0)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(m_window, &press);
    }
    Q_INVOKABLE QObject *activeFocusItem() const { return m_window->activeFocusItem(); }

    // Where a grab of the screen is kept for a look after the run.
    Q_INVOKABLE QString artifact(const QString &name) const
    {
        const QString dir = QStringLiteral(KELVORA_ARTIFACTS);
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }

    ~Fixture() override { qDeleteAll(m_dirs); }

    MainWindow *m_window = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;

private:
    QList<QTemporaryDir *> m_dirs;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        Startup::registerQmlTypes();
        // Captures are stamped 19 October 2015, 14:30:05.
        Ek::setClock([] { return QDateTime(QDate(2015, 10, 19), QTime(14, 30, 5)); });
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The test library installs its handler for each file; ours goes on top of it.
        const QtMessageHandler current = qInstallMessageHandler(recordMessage);
        if (current != recordMessage)
            previousHandler = current;
        if (!m_window) {
            m_window = new MainWindow(nullptr, {QStringLiteral("kelvora")});
            m_fixture.m_window = m_window;
            auto dialogs = std::make_unique<ScriptedDialogs>();
            m_fixture.m_dialogs = dialogs.get();
            m_window->setDialogs(std::move(dialogs));
        }
        QQmlContext *context = engine->rootContext();
        // A project reset publishes a fresh WebcamGlobal to the program's views; this one follows.
        m_context = context;
        if (!m_followsReset) {
            m_followsReset = true;
            QObject::connect(m_window, &MainWindow::projLoadedChanged, this, [this] {
                if (m_context && m_context->contextProperty(QStringLiteral("WebcamGlobal")).value<QObject *>()
                                        != m_window->webcamGlobal())
                    m_context->setContextProperty(QStringLiteral("WebcamGlobal"), m_window->webcamGlobal());
            });
        }
        context->setContextProperty(QStringLiteral("MainWindow"), m_window);
        context->setContextProperty(QStringLiteral("FramesModel"), m_window->framesModel());
        context->setContextProperty(QStringLiteral("WebcamGlobal"), m_window->webcamGlobal());
        for (const auto &entry : MainWindow::contextConstants())
            context->setContextProperty(entry.first, entry.second);
        context->setContextProperty(QStringLiteral("mainRoot"), m_window->rootObject());
        context->setContextProperty(QStringLiteral("fixture"), &m_fixture);
    }

    void cleanupTestCase()
    {
        if (m_window) {
            m_window->shutdownBackgroundWork();
            delete m_window;
            m_window = nullptr;
        }
        Ek::setClock(nullptr);
    }

private:
    MainWindow *m_window = nullptr;
    QPointer<QQmlContext> m_context;
    bool m_followsReset = false;
    Fixture m_fixture;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "kelvora_qml", KELVORA_QML_TESTS, &setup);
}

#include "tst_qml.moc"
