// The Canon camera through the real root, driven by keys as the user drives it: the camera
// settings stored in a project reach the simulated camera on the first connection and stay in
// the project when it is saved.

#include "camerasupport.h"

#include "capture/intervaltimer.h"

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

// The text a drop-down of the capture pane shows for its current value, "" while it shows none.
QString shownValue(QQuickItem *root, const QString &label)
{
    for (QQuickItem *item : itemsUnder(root)) {
        if (item->property("text").toString() != label || !item->property("selectedText").isValid())
            continue;
        for (QQuickItem *inner : itemsUnder(item)) {
            if (inner->isVisible() && inner->property("text").toString() == item->property("selectedText").toString())
                return inner->property("text").toString();
        }
    }
    return {};
}

// A text item that shows `text` and is really on screen (it and all its ancestors visible).
QQuickItem *shownText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *item : itemsUnder(root)) {
        if (!item->inherits("QQuickText") || item->property("text").toString() != text)
            continue;
        bool shown = item->opacity() > 0;
        for (QQuickItem *up = item; up && shown; up = up->parentItem())
            shown = up->isVisible() && up->opacity() > 0;
        if (shown)
            return item;
    }
    return nullptr;
}

// The camera settings of a project file the program wrote (the test's own file has no render
// settings); empty while there is none.
QVariantMap savedCameraSettings(const QString &projectFile)
{
    QFile file(projectFile);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {};
    const QDomElement root = doc.documentElement();
    if (root.firstChildElement(QStringLiteral("RenderVideoSettings")).isNull())
        return {};
    const QDomElement camera = root.firstChildElement(canonCameraSettingsTag);
    QVariantMap settings;
    for (const QString &key : {QStringLiteral("Av"), QStringLiteral("Tv"), QStringLiteral("WB"), QStringLiteral("ISO")})
        settings.insert(key, camera.attribute(key));
    return settings;
}

// A project without frames whose camera settings are ISO 800 and 1/30 s; returns its file.
QString makeProject(const QTemporaryDir &dir)
{
    const QString project = dir.filePath(QStringLiteral("take.orvx"));
    QDir().mkpath(dir.filePath(QStringLiteral("take_files/cap/tmb")));
    QFile file(project);
    if (file.open(QIODevice::WriteOnly))
        file.write("<KelvoraProject>\n"
                   "    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n"
                   "    <CanonCameraSettings Av=\"\" Tv=\"1/30\" WB=\"\" ISO=\"800\" WBtemp=\"2800\"/>\n"
                   "</KelvoraProject>\n");
    return project;
}

} // namespace

class TestCanonCameraRoot : public QObject
{
    Q_OBJECT

    // The program in English with the project of makeProject in `dir`, loaded.
    static bool startWithProject(RootWindow &window, const QTemporaryDir &dir)
    {
        [&] { QVERIFY(dir.isValid()); }();
        return !QTest::currentTestFailed()
               && window.start(QStringLiteral("en_US"), {QStringLiteral("kelvora"), makeProject(dir)})
               && window.waitForProject();
    }

private slots:
    void initTestCase() { Startup::registerQmlTypes(); }
    void init()
    {
        EdsSim::reset();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
    }
    void cleanup()
    {
        EdsSim::releaseBlockedCalls();
        m_window.stop();
        IntervalTimer::setClock(nullptr);
    }

    // The capture pane's time-lapse tab is labelled, in the user's language.
    void timeLapseTab_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("en") << "en_US" << "Auto capture";
        QTest::newRow("ru") << "ru_RU" << "Автосъёмка";
    }
    void timeLapseTab()
    {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RootWindow window;
        if (!window.start(locale, {QStringLiteral("kelvora"), makeProject(dir)}) || !window.waitForProject())
            return;
        QQuickItem *tab = nullptr;
        QTRY_VERIFY((tab = shownText(window->contentItem(), label)));
        QVERIFY(QRectF(QPointF(0, 0), window->size()).contains(tab->mapToScene(tab->boundingRect().center())));
        window.stop();
    }

    // A time-lapse started by Ctrl+Return as soon as the first live frame shows the camera
    // connected keeps running when the session's start is announced after it, and captures;
    // the camera's loss stops it.
    void timeLapseRightAfterConnect()
    {
        QTemporaryDir dir;
        RootWindow window;
        if (!startWithProject(window, dir))
            return;
        WebcamGlobal *g = window->webcamGlobal();
        QObject *zeit = window->rootObject()->property("capturePane").value<QObject *>()->property("zeitRaffe").value<QObject *>();
        QVERIFY(zeit);
        // Once an hour: only the first capture, at the start, falls in the test.
        QVERIFY(QMetaObject::invokeMethod(zeit, "chooseUnit", Q_ARG(QVariant, 1)));

        // The start is announced after the camera's name is read: held back here.
        EdsSim::blockCalls(QStringLiteral("EdsGetPropertyData"), kEdsPropID_ProductName);
        window->requestActivate();
        QTest::keyClick(window.get(), Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(EdsSim::blockedCalls(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(zeit->property("running").toBool());
        EdsSim::releaseBlockedCalls();
        QTRY_COMPARE_WITH_TIMEOUT(window->framesModel()->framesCount(), 1, 30000);
        QVERIFY(zeit->property("running").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(g->capturingInprogress(), -1, 30000);

        // The cable pulled: losing the camera stops it.
        EdsSim::unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 10000);
        QVERIFY(!zeit->property("running").toBool());
        window.stop();
    }

    // The cable pulled right after the shutter: no frame, the user told, the capture's progress
    // ended and its dialog closed, so that F5 connects again once the camera is back, and the
    // next capture gives a frame. Also with a slow body (live view at 10 frames a second, not
    // ready at its start and in spells).
    void cablePulledAfterTheShutter_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("default body") << false;
        QTest::newRow("slow body") << true;
    }
    void cablePulledAfterTheShutter()
    {
        QFETCH(bool, slow);
        if (slow)
            EdsSim::setTiming(EdsSimTiming::slow());
        QTemporaryDir dir;
        RootWindow window;
        if (!startWithProject(window, dir))
            return;
        WebcamGlobal *g = window->webcamGlobal();
        QStringList messages;
        connect(g, &WebcamGlobal::appendMessage, this, [&messages](int, int, const QString &text) { messages << text; });
        window->requestActivate();
        QTest::keyClick(window.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);

        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(EdsSim::callCount(QStringLiteral("EdsSendCommand(0x4,0x10003)")), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window->qmlDialogUrl(), QStringLiteral("LoadDialog.qml"), 10000);
        EdsSim::unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 10000);
        QTRY_VERIFY(messages.contains(QStringLiteral("No connection with camera")));
        QTRY_COMPARE_WITH_TIMEOUT(window->progressTotal(), 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window->qmlDialogUrl().isEmpty(), 10000);
        QCOMPARE(g->capturingInprogress(), -1);
        QCOMPARE(window->framesModel()->framesCount(), 0);

        EdsSim::plugIn();
        QTest::keyClick(window.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(window->framesModel()->framesCount(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(g->capturingInprogress(), -1, 10000);
        window.stop();
    }

    // The shots follow the program's clock: none before its interval has passed by that clock,
    // the next one on the grid from the start.
    void timeLapseFollowsTheClock()
    {
        if (!startTimeLapseTool(30)) // every 2000 ms
            return;
        FramesModel *model = m_window->framesModel();
        WebcamGlobal *g = m_window->webcamGlobal();
        click(startButton());
        QTRY_COMPARE_WITH_TIMEOUT(model->framesCount(), 1, 30000); // the first shot at once
        QTRY_COMPARE_WITH_TIMEOUT(g->capturingInprogress(), -1, 30000);
        m_now = 1990;
        QTest::qWait(2600); // more than the interval by the real clock
        QCOMPARE(model->framesCount(), 1);
        m_now = 2003;
        QTRY_COMPARE_WITH_TIMEOUT(model->framesCount(), 2, 30000);
        // Due 2000 ms after the one before was due, not after it came.
        QCOMPARE(timer()->property("interval").toInt(), 2000);
        int remaining = -1;
        QVERIFY(QMetaObject::invokeMethod(timer(), "remainingTime", Q_RETURN_ARG(int, remaining)));
        QCOMPARE(remaining, 1997);
        click(startButton());
        QVERIFY(!zeit()->property("running").toBool());
    }

    // A click on Stop while the camera shoots, its progress dialog over the window (and, in the
    // smallest window, the dialog's frame over the button while it fades in), stops the
    // time-lapse; the shot under way still becomes a frame, and no other follows.
    void stopWhileTheCameraShoots()
    {
        if (!startTimeLapseTool(30))
            return;
        FramesModel *model = m_window->framesModel();
        WebcamGlobal *g = m_window->webcamGlobal();
        EdsSim::blockCalls(QStringLiteral("EdsDownload"));
        click(startButton());
        QTRY_COMPARE_WITH_TIMEOUT(EdsSim::blockedCalls(), 1, 30000);
        QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
        QTRY_VERIFY(host->property("visible").toBool());
        QVERIFY(g->capturingInprogress() >= 0);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, settledCentre(startButton()));
        QVERIFY(!zeit()->property("running").toBool());
        QCOMPARE(startButton()->property("text").toString(), QStringLiteral("Start"));

        EdsSim::releaseBlockedCalls();
        QTRY_COMPARE_WITH_TIMEOUT(model->framesCount(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(g->capturingInprogress(), -1, 30000);
        m_now = 10000;
        QTest::qWait(300);
        QCOMPARE(model->framesCount(), 1);
    }

    // A count typed without Enter is the count used when Start is clicked, and the one stored
    // when the project is saved after it was typed.
    void typedCountIsTheCountUsed()
    {
        if (!startTimeLapseTool(7))
            return;
        typeCount(QStringLiteral("10"));
        QCOMPARE(zeit()->property("intervalText").toString(), QStringLiteral("00:00:08")); // still 7 a minute
        click(startButton());
        QVERIFY(zeit()->property("running").toBool());
        QCOMPARE(countShown(), QStringLiteral("10"));
        QCOMPARE(timer()->property("interval").toInt(), 6000);
        QCOMPARE(zeit()->property("intervalText").toString(), QStringLiteral("00:00:06"));
        click(startButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->webcamGlobal()->capturingInprogress(), -1, 30000);

        // Typed, then the keys handed back with Tab, then Ctrl+S.
        typeCount(QStringLiteral("12"));
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(countShown(), QStringLiteral("12"));
        QCOMPARE(timer()->property("interval").toInt(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->currentThreadOperation() == Ek::oNoOperation, 10000);
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(QSettings(vendorName, productEditionName).value(QStringLiteral("zeitRafferFreq")).toInt(), 12);
    }

    void storedSettingsReachTheCamera()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString project = makeProject(dir);
        QVERIFY(QFileInfo::exists(project));

        // No language stored: the program takes the system's.
        RootWindow window;
        if (!window.start(QString(), {QStringLiteral("kelvora"), project}) || !window.waitForProject())
            return;
        WebcamGlobal *g = window->webcamGlobal();
        QCOMPARE(g->currentActiveTab(), int(Ek::CaptureTab));
        QCOMPARE(EdsSim::property(0, kEdsPropID_ISOSpeed), 0x48); // the body starts at ISO 100, 1/125 s

        window->requestActivate();
        QTest::keyClick(window.get(), Qt::Key_F5); // connects the camera
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(EdsSim::property(0, kEdsPropID_ISOSpeed), 0x60, 10000); // ISO 800
        QTRY_COMPARE_WITH_TIMEOUT(EdsSim::property(0, kEdsPropID_Tv), 0x60, 10000);       // 1/30 s
        QTRY_COMPARE(shownValue(window->contentItem(), QStringLiteral("ISO")), QStringLiteral("800"));
        QTRY_COMPARE(shownValue(window->contentItem(), QStringLiteral("TV")), QStringLiteral("1/30"));

        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!savedCameraSettings(project).isEmpty(), 10000);
        const QVariantMap saved = savedCameraSettings(project);
        QCOMPARE(saved.value(QStringLiteral("ISO")).toString(), QStringLiteral("800"));
        QCOMPARE(saved.value(QStringLiteral("Tv")).toString(), QStringLiteral("1/30"));

        g->capturingDeviceDisconnect();
        QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 10000);
        window.stop();
    }

private:
    // The program in its smallest window on a project without frames, the time-lapse's clock
    // at m_now (0), the camera connected with F5 and the time-lapse tab shown with its count
    // typed (and Enter).
    bool startTimeLapseTool(int perMinute);
    // The count field clicked, emptied and `text` typed ("\n" for Enter).
    void typeCount(const QString &text);
    QObject *zeit() const
    {
        return m_window->rootObject()->property("capturePane").value<QObject *>()->property("zeitRaffe").value<QObject *>();
    }
    QObject *timer() const { return zeit()->property("timer").value<QObject *>(); }
    QQuickItem *startButton() const { return zeit()->property("startButton").value<QQuickItem *>(); }
    QString countShown() const { return zeit()->property("countInput").value<QObject *>()->property("text").toString(); }
    // A click once no dialog lies over the window and the item stands still (the layout moves
    // the panes in animations).
    void click(QQuickItem *item)
    {
        QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
        QTRY_VERIFY_WITH_TIMEOUT(!host->property("visible").toBool(), 10000);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, settledCentre(item));
    }
    QPoint settledCentre(QQuickItem *item)
    {
        QPoint last(-1, -1);
        QTest::qWaitFor([&] {
            const QPoint now = centreOf(item);
            QTest::qWait(50);
            return std::exchange(last, now) == now;
        }, 5000);
        return last;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    RootWindow m_window;
    qint64 m_now = 0;
};

bool TestCanonCameraRoot::startTimeLapseTool(int perMinute)
{
    m_window.stop();
    m_now = 0;
    IntervalTimer::setClock([this] { return m_now; });
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_window.start(QStringLiteral("en_US"), {QStringLiteral("kelvora"), makeProject(*m_dir)}, QSize(1024, 738))
        || !m_window.waitForProject())
        return false;
    WebcamGlobal *g = m_window->webcamGlobal();
    m_window->requestActivate();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_window.get())); }();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready() && !g->paused(), 15000); }();
    if (QTest::currentTestFailed())
        return false;
    QQuickItem *tab = nullptr;
    auto *tabs = m_window->rootObject()->property("capturePane").value<QObject *>()->property("captureModes").value<QQuickItem *>();
    for (QQuickItem *item : itemsUnder(tabs))
        if (item->property("text").toString() == QLatin1String("Auto capture") && item->isVisible()
            && item->metaObject()->indexOfSignal("buttonClick()") >= 0)
            tab = item;
    [&] { QVERIFY(tab); }();
    if (QTest::currentTestFailed())
        return false;
    click(tab);
    [&] { QTRY_VERIFY(startButton()->isVisible() && startButton()->isEnabled()); }();
    if (perMinute != 7)
        typeCount(QString::number(perMinute) + QLatin1Char('\n'));
    return !QTest::currentTestFailed();
}

void TestCanonCameraRoot::typeCount(const QString &text)
{
    auto *field = zeit()->property("countInput").value<QObject *>()->property("inputField").value<QQuickItem *>();
    QVERIFY(field);
    click(field);
    QTest::keyClick(m_window.get(), Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(m_window.get(), c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key(c.toLatin1()));
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TestCanonCameraRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canoncameraroot.moc"
