/*
 * Carries a test's main window from settings through translators, construction and display to an
 * orderly end. start() chains writeSettings() and create(), and both it and create() call stop()
 * first, so one object can run several windows in turn. The dialog helpers find the QML host under
 * the window's root object and click its real buttons.
 */
#include "rootwindow.h"

#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QLocale>
#include <QQuickItem>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

RootWindow::~RootWindow()
{
    // The window goes before the translators, which stay installed for as long as it exists.
    m_window.reset();
    removeTranslators();
}

void RootWindow::writeSettings(const QString &locale, bool fresh, const QVariantMap &values)
{
    QSettings settings(vendorName, productEditionName);
    if (fresh)
        settings.clear();
    if (!locale.isEmpty())
        settings.setValue(QStringLiteral("localename"), locale);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

void RootWindow::create(const QString &locale, const QStringList &arguments, std::unique_ptr<Dialogs> dialogs)
{
    stop();
    // An empty locale takes the system's locale name here and installs no translators below.
    Startup::useLocale(locale.isEmpty() ? QLocale::system().name() : locale);
    if (!locale.isEmpty())
        m_translators = Startup::installTranslators(QCoreApplication::instance(), locale);
    m_window = std::make_unique<MainWindow>(nullptr, arguments);
    m_window->setDialogs(dialogs ? std::move(dialogs) : std::make_unique<ScriptedDialogs>());
}

bool RootWindow::start(const QString &locale, const QStringList &arguments, QSize size, std::unique_ptr<Dialogs> dialogs)
{
    // The former window must be gone before the settings are cleared, so that nothing it does
    // while closing lands in the fresh ones. The stop() inside create() then finds no window.
    stop();
    writeSettings(locale);
    create(locale, arguments, std::move(dialogs));
    if (!size.isEmpty())
        m_window->resize(size);
    m_window->show();
    // A failing QVERIFY returns from the function around it without a value, so it sits in a void
    // lambda. The result is then read from the test's state, which also makes this false if an
    // earlier check of the same test function had failed.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_window.get())); }();
    return !QTest::currentTestFailed();
}

bool RootWindow::waitForProject(int timeout)
{
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation,
                                 timeout);
    }();
    return !QTest::currentTestFailed();
}

bool RootWindow::closeLoadDialog()
{
    [&] {
        QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
        QVERIFY(host);
        // With another dialog or none, nothing is clicked and the step just waits for the host to
        // be hidden.
        if (m_window->qmlDialogUrl() == QLatin1String("LoadDialog.qml")) {
            QObject *loader = host->property("loader").value<QObject *>();
            QVERIFY(loader);
            QTRY_VERIFY(loader->property("item").value<QObject *>());
            auto *close = qobject_cast<QQuickItem *>(
                    loader->property("item").value<QObject *>()->property("closeButton").value<QObject *>());
            QVERIFY(close);
            // Full opacity means the dialog has finished appearing, so the click does not come too
            // early.
            QTRY_VERIFY(close->isVisible() && host->property("opacity").toReal() == 1);
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(close));
        }
        QTRY_VERIFY(!host->property("visible").toBool());
    }();
    return !QTest::currentTestFailed();
}

bool RootWindow::closeDialog()
{
    [&] {
        QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
        QVERIFY(host);
        // Read once without waiting, so the dialog's item must already be loaded when this is
        // called.
        QObject *item = host->property("loader").value<QObject *>()->property("item").value<QObject *>();
        QVERIFY(item);
        QObject *button = m_window->qmlDialogUrl() == QLatin1String("LoadDialog.qml")
                ? item->property("closeButton").value<QObject *>()
                : host->property("closeButton").value<QObject *>();
        auto *close = qobject_cast<QQuickItem *>(button);
        QVERIFY(close);
        QTRY_VERIFY(close->isVisible() && host->property("opacity").toReal() == 1);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(close));
        QTRY_VERIFY(!host->property("visible").toBool());
    }();
    return !QTest::currentTestFailed();
}

void RootWindow::stop()
{
    if (m_window) {
        WebcamGlobal *g = m_window->webcamGlobal();
        g->videoPlayerStop();
        if (g->connected()) {
            g->capturingDeviceDisconnect();
            // A timeout leaves only the lambda: the test is marked failed after 20 seconds, but
            // the window is still shut down below.
            [g] { QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 20000); }();
        }
        m_window->setAllowQuietExit(true);
        // Background work ends while the window still exists; only then is the window deleted.
        m_window->shutdownBackgroundWork();
        m_window.reset();
    }
    removeTranslators();
}

void RootWindow::removeTranslators()
{
    for (QTranslator *translator : std::as_const(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // Emptying the list lets stop() and the destructor both come through here without deleting a
    // translator twice.
    m_translators.clear();
}
