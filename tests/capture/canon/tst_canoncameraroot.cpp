// The Canon camera through the real root, driven by keys as the user drives it: the camera
// settings stored in a project reach the simulated camera on the first connection and stay in
// the project when it is saved.

#include "camerasupport.h"

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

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
};

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TestCanonCameraRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canoncameraroot.moc"
