// The Canon camera item without a camera: its session thread exists but does not run, so the
// test sets what the thread publishes, hands the item the thread's events and reads the exact
// commands it queued.

#include "canonitemsupport.h"

#include "capture/canon/qcanoncamcapturewnd.h"
#include "shell/ek.h"

#include <QJSEngine>
#include <QJSValue>
#include <QMetaProperty>
#include <QTranslator>

// Drives the camera item through its properties, slots and delivered events, then checks signals,
// stored settings and queued commands. Each test builds its own ItemFixture, which holds the item,
// the session thread and the global settings object; a test attaches a session or goes live,
// publishes state on the thread, delivers event codes and reads the queue. Commands are compared
// as text in the form number(first,second), joined by spaces in queue order. Being attached,
// having live view running and being connected are separate conditions, and many tests step
// through them one at a time. Slots ending in _data supply the rows for the test of the same name.
class TestCanonCamWindow : public QObject
{
    Q_OBJECT

    static QSignalSpy *spyFor(QObject *object, const char *property)
    {
        // Finding the notify signal by property name lets a data row name its property as text.
        // The property must exist and declare a notify signal; otherwise the spy watches nothing
        // and counts stay at 0. The caller owns the returned spy.
        const QMetaObject *meta = object->metaObject();
        const QMetaProperty p = meta->property(meta->indexOfProperty(property));
        return new QSignalSpy(object, p.notifySignal());
    }

private slots:
    // Live-only switches and the live-view rate: refused outside live view, taken during it.
    void liveOnlyProperties_data()
    {
        // An empty command means that the switch is handled without queueing anything. Each value
        // has to differ from the property's initial value, or the refused writes could not be told
        // from accepted ones.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("command");
        QTest::newRow("rotate") << QByteArray("rotate") << QVariant(true) << "";
        QTest::newRow("paused") << QByteArray("paused") << QVariant(true) << "";
        QTest::newRow("renderSmooth") << QByteArray("renderSmooth") << QVariant(false) << "";
        QTest::newRow("histogramOn") << QByteArray("histogramOn") << QVariant(false) << "";
        QTest::newRow("grayscale") << QByteArray("grayscale") << QVariant(true) << "";
        QTest::newRow("photoSaveTIFF") << QByteArray("photoSaveTIFF") << QVariant(true) << "";
        // The one row that reaches the camera queue: the value 300 travels as the first argument
        // and the second stays 0.
        QTest::newRow("powerFactor") << QByteArray("powerFactor") << QVariant(300) << "38(300,0)";
    }
    void liveOnlyProperties()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(QString, command);
        ItemFixture f;
        // Read from the item instead of written into the rows, so the refusal checks compare
        // against whatever the item starts with.
        const QVariant initial = f.item->property(name);
        std::unique_ptr<QSignalSpy> spy(spyFor(f.item.get(), name));

        f.item->setProperty(name, value); // no session
        QCOMPARE(f.item->property(name), initial);
        f.attach(false);                  // a session that is not live yet
        f.item->setProperty(name, value);
        QCOMPARE(f.item->property(name), initial);
        QCOMPARE(spy->count(), 0);
        QCOMPARE(queued(f.thread), QString());

        // Going live takes two steps here: the flag on the thread opens the live-only setters, and
        // the event marks the item as connected.
        f.thread->liveViewRunning = true;
        deliver(f.item.get(), CAMEVENT_LV_STARTED); // connected: the grey switch needs it too
        // Requests refused earlier are applied when the session goes live, and that signals too.
        // Clearing the spy and the queue here leaves only the two writes below to be counted.
        spy->clear();
        f.clearQueue();
        f.item->setProperty(name, value);
        QCOMPARE(f.item->property(name), value);
        QCOMPARE(spy->count(), 1);
        f.item->setProperty(name, value); // every accepted write signals
        QCOMPARE(spy->count(), 2);
        // Two accepted writes give the command twice, so powerFactor expects "38(300,0) 38(300,0)"
        // while the other rows expect an empty queue.
        QCOMPARE(f.newCommands(), command.isEmpty() ? QString() : command + QLatin1Char(' ') + command);
    }

    void grayscaleNeedsConnection()
    {
        ItemFixture f;
        // Live view is running after this, but no start event has arrived, so the item is not
        // connected yet. That gap is what separates the grey switch from the other live-only
        // switches.
        f.attach(true);
        f.item->setGrayscale(true);
        QVERIFY(!f.item->grayscale());
        deliver(f.item.get(), CAMEVENT_LV_STARTED);
        QVERIFY(f.item->grayscale()); // the refused request is applied when the session goes live
    }

    // The last value asked for outside live view reaches the next live session with its signal.
    void requestedSwitchesApplyWhenLive()
    {
        ItemFixture f;
        QSignalSpy rotate(f.item.get(), &QCanonCamWindow::rotateChanged);
        QSignalSpy smooth(f.item.get(), &QCanonCamWindow::renderSmoothChanged);
        QSignalSpy tiff(f.item.get(), &QCanonCamWindow::photoSaveTIFFChanged);
        f.item->setRotate(true);
        // Only the last request is kept. True followed by false ends at the value the property
        // already has, so going live emits no photoSaveTIFFChanged and the count below is 0.
        f.item->setPhotoSaveTIFF(true);
        f.item->setPhotoSaveTIFF(false);
        f.item->setRenderSmooth(false);
        QVERIFY(!f.item->rotate());
        QVERIFY(f.item->renderSmooth());
        f.goLive(exposureState());
        QVERIFY(f.item->rotate());
        QVERIFY(!f.item->renderSmooth());
        QVERIFY(!f.item->photoSaveTIFF());
        QCOMPARE(rotate.count(), 1);
        QCOMPARE(smooth.count(), 1);
        QCOMPARE(tiff.count(), 0);
    }

    // Tv, Av and ISO: empty, unknown, valid outside and during live view.
    void selectValue_data()
    {
        // The command column holds the table row that belongs to the text: "1/125" is row 48 of Tv
        // and gives "4(48,0)". An empty command marks a row in which the choice must be refused.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("debugLine");
        QTest::newRow("tv empty") << "Tv" << "" << true << "" << "tvSelected: received an empty string";
        QTest::newRow("av empty") << "Av" << "" << true << "" << "avSelected: received an empty string";
        QTest::newRow("iso empty") << "ISO" << "" << true << "" << "isoSelected: received an empty string";
        QTest::newRow("tv unknown") << "Tv" << "1/99" << true << "" << "";
        QTest::newRow("av unknown") << "Av" << "3.3" << true << "" << "";
        QTest::newRow("iso unknown") << "ISO" << "150" << true << "" << "";
        QTest::newRow("tv before live") << "Tv" << "1/125" << false << "" << "";
        QTest::newRow("av before live") << "Av" << "1.8" << false << "" << "";
        QTest::newRow("iso before live") << "ISO" << "400" << false << "" << "";
        QTest::newRow("tv live") << "Tv" << "1/125" << true << "4(48,0)" << "";
        QTest::newRow("av live") << "Av" << "1.8" << true << "1(7,0)" << "";
        // Rows 3 and 4 of the Av table both read "1.2". The list has one entry per text and holds
        // the later row, so choosing the text sends 4.
        QTest::newRow("av live, shared text") << "Av" << "1.2" << true << "1(4,0)" << "";
        QTest::newRow("iso live") << "ISO" << "400" << true << "15(10,0)" << "";
    }
    void selectValue()
    {
        QFETCH(QString, which);
        QFETCH(QString, text);
        QFETCH(bool, live);
        QFETCH(QString, command);
        QFETCH(QString, debugLine);
        ItemFixture f;
        // Going live first fills the value lists; the flag is then set to the row's state. In the
        // "before live" rows the text is therefore known, and only the missing live view can cause
        // the refusal.
        f.goLive(exposureState());
        f.thread->liveViewRunning = live;
        QSignalSpy settings(f.item.get(), &QCanonCamWindow::cameraSettingsChanged);
        MessageCatcher catcher;
        if (which == QLatin1String("Tv"))
            f.item->tvSelected(text);
        else if (which == QLatin1String("Av"))
            f.item->avSelected(text);
        else
            f.item->isoSelected(text);
        QCOMPARE(f.newCommands(), command);
        if (!debugLine.isEmpty())
            QVERIFY(catcher.contains(debugLine));
        // A choice is recorded exactly when its command was queued. The item's settings and the
        // global settings must agree, and after a refusal neither holds a value for the key.
        const bool taken = !command.isEmpty();
        QCOMPARE(settings.count(), taken ? 1 : 0);
        QCOMPARE(f.item->cameraSettings().value(which).toString(), taken ? text : QString());
        QCOMPARE(f.global.cameraSettings().value(which).toString(), taken ? text : QString());
    }

    void depthOfFieldResendsAperture()
    {
        ItemFixture f;
        f.goLive(exposureState());
        // Aperture "2" is row 9. The second argument carries the depth-of-field switch, so turning
        // it on sends the same aperture again as "1(9,1)", and the repeated call adds nothing.
        f.item->avSelected(QStringLiteral("2"));
        f.item->setDofEnabled(true);
        f.item->setDofEnabled(true); // unchanged: nothing
        QCOMPARE(f.newCommands(), QStringLiteral("1(9,0) 1(9,1)"));
    }

    void whiteBalance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("temperature"); // -1: the default argument
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("expectedTemperature");
        QTest::addColumn<bool>("tempEnabled");
        QTest::addColumn<QString>("command");
        // A temperature outside the accepted range is replaced by 2800 and not clamped to the
        // nearest limit: 12000 gives 2800, the same as leaving the argument out, while 5600 passes
        // unchanged.
        QTest::newRow("colour temperature, default") << "ColorTemp" << -1 << true << 2800 << true << "0(8,2800)";
        QTest::newRow("colour temperature above range") << "ColorTemp" << 12000 << true << 2800 << true << "0(8,2800)";
        QTest::newRow("colour temperature in range") << "ColorTemp" << 5600 << true << 5600 << true << "0(8,5600)";
        // A preset still sends the current temperature, 6700, as the second argument, but the
        // temperature control stays disabled. Only "ColorTemp" enables it in these rows.
        QTest::newRow("preset") << "Daylight" << -1 << true << 6700 << false << "0(1,6700)";
        // Without live view the temperature and its enabled state are taken over all the same.
        // Only the command and the current list entry are held back.
        QTest::newRow("before live") << "ColorTemp" << 5600 << false << 5600 << true << "";
        QTest::newRow("unknown") << "Neon" << -1 << true << 6700 << false << "";
    }
    void whiteBalance()
    {
        QFETCH(QString, text);
        QFETCH(int, temperature);
        QFETCH(bool, live);
        QFETCH(int, expectedTemperature);
        QFETCH(bool, tempEnabled);
        QFETCH(QString, command);
        ItemFixture f;
        f.goLive(exposureState());
        f.thread->liveViewRunning = live;
        // Calling by name with a single argument goes through the meta-object, as a call from QML
        // would, and so exercises the default temperature. The call is direct because the item
        // lives in this thread.
        if (temperature < 0)
            QMetaObject::invokeMethod(f.item.get(), "wbSelected", Q_ARG(QString, text));
        else
            f.item->wbSelected(text, temperature);
        QCOMPARE(f.newCommands(), command);
        QCOMPARE(f.item->wbTempValue(), expectedTemperature);
        QCOMPARE(f.item->wbTempValueEnabled(), tempEnabled);
        // The current entry follows the command: with nothing queued it stays empty, even in the
        // row where the temperature changed.
        QCOMPARE(f.item->wbListCurrent(), command.isEmpty() ? QString() : text);
    }

    void emptyWhiteBalanceWritesDebugLine()
    {
        ItemFixture f;
        MessageCatcher catcher;
        // No session is attached, so the debug line also shows that the empty string is noticed
        // without one.
        f.item->wbSelected(QString());
        QVERIFY(catcher.contains(QStringLiteral("wbSelected: received an empty string")));
    }

    // Stored settings go back to the camera; a stored colour temperature is kept.
    void loadCameraSettings()
    {
        ItemFixture f;
        f.goLive(exposureState());
        // The empty ISO text and the absent Av key must both be skipped. "1/30" is row 40 of Tv,
        // and WBtemp is only meaningful together with the "ColorTemp" entry.
        f.global.setCameraSettings({{"Tv", "1/30"}, {"WB", "ColorTemp"}, {"WBtemp", 5200}, {"ISO", ""}});
        // Setting the map alone does not move it to the camera here; the item reacts to this
        // signal of the global object.
        f.global.emitCameraSettingsJustLoaded();
        // The expected text fixes the order as well: Tv goes before the white balance, whose
        // second argument is the stored 5200 and not the default 2800.
        QCOMPARE(f.newCommands(), QStringLiteral("4(40,0) 0(8,5200)"));
        QCOMPARE(f.item->cameraSettings().value("WBtemp").toInt(), 5200);
        QCOMPARE(f.item->cameraSettings().value("Tv").toString(), QStringLiteral("1/30"));
        QVERIFY(!f.item->cameraSettings().contains("Av"));
    }

    void requestModes()
    {
        ItemFixture f;
        MessageCatcher catcher;
        // Three states are walked through in turn: no session, a session without live view, and
        // live view running. The first two each leave their own debug line and queue nothing.
        f.item->requestModes();
        QVERIFY(catcher.contains(QStringLiteral("requestModes: Camera is not connected")));
        f.attach(false);
        f.item->requestModes();
        QVERIFY(catcher.contains(QStringLiteral("LiveView was uninitialized")));
        QCOMPARE(queued(f.thread), QString());
        f.thread->liveViewRunning = true;
        f.item->requestModes();
        // The whole queue is compared, so adding, dropping or reordering a request in
        // requestModes() breaks this check. Every request carries two zero arguments.
        QCOMPARE(queued(f.thread), QStringLiteral("9(0,0) 11(0,0) 6(0,0) 5(0,0) 7(0,0) 3(0,0) 2(0,0) 17(0,0) "
                                                  "16(0,0) 22(0,0) 21(0,0) 34(0,0) 20(0,0) 24(0,0) 23(0,0)"));
    }

    void focusSteps()
    {
        ItemFixture f;
        f.attach(false);
        const auto all = [&] {
            f.item->focusNear3();
            f.item->focusNear2();
            f.item->focusNear1();
            f.item->focusFar1();
            f.item->focusFar2();
            f.item->focusFar3();
        };
        // Before live view runs all six calls are dropped, not kept for later; the queue read
        // after the second round holds six commands and not twelve.
        all();
        QCOMPARE(queued(f.thread), QString());
        f.thread->liveViewRunning = true;
        all();
        // The first argument is the direction, 0 for near and 1 for far, and the second is the
        // step size from 1 to 3. focusNear3() therefore gives "10(0,3)".
        QCOMPARE(queued(f.thread), QStringLiteral("10(0,3) 10(0,2) 10(0,1) 10(1,1) 10(1,2) 10(1,3)"));
    }

    // zoom() calls in turn, each with the factor and zoomed state after it and the command queued.
    void zoomFactors_data()
    {
        // In the states column the number is the factor and the letter tells whether the item
        // counts as zoomed: "5z" is factor 5 and zoomed, "1u" is factor 1 and unzoomed.
        QTest::addColumn<QList<int>>("calls");
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("commands");
        QTest::newRow("x5 and back") << QList<int>{5, 5} << "5z 1u" << "12(5,0) 12(1,0)";
        // While the item is zoomed, the next call returns to 1 whatever factor it asks for. The 10
        // is not sent; the second command is "12(1,0)".
        QTest::newRow("x10 from x5 returns to 1") << QList<int>{5, 10} << "5z 1u" << "12(5,0) 12(1,0)";
        QTest::newRow("unknown factor is 1") << QList<int>{7} << "1u" << "12(1,0)";
        // Asking for factor 1 does not mark the item as zoomed. The following 10 is therefore
        // taken as a new zoom and not as the way back.
        QTest::newRow("x1 from unzoomed stays unzoomed") << QList<int>{1, 1, 10} << "1u 1u 10z"
                                                         << "12(1,0) 12(1,0) 12(10,0)";
    }
    void zoomFactors()
    {
        QFETCH(QList<int>, calls);
        QFETCH(QString, states);
        QFETCH(QString, commands);
        ItemFixture f;
        f.goLive(exposureState());
        QStringList seen;
        for (int factor : calls) {
            f.item->zoom(factor);
            // Type 0 means events of any type. Whatever zoom() posted to the item is handled here,
            // before the state is read and before the next call depends on it.
            QCoreApplication::sendPostedEvents(f.item.get(), 0);
            seen.append(QString::number(f.item->zoomFactor()) + (f.item->zoomed() ? "z" : "u"));
        }
        QCOMPARE(seen.join(' '), states);
        QCOMPARE(f.newCommands(), commands);
    }

    void zoomWithoutLiveView()
    {
        ItemFixture f;
        f.item->zoom(5); // zoom not enabled: back to 1, no command without a session
        QCOMPARE(f.item->zoomFactor(), 1);
        QVERIFY(!f.item->zoomed());
        // A session without live view must not let the zoom through either. The posted events are
        // delivered before the queue is read, so a command could not slip by unseen.
        f.attach(false);
        f.item->zoom(5);
        QCoreApplication::sendPostedEvents(f.item.get(), 0);
        QCOMPARE(queued(f.thread), QString());
    }

    // The focus frame: live-view pixels to camera coordinates and back, clamped to the item.
    void focusFramePosition()
    {
        ItemFixture f;
        f.goLive(exposureState()); // 4800 x 3200 over 960 x 800: scale 5 x 4
        QCOMPARE(f.item->display()->coordScale(), QPointF(5, 4));
        f.item->setZoomRectPos(100, 50);
        QCoreApplication::sendPostedEvents(f.item.get(), 0);
        // This position is already in camera coordinates, so it is not scaled: -3.5 is raised to 0
        // and 10.9 loses its fraction and becomes 10. The setZoomRectPos() call before it is
        // scaled, 100 * 5 = 500 and 50 * 4 = 200.
        deliver(f.item.get(), CAMEVENT_ZOOMPOS_NEEDCHANGE, QPointF(-3.5, 10.9));
        QCOMPARE(f.newCommands(), QStringLiteral("13(500,200) 13(0,10)"));

        QCameraLiveViewThread::PublishedState square = exposureState();
        // With a height of 640 the vertical scale becomes 3200 / 640 = 5, equal to the horizontal
        // one. The event below makes the item work the scale out again from the published state.
        square.evfImageHeight = 640;
        f.publish(square);
        deliver(f.item.get(), CAMEVENT_COORDSYSTEM_SIZE); // scale 5 x 5
        QCOMPARE(f.item->display()->coordScale(), QPointF(5, 5));
        // The item now has the same size as the live image, 960 x 640, so the expected numbers
        // below depend on the camera scale alone.
        f.item->setSize(QSizeF(960, 640));
        // The position is carried in the rectangle's width and height, not in its x and y: 2000 /
        // 5 = 400 and 1000 / 5 = 200. The frame itself is a fifth of the item, 960 / 5 = 192 by
        // 640 / 5 = 128.
        deliver(f.item.get(), CAMEVENT_ZOOMRECT_CHANGED, QRect(1, 0, 2000, 1000));
        QCOMPARE(f.item->zoomRectWidth(), 192.0);
        QCOMPARE(f.item->zoomRectHeight(), 128.0);
        QCOMPARE(f.item->zoomRectPosX(), 400.0);
        QCOMPARE(f.item->zoomRectPosY(), 200.0);
        // 9000 / 5 = 1800 lies beyond the item, so the frame stops at 960 - 192 = 768, where it
        // still fits completely. The negative value stops at 0.
        deliver(f.item.get(), CAMEVENT_ZOOMRECT_CHANGED, QRect(1, 0, 9000, -50));
        QCOMPARE(f.item->zoomRectPosX(), 768.0);
        QCOMPARE(f.item->zoomRectPosY(), 0.0);
    }

    // Live view started: connected, zoom possible, camera named and counted.
    void liveViewStarted()
    {
        ItemFixture f;
        f.attach(true);
        // The state and the camera count have to be on the thread before the start event, because
        // the item reads its name, count and coordinate size from there while handling it.
        f.publish(exposureState());
        f.thread->cameraCount = 2;
        QSignalSpy connected(f.item.get(), &QCanonCamWindow::connectedChanged);
        deliver(f.item.get(), CAMEVENT_LV_STARTED);
        QVERIFY(f.item->connected());
        QCOMPARE(connected.count(), 1);
        QVERIFY(f.item->zoomEnabled());
        QCOMPARE(f.item->cameraName(), QStringLiteral("Canon EOS 600D"));
        QCOMPARE(f.item->camcount(), 2);
        QCOMPARE(f.item->coordSystemWidth(), 4800.0);
        QVERIFY(!f.item->busy());
    }

    // The worker announces the value lists after the live-view start: a stored value reaches the
    // camera when its list arrives, and the camera's own value does not replace it meanwhile; a
    // value the camera does not offer gives way to the camera's. The next session starts with no
    // lists.
    void storedSettingsWaitForTheirLists()
    {
        ItemFixture f;
        // The rows cover the different fates of a stored value: Tv, WB and ISO are in the camera's
        // lists, while the Av text "3.5" is not and must not lead to a command.
        f.global.setCameraSettings({{"Tv", "1/30"}, {"WB", "ColorTemp"}, {"WBtemp", 5200}, {"ISO", "400"}, {"Av", "3.5"}});
        f.attach(true);
        f.publish(exposureState());
        deliver(f.item.get(), CAMEVENT_LV_STARTED);
        QCOMPARE(queued(f.thread), QString()); // no list yet
        // Without the list the item must not take the reported row 4 as the new choice, or the
        // stored "400" would be lost before it could be sent.
        deliver(f.item.get(), CAMEVENT_ISO_CHANGED, 4); // the camera's own ISO 100
        QCOMPARE(f.global.cameraSettings().value("ISO").toString(), QStringLiteral("400"));

        f.announceLists();
        // Tv row 40, colour temperature 5200 and ISO row 10 go out once their lists are known. Av
        // adds nothing because its stored text has no entry.
        QCOMPARE(queued(f.thread), QStringLiteral("4(40,0) 0(8,5200) 15(10,0)"));
        QCOMPARE(f.item->isoListCurrent(), QStringLiteral("400"));
        QCOMPARE(f.item->tvListCurrent(), QStringLiteral("1/30"));
        QCOMPARE(f.item->wbListCurrent(), QStringLiteral("ColorTemp"));
        QCOMPARE(f.global.cameraSettings().value("WBtemp").toInt(), 5200);
        deliver(f.item.get(), CAMEVENT_ISO_CHANGED, 10); // the camera reports what it was given
        // Now that the lists have arrived the camera's reports count again. Row 9 reads "2" and
        // replaces the stored "3.5" that could not be sent.
        deliver(f.item.get(), CAMEVENT_AV_CHANGED, 9);   // f/3.5 is not offered: the camera's f/2
        QCOMPARE(f.global.cameraSettings().value("ISO").toString(), QStringLiteral("400"));
        QCOMPARE(f.global.cameraSettings().value("Av").toString(), QStringLiteral("2"));

        QSignalSpy tvList(f.item.get(), &QCanonCamWindow::tvListChanged);
        // The first call asks the session to stop. No worker runs here that could end by itself,
        // so the second call finishes the session and drops the thread.
        f.item->disconnects();
        f.item->disconnects();
        QVERIFY(!f.item->sessionThread());
        // Both calls together announce the emptied list once.
        QCOMPARE(tvList.count(), 1);
        for (const QVariantMap &list : {f.item->avList(), f.item->tvList(), f.item->isoList(), f.item->wbList(),
                                        f.item->expoCompList(), f.item->aemModeList().toMap()})
            QVERIFY(list.isEmpty());
        // Ending a session empties the lists but leaves the stored choices, which are needed for
        // the next one.
        QCOMPARE(f.global.cameraSettings().value("ISO").toString(), QStringLiteral("400"));
    }

    void geometryWithoutSizes()
    {
        ItemFixture f;
        // Nothing is published, so the start event meets sizes of 0 x 0. The item reports each
        // empty size on its own and leaves the coordinate width at 0.
        f.attach(true);
        MessageCatcher catcher;
        deliver(f.item.get(), CAMEVENT_LV_STARTED);
        QVERIFY(catcher.contains(QStringLiteral("m_coordSystemSize is empty: 0x0")));
        QVERIFY(catcher.contains(QStringLiteral("lvSize is empty: 0x0")));
        QCOMPARE(f.item->coordSystemWidth(), 0.0);
    }

    void captureRequest()
    {
        ItemFixture f;
        QSignalSpy error(f.item.get(), &QCanonCamWindow::frameSaveError);
        // A request that cannot be taken is answered with frameSaveError at once, both without a
        // session and before live view, so a caller waiting for the result still gets an end.
        f.item->captureFrame("jpg", "/p/cap/a.jpg", "/p/cap/tmb/a.jpg", 640, 480, true, false, true);
        QCOMPARE(error.count(), 1); // nothing can take it: the capture ends at once
        f.attach(false);
        f.item->captureFrame("jpg", "/p/cap/a.jpg", "/p/cap/tmb/a.jpg", 640, 480, true, false, true);
        QCOMPARE(error.count(), 2);
        QCOMPARE(queued(f.thread), QString());
        f.thread->liveViewRunning = true;
        f.item->captureFrame("jpg", "/p/cap/a.jpg", "/p/cap/tmb/a.jpg", 640, 480, true, false, true);
        QCOMPARE(error.count(), 2);
        // Only the accepted request is queued, and its command text has two zero arguments: the
        // paths, size and switches passed to captureFrame() do not show in it.
        QCOMPARE(queued(f.thread), QStringLiteral("25(0,0)"));
    }

    void camindexAndSecondConnect()
    {
        ItemFixture f;
        MessageCatcher catcher;
        QSignalSpy changed(f.item.get(), &QCanonCamWindow::camIndexChanged);
        // The index can be set without a session. It is kept in the item and handed to the thread
        // on attach; later changes go straight to the thread, as the second write shows.
        f.item->setCamindex(2);
        QVERIFY(catcher.contains(QStringLiteral("current cam index: \"2\"")));
        f.attach(false);
        QCOMPARE(f.thread->camindex.load(), 2);
        f.item->setCamindex(1);
        QCOMPARE(f.thread->camindex.load(), 1);
        QCOMPARE(changed.count(), 2);
        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        // A second connects() leaves the running session alone: it writes a debug line, emits no
        // message and keeps the same thread object.
        f.item->connects();
        QVERIFY(catcher.contains(QStringLiteral("Cannot start - thread is already running")));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(f.item->sessionThread(), f.thread);
        f.item->setCamindex(0);
    }

    // setGlobal leaves other objects' connections alone and ignores the same object.
    void globalObject()
    {
        ItemFixture f;
        QSignalSpy changed(f.item.get(), &QCanonCamWindow::globalChanged);
        f.item->setGlobal(&f.global);
        QCOMPARE(changed.count(), 0);
        // This spy is an unrelated listener on the old object. Cutting all connections of that
        // object when switching would silence it as well, and the count below would stay 0.
        QSignalSpy otherListener(&f.global, &WebcamGlobal::cameraSettingsJustLoaded);
        WebcamGlobal second;
        f.item->setGlobal(&second);
        QCOMPARE(changed.count(), 1);
        f.global.setCameraSettings({{"Tv", "1/30"}});
        f.global.emitCameraSettingsJustLoaded();
        QCOMPARE(otherListener.count(), 1);
        QVERIFY(f.item->cameraSettings().isEmpty()); // no longer listened to
        // No session is attached at any point here, yet the item takes over the settings of the
        // new global object. Storing them does not depend on a camera.
        second.setCameraSettings({{"ISO", "400"}});
        second.emitCameraSettingsJustLoaded();
        QCOMPARE(f.item->cameraSettings().value("ISO").toString(), QStringLiteral("400"));
        // Locals are destroyed in reverse order, so second goes away before the fixture. Switching
        // back first keeps the item from referring to a destroyed object.
        f.item->setGlobal(&f.global);
    }

    // Value lists: text keys in text order, shared texts collapsed; QML sorts the keys as
    // strings and finds the same order.
    void valueLists()
    {
        ItemFixture f;
        f.attach(true);
        f.publish(exposureState());
        QSignalSpy av(f.item.get(), &QCanonCamWindow::avListChanged);
        // Each code announces one list, and the item builds it from the state published above.
        // Only one of the six may signal avListChanged, hence the count of 1.
        for (int code : {CAMEVENT_AVLIST_CHANGED, CAMEVENT_TVLIST_CHANGED, CAMEVENT_ISOLIST_CHANGED,
                         CAMEVENT_WBLIST_CHANGED, CAMEVENT_EXPOCOM_LIST_CHANGED, CAMEVENT_AEMODELIST_CHANGED})
            deliver(f.item.get(), code);
        QCOMPARE(av.count(), 1);
        // The map sorts its keys as text and not as numbers, so "11" comes before "2" and "1/1000"
        // before "1/125". Of the two rows reading "1.2" the later one, 4, is the stored value.
        QCOMPARE(keys(f.item->avList()), QStringLiteral("1.2,1.8,11,2"));
        QCOMPARE(f.item->avList().value("1.2").toInt(), 4);
        QCOMPARE(keys(f.item->tvList()), QStringLiteral("1/100,1/1000,1/125,1/30"));
        QCOMPARE(keys(f.item->isoList()), QStringLiteral("100,1000,200,400"));
        QCOMPARE(keys(f.item->wbList()), QStringLiteral("Auto,ColorTemp,Daylight"));
        QCOMPARE(keys(f.item->expoCompList()), QStringLiteral("+1,-1,0"));
        QCOMPARE(keys(f.item->aemModeList().toMap()), QStringLiteral("A-DEP,Av,M,P,Tv"));

        QJSEngine engine;
        // JavaScript's sort() without a comparison function orders strings by UTF-16 code units,
        // so the result can be compared directly with the order of the map's keys.
        const QJSValue sortKeys = engine.evaluate(QStringLiteral("(function(m) { return Object.keys(m).sort().join(','); })"));
        for (const QVariantMap &map : {f.item->avList(), f.item->isoList(), f.item->tvList(), f.item->expoCompList()})
            QCOMPARE(sortKeys.call({engine.toScriptValue(map)}).toString(), keys(map));
    }

    // Current values: found by the row's text; unknown rows and bad payloads change nothing.
    void currentValues_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("av") << int(CAMEVENT_AV_CHANGED) << QVariant(7) << "Av" << "1.8";
        // Row 3 shares its text with row 4, and the list entry holds 4. Looking the reported row
        // up by text and not by stored number is what lets 3 be found.
        QTest::newRow("av, first of two rows with one text") << int(CAMEVENT_AV_CHANGED) << QVariant(3) << "Av" << "1.2";
        QTest::newRow("av not in list") << int(CAMEVENT_AV_CHANGED) << QVariant(5) << "Av" << "";
        // An invalid payload has no number in it and must not pass for a reported row, so the
        // setting stays empty.
        QTest::newRow("av bad payload") << int(CAMEVENT_AV_CHANGED) << QVariant() << "Av" << "";
        QTest::newRow("tv") << int(CAMEVENT_TV_CHANGED) << QVariant(60) << "Tv" << "1/1000";
        // The number lies past the end of the table. It has to be turned away before it is used to
        // look up a row.
        QTest::newRow("tv outside table") << int(CAMEVENT_TV_CHANGED) << QVariant(500) << "Tv" << "";
        QTest::newRow("iso") << int(CAMEVENT_ISO_CHANGED) << QVariant(14) << "ISO" << "1000";
        QTest::newRow("iso bad payload") << int(CAMEVENT_ISO_CHANGED) << QVariant(QStringLiteral("x")) << "ISO" << "";
        QTest::newRow("exposure compensation") << int(CAMEVENT_EXPOCOMP_CHANGED) << QVariant(16) << "ExpoComp" << "-1";
        QTest::newRow("exposure compensation, bad payload is row 0") << int(CAMEVENT_EXPOCOMP_CHANGED) << QVariant()
                                                                     << "ExpoComp" << "";
        QTest::newRow("white balance") << int(CAMEVENT_WB_CHANGED) << QVariant(8) << "WB" << "ColorTemp";
        QTest::newRow("white balance bad payload") << int(CAMEVENT_WB_CHANGED) << QVariant() << "WB" << "";
        QTest::newRow("image quality") << int(CAMEVENT_IMAGE_QUALITY) << QVariant(QStringLiteral("RAW")) << "ImgType" << "RAW";
        QTest::newRow("image quality unread") << int(CAMEVENT_IMAGE_QUALITY) << QVariant(QString()) << "ImgType" << "";
    }
    void currentValues()
    {
        QFETCH(int, code);
        QFETCH(QVariant, payload);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ItemFixture f;
        f.goLive(exposureState());
        deliver(f.item.get(), code, payload);
        QCOMPARE(f.item->cameraSettings().value(key).toString(), expected);
        // The item keeps "JPEG" as its shown quality when the camera's answer was empty, although
        // the stored setting stays empty.
        if (key == QLatin1String("ImgType"))
            QCOMPARE(f.item->imageQualityCurrent(), expected.isEmpty() ? QStringLiteral("JPEG") : expected);
    }

    void aeModeChanges()
    {
        ItemFixture f;
        f.goLive(exposureState());
        // An aperture is chosen and depth of field switched on first, so the mode changes below
        // have something to keep or to reset. The commands this queues are then cleared away.
        f.item->avSelected(QStringLiteral("2"));
        f.item->setDofEnabled(true);
        f.clearQueue();
        MessageCatcher catcher;
        deliver(f.item.get(), CAMEVENT_AEMODE_CHANGED, 2); // Av: the lists stay
        QVERIFY(catcher.contains(QStringLiteral("AEM Mode changed to \"2\"")));
        QCOMPARE(f.item->aemModeListCurrent(), QStringLiteral("Av"));
        QVERIFY(!f.item->avList().isEmpty());
        QVERIFY(f.item->dofEnabled());
        // A change of mode asks the camera for its values again. The text matches the start of the
        // sequence checked in requestModes().
        QVERIFY(f.newCommands().startsWith(QStringLiteral("9(0,0) 11(0,0) 6(0,0)")));

        // Mode 0 empties the five lists and also switches depth of field off, whereas the Av mode
        // above left both as they were.
        deliver(f.item.get(), CAMEVENT_AEMODE_CHANGED, 0); // P: nothing to choose
        QCOMPARE(f.item->aemModeListCurrent(), QStringLiteral("P"));
        for (const QVariantMap &list : {f.item->avList(), f.item->tvList(), f.item->expoCompList(),
                                        f.item->isoList(), f.item->wbList()})
            QVERIFY(list.isEmpty());
        QVERIFY(!f.item->dofEnabled());

        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        // The number 7 matches no mode the item accepts. It is reported as an error and also ends
        // the session, which the emptied firmware version shows.
        deliver(f.item.get(), CAMEVENT_AEMODE_CHANGED, 7);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toInt(), int(Ek::Error));
        QCOMPARE(messages[0][1].toString(), QStringLiteral("AE mode is invalid"));
        QCOMPARE(f.item->firmWareVer(), QString()); // disconnects() ran
    }

    // Messages of the session events, and which of them end the session.
    void sessionMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ends");
        // The message type does not tell whether the session ends: this row is only an Info
        // message and still ends it, while the Warning rows below leave it running.
        QTest::newRow("live view failed") << int(CAMEVENT_LV_NOTSTARTED) << QVariant() << int(Ek::Info)
                                          << "Failed to initialize LiveView. Probably your camera does not support this feature" << true;
        QTest::newRow("no camera") << int(CAMEVENT_NOCAMERA) << QVariant(0) << int(Ek::Error)
                                   << "Camera not present, not connected or not supported. Check hardware connection" << true;
        QTest::newRow("shut down") << int(CAMEVENT_SHUTDOWN) << QVariant(0) << int(Ek::Error) << "No connection with camera" << true;
        // An empty list is handled like the "no camera" event, with the same type and text.
        QTest::newRow("empty camera list") << int(CAMEVENT_CAMLIST) << QVariant(QVariantList()) << int(Ek::Error)
                                           << "Camera not present, not connected or not supported. Check hardware connection" << true;
        // For this row and the next the text comes from the payload and is passed on unchanged.
        // The save error has a fixed text of the item and ignores its payload.
        QTest::newRow("camera message") << int(CAMEVENT_SHOWMSG) << QVariant(QStringLiteral("Taking a picture. Please wait"))
                                        << int(Ek::Warning) << "Taking a picture. Please wait" << false;
        QTest::newRow("capture error") << int(CAMEVENT_CAPTURE_ERROR) << QVariant(QStringLiteral("Write-protected"))
                                       << int(Ek::Warning) << "Write-protected" << false;
        QTest::newRow("save error") << int(CAMEVENT_FRAME_SAVE_ERROR) << QVariant(0) << int(Ek::Warning)
                                    << "Failed to receive image from camera" << false;
    }
    void sessionMessages()
    {
        QFETCH(int, code);
        QFETCH(QVariant, payload);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, ends);
        ItemFixture f;
        f.goLive(exposureState());
        // An aperture and manual focus are set so the end of the session has something to act on:
        // the aperture must survive it, while AFMode must go back to 0.
        f.item->avSelected(QStringLiteral("2"));
        f.item->setManualFocusEnabled(true);
        // A capture under way, whose end the worker does not tell here.
        deliver(f.item.get(), CAMEVENT_PROGRESS_ACTION, QStringLiteral("Capture..."));
        deliver(f.item.get(), CAMEVENT_PROGRESS_TOTAL, 100);
        deliver(f.item.get(), CAMEVENT_PROGRESS_CURRENT, 10);
        // The spies are created after the session start and the progress events, because starting
        // a session emits a message of its own that would otherwise be counted.
        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        QSignalSpy saveError(f.item.get(), &QCanonCamWindow::frameSaveError);
        deliver(f.item.get(), code, payload);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toInt(), type);
        QCOMPARE(messages[0][1].toString(), text);
        QCOMPARE(saveError.count(), code == CAMEVENT_FRAME_SAVE_ERROR ? 1 : 0);
        // Going live fills in a firmware version, so an empty one means that the disconnect code
        // ran, and a kept one means that the session was left alone.
        QCOMPARE(f.item->firmWareVer().isEmpty(), ends); // disconnects() empties it
        if (ends && f.item->sessionThread()) // the stop request went out: the worker's end finishes it
            f.item->disconnects();
        QCOMPARE(!f.item->sessionThread(), ends);
        QCOMPARE(f.item->connected(), !ends);
        // The session's end ends the capture's progress, which closes its dialog.
        QCOMPARE(f.item->progressTotal(), ends ? 0 : 100);
        QCOMPARE(f.item->progressCurrent(), ends ? 0 : 10);
        QCOMPARE(f.item->progressAction(), ends ? QString() : QStringLiteral("Capture..."));
        if (ends) {
            QCOMPARE(f.item->cameraSettings().value("Av").toString(), QStringLiteral("2")); // kept
            QCOMPARE(f.item->cameraSettings().value("AFMode").toInt(), 0);
            QVERIFY(f.item->cameraName().isEmpty());
            QVERIFY(!f.item->zoomEnabled());
            // Events of the finished session are ignored.
            deliver(f.item.get(), CAMEVENT_NOCAMERA, 0);
            QCOMPARE(messages.count(), 1);
        }
    }

    void cameraList()
    {
        ItemFixture f;
        f.attach(false);
        const QVariantList cameras{QVariantMap{{"name", "Canon EOS 600D"}, {"value", 0u}},
                                   QVariantMap{{"name", "Canon EOS 5D"}, {"value", 1u}}};
        QSignalSpy changed(f.item.get(), &QCanonCamWindow::camlistChanged);
        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        // A list with entries is stored as delivered and signalled once. Unlike the empty list in
        // sessionMessages(), it emits no message.
        deliver(f.item.get(), CAMEVENT_CAMLIST, cameras);
        QCOMPARE(f.item->camlist(), cameras);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(messages.count(), 0);
        f.item->disconnects(); // the worker's finished() would do it
        QVERIFY(!f.item->sessionThread());
    }

    // Camera state, progress and capture endings; every event lowers busy.
    void stateEvents_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("fps") << int(CAMEVENT_FPS) << QVariant(24) << QByteArray("fps") << QVariant(24);
        QTest::newRow("zoom factor") << int(CAMEVENT_ZOOM_FACTOR) << QVariant(5) << QByteArray("zoomed") << QVariant(true);
        // The payload is the integer 75, but the property is a floating-point number, so the
        // expected value is written as 75.0.
        QTest::newRow("battery") << int(CAMEVENT_BATTERY_LEVEL) << QVariant(75) << QByteArray("batteryLevel") << QVariant(75.0);
        QTest::newRow("battery quality") << 1118 << QVariant(0.5) << QByteArray("batteryQuality") << QVariant(0.5);
        QTest::newRow("storage") << 1132 << QVariant(QStringLiteral("CF")) << QByteArray("currentStorage") << QVariant(QStringLiteral("CF"));
        QTest::newRow("firmware") << int(CAMEVENT_FIRMWARE_VERSION) << QVariant(QStringLiteral("1.0.2"))
                                  << QByteArray("firmWareVer") << QVariant(QStringLiteral("1.0.2"));
        QTest::newRow("progress current") << int(CAMEVENT_PROGRESS_CURRENT) << QVariant(60) << QByteArray("progressCurrent") << QVariant(60);
        QTest::newRow("progress total") << int(CAMEVENT_PROGRESS_TOTAL) << QVariant(100) << QByteArray("progressTotal") << QVariant(100);
        QTest::newRow("progress action") << int(CAMEVENT_PROGRESS_ACTION) << QVariant(QStringLiteral("Capture..."))
                                         << QByteArray("progressAction") << QVariant(QStringLiteral("Capture..."));
        // The reported value 3 means manual focus and the 1 in the next row means auto focus; the
        // property shows this as a plain switch.
        QTest::newRow("manual focus") << int(CAMEVENT_AFMODE_CHANGED) << QVariant(3) << QByteArray("manualFocusEnabled") << QVariant(true);
        QTest::newRow("auto focus") << int(CAMEVENT_AFMODE_CHANGED) << QVariant(1) << QByteArray("manualFocusEnabled") << QVariant(false);
        QTest::newRow("histogram") << int(CAMEVENT_HISTOGRAM_G) << QVariant(QVariantList{1, 2, 2}) << QByteArray("histogramDataG")
                                   << QVariant(QVariantList{1, 2, 2});
        // The event raises busy, and the handling shared by the events lowers it again. The final
        // value is false, so the raise can only be seen in the number of signals.
        QTest::newRow("download started, then lowered") << int(CAMEVENT_DOWNLOAD_STARTED) << QVariant(0) << QByteArray("busy") << QVariant(false);
        QTest::newRow("histogram Y") << int(CAMEVENT_HISTOGRAM_Y) << QVariant(QVariantList{3}) << QByteArray("histogramDataY")
                                     << QVariant(QVariantList{3});
        QTest::newRow("histogram R") << int(CAMEVENT_HISTOGRAM_R) << QVariant(QVariantList{4}) << QByteArray("histogramDataR")
                                     << QVariant(QVariantList{4});
        QTest::newRow("histogram B") << int(CAMEVENT_HISTOGRAM_B) << QVariant(QVariantList{5}) << QByteArray("histogramDataB")
                                     << QVariant(QVariantList{5});
    }
    void stateEvents()
    {
        QFETCH(int, code);
        QFETCH(QVariant, payload);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        ItemFixture f;
        f.attach(true);
        QVERIFY(f.item->busy()); // raised by the session start
        deliver(f.item.get(), CAMEVENT_LV_STARTED);
        QVERIFY(!f.item->busy());
        // Created after the live-view start, so that signals from connecting do not count towards
        // the row's event.
        std::unique_ptr<QSignalSpy> spy(spyFor(f.item.get(), property));
        deliver(f.item.get(), code, payload);
        QCOMPARE(f.item->property(property), expected);
        QVERIFY(!f.item->busy());
        // One event gives one signal. The download row expects two because busy goes up and down
        // within the same delivery.
        QCOMPARE(spy->count(), code == CAMEVENT_DOWNLOAD_STARTED ? 2 : 1);
    }

    void anyEventLowersBusy()
    {
        ItemFixture f;
        f.attach(false);
        QVERIFY(f.item->busy());
        QSignalSpy busy(f.item.get(), &QCanonCamWindow::busyChanged);
        // The number is given bare and no other effect is expected from it. Lowering busy must
        // therefore not depend on which event arrives.
        deliver(f.item.get(), 1999);
        QVERIFY(!f.item->busy());
        QCOMPARE(busy.count(), 1);
    }

    void badPayloadsAndRepeats()
    {
        ItemFixture f;
        f.attach(true);
        MessageCatcher catcher;
        // The payload is valid, but the rate is only taken over once the item is connected, and
        // attach() alone does not connect it.
        deliver(f.item.get(), CAMEVENT_FPS, 24); // not connected yet: 0
        QCOMPARE(f.item->fps(), 0);
        deliver(f.item.get(), CAMEVENT_FPS, QVariant());
        QVERIFY(catcher.contains(QStringLiteral("Failed to get FPS")));
        deliver(f.item.get(), CAMEVENT_BATTERY_LEVEL, QVariant());
        QVERIFY(catcher.contains(QStringLiteral("Failed to get battery level")));
        deliver(f.item.get(), 1118, QVariant());
        QVERIFY(catcher.contains(QStringLiteral("Failed to get battery quality")));
        deliver(f.item.get(), 1118, 0.25);
        QVERIFY(catcher.contains(QStringLiteral("\"Battery quality 0.25\"")));
        // The first delivery sets the level and the spy is created after it, so the count shows
        // that repeating the same value emits no signal.
        deliver(f.item.get(), CAMEVENT_BATTERY_LEVEL, 50);
        QSignalSpy battery(f.item.get(), &QCanonCamWindow::batteryLevelChanged);
        deliver(f.item.get(), CAMEVENT_BATTERY_LEVEL, 50);
        QCOMPARE(battery.count(), 0);
        // Text that is not a number must leave the factor at 1, not turn it into 0.
        deliver(f.item.get(), CAMEVENT_ZOOM_FACTOR, QStringLiteral("x"));
        QCOMPARE(f.item->zoomFactor(), 1);
        deliver(f.item.get(), CAMEVENT_PROGRESS_TOTAL, QVariant());
        QCOMPARE(f.item->progressTotal(), 0);
        deliver(f.item.get(), CAMEVENT_WILLSHUTDOWNSOON, 5);
        // The complete queue holds just the answer to the shutdown warning, which also shows that
        // the bad payloads before it queued nothing.
        QCOMPARE(queued(f.thread), QStringLiteral("19(0,0)"));
    }

    void frameSavedNamesCamera()
    {
        ItemFixture f;
        f.goLive(exposureState());
        QCameraLiveViewThread::PublishedState state = exposureState();
        state.productName = QStringLiteral("Canon EOS 5D");
        // The new name is published without an event, so the item still shows the old one.
        // Handling the saved frame is what makes it read the name again.
        f.publish(state);
        QSignalSpy saved(f.item.get(), &QCanonCamWindow::frameSaved);
        QSignalSpy name(f.item.get(), &QCanonCamWindow::cameraNameChanged);
        deliver(f.item.get(), CAMEVENT_DOWNLOAD_STARTED, 0);
        deliver(f.item.get(), CAMEVENT_FRAME_SAVED, 0);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(name.count(), 1);
        QCOMPARE(f.item->cameraName(), QStringLiteral("Canon EOS 5D"));
        QVERIFY(!f.item->busy());
    }

    void russianMessages()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("QCanonCamWindow.ru_RU"), QStringLiteral(":/_CanonCamera/translation")));
        // Installed before the session is attached, since the text is translated when the message
        // is emitted and attaching emits the first one.
        QCoreApplication::installTranslator(&translator);
        ItemFixture f;
        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        f.attach(true);
        deliver(f.item.get(), CAMEVENT_FRAME_SAVE_ERROR, 0);
        // The spy keeps the texts it received, so the checks below still see the Russian strings
        // after the translator is gone.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages[0][1].toString(), QStringLiteral("Подключение..."));
        QCOMPARE(messages[1][1].toString(), QStringLiteral("Не удалось получить снимок с камеры"));
    }

    void connectMessages()
    {
        ItemFixture f;
        QSignalSpy messages(f.item.get(), &QCanonCamWindow::message);
        // With this switch off, getDevices() and connects() set up a session whose thread is not
        // started. It is set on the class, not on one item.
        QCanonCamWindow::setStartSessionThreads(false);
        f.item->getDevices();
        // Both calls are needed to finish the device search. With its thread still in place
        // connects() would refuse to start, and the second message would not appear.
        f.item->disconnects();
        f.item->disconnects();
        f.item->connects();
        // Ending the search adds no message of its own, so the two starts are the only ones
        // counted.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages[0][1].toString(), QStringLiteral("Looking for connected cameras"));
        QCOMPARE(messages[1][1].toString(), QStringLiteral("Connecting..."));
        QCOMPARE(messages[1][0].toInt(), int(Ek::Info));
    }
};

// Generates main(), which runs the private slots one after another. The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCanonCamWindow)
#include "tst_qcanoncamwindow.moc"
