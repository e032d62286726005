// The command processor: the checks of every command code, the value lists, the callbacks'
// commands and events. One live session serves the whole file.

#include "camerasupport.h"

#include "capture/canon/canonvaluetables.h"

using namespace CanonValueTables;

// The worker thread runs against the simulated camera, while this object queues requests and
// checks three things: the simulator's call log, the events recorded by the session's window and
// the published state. A property set in one row is still set in the next, which is why several
// functions put the old value back at the end.
class TestCameraCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

    // Reduces the call log to what a command does to the camera: property writes, camera commands
    // and property reads, in call order. Reads of property 0x2 are left out, so they may turn up
    // between the others without upsetting an exact comparison.
    QStringList cameraCalls()
    {
        QStringList out;
        for (const QString &call : EdsSim::callLog()) {
            if (call.startsWith(QStringLiteral("EdsSetPropertyData(camera")) || call.startsWith(QStringLiteral("EdsSendCommand"))
                || (call.startsWith(QStringLiteral("EdsGetPropertyData(camera")) && !call.endsWith(QStringLiteral(",0x2"))))
                out.append(call);
        }
        return out;
    }
    // Runs the queued commands and delivers what they posted.
    void run()
    {
        // Draining comes first: the worker posts its events while it works through the queue, and
        // sendPostedEvents then hands them to the recorders in this thread. A failed check here
        // leaves run() only; the calling test goes on to its own comparisons.
        QVERIFY(s->drained());
        QCoreApplication::sendPostedEvents();
    }

private slots:
    void initTestCase()
    {
        // Reset before the worker exists, so that it never runs while the simulator's state is
        // being replaced.
        EdsSim::reset();
        s = std::make_unique<Session>();
        QVERIFY(s->startLive());
        // Live view is not the end of start-up, as the worker also reports the AE mode. Waiting
        // for that and then draining keeps start-up events out of the first test.
        QVERIFY(s->window.waitFor(CAMEVENT_AEMODE_CHANGED));
        run();
    }
    void cleanupTestCase()
    {
        QVERIFY(s->finish());
        // The session is destroyed before the counts are taken, since references still held by the
        // worker object would show up in liveRefs.
        s.reset();
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
        QCOMPARE(EdsSim::liveRefs(), 0);
    }
    // Qt Test calls this before each data row, not just each function, so the exact comparisons of
    // calls and events see the work of one row.
    void init()
    {
        EdsSim::clearCallLog();
        s->window.events.clear();
    }

    // Setters that take a table index set nothing for an index outside the table.
    void setters_data()
    {
        // The code picks the request in setters(), value1 and value2 are its arguments, and calls
        // is the complete result expected from cameraCalls(), order included.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value1");
        QTest::addColumn<int>("value2");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        // White balance is given as a table row and the camera gets the code of that row: row 2
        // writes 0x2, row 9 the "Err" code 0xffffffff. Row 9 is the last, so 10 is the first index
        // refused. The second argument, 5000 here, causes no camera write of its own.
        QTest::newRow("WB row 2") << 0 << 2 << 5000 << QStringList{"EdsSetPropertyData(camera,0x106,0x2)"};
        QTest::newRow("WB Err row") << 0 << 9 << 0 << QStringList{"EdsSetPropertyData(camera,0x106,0xffffffff)"};
        QTest::newRow("WB beyond") << 0 << 10 << 0 << none;
        QTest::newRow("WB negative") << 0 << -1 << 0 << none;
        // An Av command has two steps: the aperture from value1, then property 0x504 from value2.
        // Index 0, a negative index or one above 54 skips the first step, but the second still
        // runs.
        QTest::newRow("Av row 0 only sets DOF") << 1 << 0 << 1 << QStringList{"EdsSetPropertyData(camera,0x504,0x1)"};
        // The worker reads the present aperture and writes only a different one. Row 21 is the
        // 0x30 the camera already has, so no aperture write follows the read; row 13 stands for
        // 0x20 and is written.
        QTest::newRow("Av current, no write")
            << 1 << 21 << 0 << QStringList{"EdsGetPropertyData(camera,0x405)", "EdsSetPropertyData(camera,0x504,0x0)"};
        QTest::newRow("Av new") << 1 << 13 << 0
                                << QStringList{"EdsGetPropertyData(camera,0x405)", "EdsSetPropertyData(camera,0x405,0x20)",
                                               "EdsSetPropertyData(camera,0x504,0x0)"};
        // The camera refuses the "Err" code: the command stops there.
        QTest::newRow("Av Err row") << 1 << 54 << 1
                                    << QStringList{"EdsGetPropertyData(camera,0x405)",
                                                   "EdsSetPropertyData(camera,0x405,0xffffffff)"};
        QTest::newRow("Av beyond") << 1 << 55 << 1 << QStringList{"EdsSetPropertyData(camera,0x504,0x1)"};
        QTest::newRow("Av negative") << 1 << -3 << 0 << QStringList{"EdsSetPropertyData(camera,0x504,0x0)"};
        // Tv is compared with the current value as Av is: row 48 is 0x70 and stays unwritten, row
        // 60 is 0x88 and is written. There is no second step, so a bad index leaves no call at
        // all.
        QTest::newRow("Tv current, no write") << 4 << 48 << 0 << QStringList{"EdsGetPropertyData(camera,0x406)"};
        QTest::newRow("Tv new") << 4 << 60 << 0
                                << QStringList{"EdsGetPropertyData(camera,0x406)", "EdsSetPropertyData(camera,0x406,0x88)"};
        QTest::newRow("Tv beyond") << 4 << 74 << 0 << none;
        QTest::newRow("Tv negative") << 4 << -1 << 0 << none;
        // Unlike Av and Tv, ISO is written without reading the current value first.
        QTest::newRow("ISO") << 15 << 5 << 0 << QStringList{"EdsSetPropertyData(camera,0x402,0x4b)"};
        QTest::newRow("ISO beyond") << 15 << 22 << 0 << none;
        QTest::newRow("ISO negative") << 15 << -1 << 0 << none;
        // Direction 0 is near; 1 and 7 both count as far, which adds 0x8000 to the step, so far 2
        // becomes 0x8002. The steps 0 and 4, outside 1 to 3, end as 0x1, the near command of step
        // 1, even with far asked for.
        QTest::newRow("lens near 1") << 10 << 0 << 1 << QStringList{"EdsSendCommand(0x103,0x1)"};
        QTest::newRow("lens near 3") << 10 << 0 << 3 << QStringList{"EdsSendCommand(0x103,0x3)"};
        QTest::newRow("lens far 2") << 10 << 1 << 2 << QStringList{"EdsSendCommand(0x103,0x8002)"};
        QTest::newRow("lens far 3") << 10 << 7 << 3 << QStringList{"EdsSendCommand(0x103,0x8003)"};
        QTest::newRow("lens step 0") << 10 << 1 << 0 << QStringList{"EdsSendCommand(0x103,0x1)"};
        QTest::newRow("lens step 4") << 10 << 1 << 4 << QStringList{"EdsSendCommand(0x103,0x1)"};
        QTest::newRow("zoom") << 12 << 5 << 0 << QStringList{"EdsSetPropertyData(camera,0x507,0x5)"};
        // Both coordinates go out in a single write and are logged in hexadecimal: 10 and 20
        // appear as 0xa and 0x14.
        QTest::newRow("zoom position") << 13 << 10 << 20 << QStringList{"EdsSetPropertyData(camera,0x508,0xa,0x14)"};
        QTest::newRow("extend shut-down timer") << 19 << 0 << 0 << QStringList{"EdsSendCommand(0x1,0x0)"};
        QTest::newRow("drive mode: nothing") << 29 << 0 << 0 << none;
        QTest::newRow("unknown code") << 14 << 0 << 0 << none;
        QTest::newRow("code above 38") << 39 << 0 << 0 << none;
    }
    void setters()
    {
        QFETCH(int, code);
        QFETCH(int, value1);
        QFETCH(int, value2);
        QFETCH(QStringList, calls);
        // The command's own calls only: the body's replies to a set are setsAreAnswered's.
        EdsSim::setEchoHostChanges(false);
        // QCOMPARE returns from the function when it fails, so a destructor switches the replies
        // on again; setsAreAnswered would wait in vain without them.
        struct Replies {
            ~Replies() { EdsSim::setEchoHostChanges(true); }
        } replies;
        // Installed before the request, because the worker may log as soon as the command is
        // queued.
        MessageCatcher messages;
        QCameraLiveViewThread &t = *s->thread;
        switch (code) {
        case 0: t.requestSetWhiteBalance(value1, value2); break;
        case 1: t.requestSetAv(value1, value2); break;
        case 4: t.requestSetTv(value1); break;
        case 10: t.requestDriveLens(value1, value2); break;
        case 12: t.requestSetZoom(value1); break;
        case 13: t.requestSetZoomPosition(value1, value2); break;
        case 15: t.requestSetIso(value1); break;
        case 19: t.requestExtendShutDownTimer(); break;
        case 29: t.requestDriveMode(); break;
        default: break;
        }
        run();
        QCOMPARE(cameraCalls(), calls);
        // Checked in both directions: the message must appear for a white balance row outside 0 to
        // 9 and must be missing for every other row, those of other commands included.
        QCOMPARE(messages.contains(QStringLiteral("COMMAND_SET_WB failed to apply value")),
                 code == 0 && (value1 < 0 || value1 >= 10));
        // The "current, no write" rows depend on these values: 0x30 is Av row 21 and 0x70 is Tv
        // row 48. Without this, a row that writes another value would change what is current for
        // the rows after it.
        EdsSim::setProperty(0, kEdsPropID_Av, 0x30);
        EdsSim::setProperty(0, kEdsPropID_Tv, 0x70);
    }

    // A value the host sets is answered by the body's change event, which makes the worker read
    // it back and report it.
    void setsAreAnswered_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("property");
        QTest::addColumn<int>("event");
        // The row is looked up from the camera code, so the table order can change without
        // touching this data.
        QTest::newRow("Av f/2.8") << 1 << avIndexOf(0x20) << quint32(kEdsPropID_Av) << int(CAMEVENT_AV_CHANGED);
        QTest::newRow("Tv 1/1000") << 4 << tvIndexOf(0x88) << quint32(kEdsPropID_Tv) << int(CAMEVENT_TV_CHANGED);
        QTest::newRow("ISO 200") << 15 << isoIndexOf(0x50) << quint32(kEdsPropID_ISOSpeed) << int(CAMEVENT_ISO_CHANGED);
        QTest::newRow("WB daylight") << 0 << wbIndexOf(1) << quint32(kEdsPropID_WhiteBalance) << int(CAMEVENT_WB_CHANGED);
    }
    void setsAreAnswered()
    {
        QFETCH(int, code);
        QFETCH(int, index);
        QFETCH(quint32, property);
        QFETCH(int, event);
        const qint32 before = EdsSim::property(0, property);
        QCameraLiveViewThread &t = *s->thread;
        if (code == 0)
            t.requestSetWhiteBalance(index, 5200);
        else if (code == 1)
            t.requestSetAv(index, 0);
        else if (code == 4)
            t.requestSetTv(index);
        else
            t.requestSetIso(index);
        // An empty queue would prove nothing here: the body's answer comes through a callback
        // after the set, and only that leads to the read. So the test waits for the event itself.
        QVERIFY(s->window.waitFor(event));
        // The value has gone from row to camera code and back, and has to arrive as the same row.
        QCOMPARE(s->window.payloads(event), QVariantList{index});
        // White balance is written to one property and read back from the live-view one, so the
        // expected read differs from the property set. The number is formatted in hexadecimal,
        // giving 0x405 for Av.
        QVERIFY(EdsSim::callLog().contains(QStringLiteral("EdsGetPropertyData(camera,0x%1)")
                                               .arg(property == kEdsPropID_WhiteBalance ? kEdsPropID_Evf_WhiteBalance : property, 0, 16)));
        EdsSim::setProperty(0, property, before);
        // Restoring the written property alone would leave the live-view one, which the worker
        // reads, at the test's value.
        if (property == kEdsPropID_WhiteBalance)
            EdsSim::setProperty(0, kEdsPropID_Evf_WhiteBalance, before);
    }

    void reads_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<quint32>("property");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<int>("event");
        QTest::addColumn<QVariant>("payload");
        // Exposure values are reported as table rows: 0x0D is Av row 4. A code the table lacks
        // still gives an event, with a fixed row: 54 for Av, 73 for Tv and 5 for the AE mode.
        QTest::newRow("Av") << 2 << quint32(kEdsPropID_Av) << 0x0D << int(CAMEVENT_AV_CHANGED) << QVariant(4);
        QTest::newRow("Av unknown") << 2 << quint32(kEdsPropID_Av) << 0x99 << int(CAMEVENT_AV_CHANGED) << QVariant(54);
        QTest::newRow("Tv") << 5 << quint32(kEdsPropID_Tv) << 0x10 << int(CAMEVENT_TV_CHANGED) << QVariant(0);
        QTest::newRow("Tv unknown") << 5 << quint32(kEdsPropID_Tv) << 0x99 << int(CAMEVENT_TV_CHANGED) << QVariant(73);
        QTest::newRow("AE mode") << 8 << quint32(kEdsPropID_AEMode) << 5 << int(CAMEVENT_AEMODE_CHANGED) << QVariant(4);
        QTest::newRow("AE mode unknown") << 8 << quint32(kEdsPropID_AEMode) << 4 << int(CAMEVENT_AEMODE_CHANGED) << QVariant(5);
        // AF mode, like the battery level below, is passed on as the camera gives it, without a
        // table.
        QTest::newRow("AF mode raw") << 11 << quint32(kEdsPropID_AFMode) << 3 << int(CAMEVENT_AFMODE_CHANGED) << QVariant(3);
        QTest::newRow("ISO") << 16 << quint32(kEdsPropID_ISOSpeed) << 0x68 << int(CAMEVENT_ISO_CHANGED) << QVariant(16);
        QTest::newRow("battery") << 20 << quint32(kEdsPropID_BatteryLevel) << 42 << int(CAMEVENT_BATTERY_LEVEL) << QVariant(42);
        // Code and row differ in the white balance table: code 8 is row 7 here, and code 9 is row
        // 8 in lists_data.
        QTest::newRow("live-view WB") << 21 << quint32(kEdsPropID_Evf_WhiteBalance) << 8 << int(CAMEVENT_WB_CHANGED)
                                      << QVariant(7);
        QTest::newRow("expo comp") << 23 << quint32(kEdsPropID_ExposureCompensation) << 0xFD
                                   << int(CAMEVENT_EXPOCOMP_CHANGED) << QVariant(13);
        // The quality is reported as a class name, not as a row. A code that is neither the JPEG
        // nor the RAW one counts as RAW+JPEG, shown below with 0x12345.
        QTest::newRow("quality JPEG") << 34 << quint32(kEdsPropID_ImageQuality) << 0x0010FF0F
                                      << int(CAMEVENT_IMAGE_QUALITY) << QVariant(QStringLiteral("JPEG"));
        QTest::newRow("quality RAW") << 34 << quint32(kEdsPropID_ImageQuality) << 0x0064FF0F
                                     << int(CAMEVENT_IMAGE_QUALITY) << QVariant(QStringLiteral("RAW"));
        QTest::newRow("quality other") << 34 << quint32(kEdsPropID_ImageQuality) << 0x12345
                                       << int(CAMEVENT_IMAGE_QUALITY) << QVariant(QStringLiteral("RAW+JPEG"));
    }
    void reads()
    {
        QFETCH(int, code);
        QFETCH(quint32, property);
        QFETCH(qint32, value);
        QFETCH(int, event);
        QFETCH(QVariant, payload);
        const qint32 before = EdsSim::property(0, property);
        EdsSim::setProperty(0, property, value);
        // The same request is made twice, first with the value in place and then with the read
        // failing.
        auto request = [&] {
            QCameraLiveViewThread &t = *s->thread;
            switch (code) {
            case 2: t.requestAv(); break;
            case 5: t.requestTv(); break;
            case 8: t.requestAeMode(); break;
            case 11: t.requestAfMode(); break;
            case 16: t.requestIso(); break;
            case 20: t.requestBatteryLevel(); break;
            case 21: t.requestWhiteBalance(); break;
            case 23: t.requestExpoComp(); break;
            case 34: t.requestImageQuality(); break;
            default: break;
            }
        };
        request();
        run();
        QCOMPARE(s->window.payloads(event), QVariantList{payload});

        // A failed read posts nothing, except the quality class, which becomes empty.
        EdsSim::injectFailure(QStringLiteral("EdsGetPropertyData"), EDS_ERR_DEVICE_BUSY, int(property), 1);
        // Removes the event of the good read, so the counts below speak for the failed read alone.
        s->window.events.clear();
        request();
        run();
        if (code == 34)
            QCOMPARE(s->window.payloads(event), QVariantList{QString()});
        else
            QCOMPARE(s->window.count(event), 0);
        EdsSim::setProperty(0, property, before);
    }

    void lists_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<quint32>("property");
        QTest::addColumn<QVector<qint32>>("offered");
        QTest::addColumn<QVector<int>>("list");
        QTest::addColumn<int>("event");
        const qint32 err = qint32(0xFFFFFFFF);
        // 0x0C and 0x0D become rows 3 and 4 and both stay, although they are two codes for one
        // aperture text. 0x70 becomes row 53.
        QTest::newRow("Av: pair kept, Err and unknown dropped")
            << 3 << quint32(kEdsPropID_Av) << QVector<qint32>{0x0C, 0x0D, 0x99, err, 0x70} << QVector<int>{3, 4, 53}
            << int(CAMEVENT_AVLIST_CHANGED);
        // The list keeps the camera's order, not the table's: 0x6D, 0x88 and 0x70 give 47, 60 and
        // 48. "Err" is row 72 here, while an unknown code in a single read gives 73.
        QTest::newRow("Tv: Err kept, unknown dropped")
            << 6 << quint32(kEdsPropID_Tv) << QVector<qint32>{0x6D, 0x88, 0x70, 0x99, err} << QVector<int>{47, 60, 48, 72}
            << int(CAMEVENT_TVLIST_CHANGED);
        // Codes 0 and 9 become rows 0 and 8; 7 and the "Err" code have no place in the list.
        QTest::newRow("WB: ColorTemp kept") << 22 << quint32(kEdsPropID_Evf_WhiteBalance) << QVector<qint32>{0, 9, 7, err}
                                            << QVector<int>{0, 8} << int(CAMEVENT_WBLIST_CHANGED);
        // 0x18 and 0xE8 are rows 0 and 24, with the "0" row 12 halfway between them. 0x01 is no
        // step of the table and is dropped.
        QTest::newRow("expo comp") << 24 << quint32(kEdsPropID_ExposureCompensation) << QVector<qint32>{0x18, 0xE8, 0x01}
                                   << QVector<int>{0, 24} << int(CAMEVENT_EXPOCOM_LIST_CHANGED);
        QVector<qint32> manyIso;
        QVector<int> first32;
        // Offers 40 codes by going round the first 21 table rows. The first 32 are expected back,
        // rows 0 to 20 and then 0 to 10, so repeated values count towards the limit and are not
        // merged.
        for (int i = 0; i < 40; ++i) {
            manyIso.append(qint32(isoTable[i % 21].code));
            if (i < 32)
                first32.append(i % 21);
        }
        QTest::newRow("ISO: at most 32") << 17 << quint32(kEdsPropID_ISOSpeed) << manyIso << first32
                                         << int(CAMEVENT_ISOLIST_CHANGED);
    }
    void lists()
    {
        QFETCH(int, code);
        QFETCH(quint32, property);
        QFETCH(QVector<qint32>, offered);
        QFETCH(QVector<int>, list);
        QFETCH(int, event);
        // Takes the state as an argument, so each comparison looks at a newly fetched one and the
        // second sees what the failed read left.
        auto listOf = [&](const QCameraLiveViewThread::PublishedState &st) {
            switch (code) {
            case 3: return st.avList;
            case 6: return st.tvList;
            case 22: return st.wbList;
            case 24: return st.expoCompList;
            default: return st.isoList;
            }
        };
        auto request = [&] {
            QCameraLiveViewThread &t = *s->thread;
            switch (code) {
            case 3: t.requestAvList(); break;
            case 6: t.requestTvList(); break;
            case 22: t.requestWbList(); break;
            case 24: t.requestExpoCompList(); break;
            default: t.requestIsoList(); break;
            }
        };
        EdsSim::setPropertyDesc(0, property, offered);
        request();
        run();
        QCOMPARE(s->window.count(event), 1);
        QCOMPARE(listOf(s->thread->publishedState()), list);

        // A failed read keeps the list and posts nothing.
        MessageCatcher messages;
        EdsSim::injectFailure(QStringLiteral("EdsGetPropertyDesc"), EDS_ERR_DEVICE_BUSY, int(property), 1);
        request();
        run();
        // Still 1: this is the event of the first read, which is not cleared in between.
        QCOMPARE(s->window.count(event), 1);
        QCOMPARE(listOf(s->thread->publishedState()), list);
        // The log text depends on the list. The white balance line has quotation marks as part of
        // the text, ISO has no line to check, and Tv and exposure compensation share the last one.
        const QString line = code == 3 ? QStringLiteral("Can't get Av list")
                             : code == 22 ? QStringLiteral("\"fillWbList: EDS_ERROR\"")
                             : code == 17 ? QString()
                                          : QStringLiteral("EDS_ERROR");
        if (!line.isEmpty())
            QVERIFY(messages.contains(line));
    }

    void misreportedCountStopsAtTheArray()
    {
        // The simulator offers 128 values but reports 100000. A reader that went by the count
        // would run past the array. 0x70 is row 48, so the list has to be 128 times 48.
        QVector<qint32> many(128, 0x70);
        EdsSim::setPropertyDesc(0, kEdsPropID_Tv, many);
        EdsSim::setReportedDescCount(100000);
        s->thread->requestTvList();
        run();
        // Taken back before the comparison, so that a failure there does not leave the false count
        // to later tests.
        EdsSim::setReportedDescCount(-1);
        QCOMPARE(s->thread->publishedState().tvList, QVector<int>(128, 48));
    }

    void aeModeListIsFixed()
    {
        // No offered values are set up here, unlike in lists(): rows 0 to 4 are expected without
        // them.
        s->thread->requestAeModeList();
        run();
        QCOMPARE(s->window.count(CAMEVENT_AEMODELIST_CHANGED), 1);
        QCOMPARE(s->thread->publishedState().aeModeList, (QVector<int>{0, 1, 2, 3, 4}));
    }

    // What a turned dial or a changed mode makes the worker read.
    void propertyEvents_data()
    {
        QTest::addColumn<quint32>("event");
        QTest::addColumn<quint32>("property");
        // The one event expected in the window, or 0 when the worker should stay silent.
        QTest::addColumn<int>("answer");
        const quint32 changed = kEdsPropertyEvent_PropertyChanged;
        const quint32 desc = kEdsPropertyEvent_PropertyDescChanged;
        QTest::newRow("ISO changed") << changed << quint32(kEdsPropID_ISOSpeed) << int(CAMEVENT_ISO_CHANGED);
        QTest::newRow("Av changed") << changed << quint32(kEdsPropID_Av) << int(CAMEVENT_AV_CHANGED);
        QTest::newRow("WB changed") << changed << quint32(kEdsPropID_WhiteBalance) << int(CAMEVENT_WB_CHANGED);
        QTest::newRow("Tv changed") << changed << quint32(kEdsPropID_Tv) << int(CAMEVENT_TV_CHANGED);
        QTest::newRow("Av values") << desc << quint32(kEdsPropID_Av) << int(CAMEVENT_AVLIST_CHANGED);
        QTest::newRow("Tv values") << desc << quint32(kEdsPropID_Tv) << int(CAMEVENT_TVLIST_CHANGED);
        QTest::newRow("WB values") << desc << quint32(kEdsPropID_WhiteBalance) << int(CAMEVENT_WBLIST_CHANGED);
        QTest::newRow("ISO values") << desc << quint32(kEdsPropID_ISOSpeed) << int(CAMEVENT_ISOLIST_CHANGED);
        // The mode is watched through two notices, a change of AEModeSelect and new values for
        // AEMode. Both lead to a read of the current mode, not of a list.
        QTest::newRow("AE select") << changed << quint32(kEdsPropID_AEModeSelect) << int(CAMEVENT_AEMODE_CHANGED);
        QTest::newRow("AE mode values") << desc << quint32(kEdsPropID_AEMode) << int(CAMEVENT_AEMODE_CHANGED);
        QTest::newRow("AF mode") << desc << quint32(kEdsPropID_AFMode) << int(CAMEVENT_AFMODE_CHANGED);
        // Exposure compensation is not followed from the camera's side: neither its value nor its
        // list is read until a request asks for it.
        QTest::newRow("expo comp changed") << changed << quint32(kEdsPropID_ExposureCompensation) << 0;
        QTest::newRow("expo comp values") << desc << quint32(kEdsPropID_ExposureCompensation) << 0;
        QTest::newRow("coordinate system") << changed << quint32(kEdsPropID_Evf_CoordinateSystem) << 0;
        QTest::newRow("drive mode values") << desc << quint32(kEdsPropID_DriveMode) << 0;
        // An event that is neither of the two kinds above is ignored, even for a property the
        // worker otherwise follows.
        QTest::newRow("other event") << quint32(0x103) << quint32(kEdsPropID_Av) << 0;
    }
    void propertyEvents()
    {
        QFETCH(quint32, event);
        QFETCH(quint32, property);
        QFETCH(int, answer);
        EdsSim::fireProperty(event, property);
        // The callbacks have to be through before run() drains the queue, because they are what
        // queues the reads; the other way round the queue could be empty too early.
        QTRY_COMPARE(EdsSim::pendingCallbacks(), 0);
        run();
        // Names every event a wrong reaction could produce here, so an extra read fails the row,
        // while unrelated events of the live session are passed over.
        const QList<int> codes = s->window.codesOf({CAMEVENT_ISO_CHANGED, CAMEVENT_AV_CHANGED, CAMEVENT_WB_CHANGED,
                                                    CAMEVENT_TV_CHANGED, CAMEVENT_AVLIST_CHANGED, CAMEVENT_TVLIST_CHANGED,
                                                    CAMEVENT_WBLIST_CHANGED, CAMEVENT_ISOLIST_CHANGED,
                                                    CAMEVENT_AEMODE_CHANGED, CAMEVENT_AFMODE_CHANGED,
                                                    CAMEVENT_EXPOCOMP_CHANGED, CAMEVENT_EXPOCOM_LIST_CHANGED});
        QCOMPARE(codes, answer ? QList<int>{answer} : QList<int>());
    }

    void stateEvents_data()
    {
        QTest::addColumn<quint32>("event");
        QTest::addColumn<quint32>("param");
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("payload");
        const quint32 captureError = kEdsStateEvent_CaptureError;
        const int error = CAMEVENT_CAPTURE_ERROR;
        QTest::newRow("will shut down") << quint32(kEdsStateEvent_WillSoonShutDown) << 7u
                                        << int(CAMEVENT_WILLSHUTDOWNSOON) << QVariant(7);
        // Code 0 stands for no event at all; the payload is then not looked at.
        QTest::newRow("timer updated") << quint32(kEdsStateEvent_ShutDownTimerUpdate) << 0u << 0 << QVariant();
        // Shares its event code with the capture errors below and differs only in the text.
        QTest::newRow("internal error") << quint32(kEdsStateEvent_InternalError) << 0u << error
                                        << QVariant(QStringLiteral("Internal error"));
        const char *texts[] = {"Unknown capture error", "Shooting failure", "The lens was closed",
                               "General error from the shooting mode, such as errors from the bulb or mirror-up mechanism",
                               "Sensor cleaning", "Error because the camera was set for silent operation",
                               "Prohibited settings using CFn-2, and no card inserted",
                               "Card error (including CARD-FULL/No.-FULL)", "Write-protected", "Unknown capture error"};
        // The error number is the index into texts. 1 to 8 have texts of their own, while 0 and 9,
        // just outside that range, both give the unknown error.
        for (quint32 kind = 0; kind <= 9; ++kind) {
            QTest::addRow("capture error %u", kind)
                << captureError << kind << error << QVariant(QString::fromLatin1(texts[kind]));
        }
    }
    void stateEvents()
    {
        QFETCH(quint32, event);
        QFETCH(quint32, param);
        QFETCH(int, code);
        QFETCH(QVariant, payload);
        EdsSim::fireState(event, param);
        QTRY_COMPARE(EdsSim::pendingCallbacks(), 0);
        run();
        // Shutdown and save errors are in the filter although no row expects them, so a state
        // event taken for one of these fails.
        const QList<int> codes = s->window.codesOf({CAMEVENT_WILLSHUTDOWNSOON, CAMEVENT_CAPTURE_ERROR, CAMEVENT_SHUTDOWN,
                                                    CAMEVENT_FRAME_SAVE_ERROR});
        QCOMPARE(codes, code ? QList<int>{code} : QList<int>());
        if (code)
            QCOMPARE(s->window.last(code), payload);
    }

    void otherObjectEventsReleaseTheirObject()
    {
        // Compared with the count before the events, so items the simulator already holds do not
        // matter.
        const int items = EdsSim::liveDirectoryItems();
        EdsSim::fireObject(kEdsObjectEvent_DirItemCreated);
        EdsSim::fireObject(kEdsObjectEvent_DirItemCancelTransferDT);
        QTRY_COMPARE(EdsSim::pendingCallbacks(), 0);
        run();
        // Polled, since the release is the worker's doing and no event tells the test about it.
        QTRY_COMPARE(EdsSim::liveDirectoryItems(), items);
        // The objects are to be let go without cancelling a transfer, even for the event that
        // speaks of a cancelled one.
        QCOMPARE(EdsSim::picturesCancelled(), 0);
    }
};

// Creates a QCoreApplication without a GUI, which is enough for posted events and timed waits. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCameraCommands)
#include "tst_cameracommands.moc"
