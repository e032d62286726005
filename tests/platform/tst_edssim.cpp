// The simulated camera SDK: what the worker thread relies on of it.

#include "platform/edssim.h"
#include "platform/winshim.h"

#include <QImage>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// init() does not reset this counter, so a test that compares it sets it to 0 first. The other
// three records (offered, keptItems, stateEvents) are reset there.
int propertyEvents = 0;
EdsError countProperty(EdsPropertyEvent, EdsPropertyID, EdsUInt32, void *)
{
    ++propertyEvents;
    return EDS_ERR_OK;
}

// Transfer requests as they arrive: the item's file name, format and bytes.
struct Offered {
    QString name;
    EdsUInt32 format = 0;
    QByteArray bytes;
};
QList<Offered> offered;
int stateEvents = 0;

// Runs the whole transfer inside the callback: size and name from the item, a memory stream to
// receive it, the download, the completion, then a copy for the test. Events other than a transfer
// request leave no record.
EdsError takeObject(EdsObjectEvent event, EdsBaseRef item, void *)
{
    if (event == kEdsObjectEvent_DirItemRequestTransfer) {
        EdsDirectoryItemInfo info{};
        EdsGetDirectoryItemInfo(item, &info);
        EdsStreamRef stream = nullptr;
        EdsCreateMemoryStream(0, &stream);
        EdsDownload(item, info.size, stream);
        EdsDownloadComplete(item);
        void *data = nullptr;
        EdsUInt64 length = 0;
        EdsGetPointer(stream, &data);
        EdsGetLength(stream, &length);
        // QByteArray's constructor copies the bytes. That is needed because the pointer belongs to
        // the stream, which is released right after.
        offered.append({QString::fromLatin1(info.szFileName), info.format,
                        QByteArray(static_cast<const char *>(data), qsizetype(length))});
        EdsRelease(stream);
    }
    // The handler owns the reference it is given, so the item is released for other events too,
    // not just after a download.
    EdsRelease(item);
    return EDS_ERR_OK;
}

// Items of transfer requests, kept with their reference for the test.
QList<EdsDirectoryItemRef> keptItems;
// Passes the ownership of the item on to the test, which has to release what it finds in
// keptItems. Clearing the list in init() releases nothing.
EdsError keepObject(EdsObjectEvent event, EdsBaseRef item, void *)
{
    if (event == kEdsObjectEvent_DirItemRequestTransfer)
        keptItems.append(item);
    else
        EdsRelease(item);
    return EDS_ERR_OK;
}

EdsError countState(EdsStateEvent, EdsUInt32, void *)
{
    ++stateEvents;
    return EDS_ERR_OK;
}

// Holds an SDK session with the first camera for the length of a scope. The results of the calls
// are not checked here, so a failed set-up shows in the test's own comparisons. The camera is
// looked up in the constructor, so a test that replaces the cameras does so before it creates this
// object.
struct OpenCamera {
    EdsCameraListRef list = nullptr;
    EdsCameraRef camera = nullptr;
    OpenCamera()
    {
        EdsInitializeSDK();
        EdsGetCameraList(&list);
        EdsGetChildAtIndex(list, 0, &camera);
        EdsOpenSession(camera);
    }
    ~OpenCamera()
    {
        // Undoes the constructor in reverse. The SDK ends last, because its end makes the
        // references invalid, as terminateInvalidatesReferences shows.
        EdsCloseSession(camera);
        EdsRelease(camera);
        EdsRelease(list);
        EdsTerminateSDK();
    }
};

} // namespace

class TestEdsSim : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so the rows do
    // not see one another's shots or settings.
    void init()
    {
        EdsSim::reset();
        offered.clear();
        keptItems.clear();
        stateEvents = 0;
    }

    void referencesAreCountedAndIndexChecked()
    {
        QCOMPARE(EdsInitializeSDK(), EDS_ERR_OK);
        EdsCameraListRef list = nullptr;
        QCOMPARE(EdsGetCameraList(&list), EDS_ERR_OK);
        // A start value that is not null shows that the failed lookup clears the pointer instead
        // of leaving it as it was.
        EdsCameraRef camera = reinterpret_cast<EdsCameraRef>(1);
        // With the one camera present after reset(), index 1 is just past the end. The index is
        // signed, so -1 is tried as well.
        QCOMPARE(EdsGetChildAtIndex(list, 1, &camera), EDS_ERR_INVALID_INDEX);
        QVERIFY(!camera);
        QCOMPARE(EdsGetChildAtIndex(list, -1, &camera), EDS_ERR_INVALID_INDEX);
        QCOMPARE(EdsGetChildAtIndex(list, 0, &camera), EDS_ERR_OK);
        EdsStreamRef stream = nullptr;
        EdsEvfImageRef evf = nullptr;
        EdsCreateMemoryStream(0, &stream);
        EdsCreateEvfImageRef(stream, &evf);
        // List, camera, stream and EVF image make 4.
        QCOMPARE(EdsSim::liveRefs(), 4);
        EdsRelease(stream); // the EVF image still holds the stream
        QCOMPARE(EdsSim::liveRefs(), 4);
        // This release drops two references, the image and the stream it held. With the camera and
        // the list after it, three releases take the count from 4 to 0.
        EdsRelease(evf);
        EdsRelease(camera);
        EdsRelease(list);
        QCOMPARE(EdsSim::liveRefs(), 0);
        EdsTerminateSDK();
    }

    void failuresHitTheChosenCall()
    {
        OpenCamera c;
        // The last two arguments narrow the failure to Av and to the second matching call. The Tv
        // read below does not count towards it, the first Av read passes, the second is busy, and
        // the third passes again because the failure is used up.
        EdsSim::injectFailure(QStringLiteral("EdsGetPropertyData"), EDS_ERR_DEVICE_BUSY, kEdsPropID_Av, 2);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_DEVICE_BUSY);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK);
        // The Av code after reset(), which the exposureStops rows list as f/5.6.
        QCOMPARE(value, 0x30);
    }

    void deviceTextsStopAtTheBuffer()
    {
        // 300 characters do not fit into the 256 bytes offered below, so the text has to be cut.
        EdsSimCamera camera = EdsSim::defaultCamera(QString(300, QLatin1Char('N')));
        EdsSim::setCameras({camera});
        OpenCamera c;
        char buffer[260];
        // The buffer is 4 bytes longer than the size passed on. The filler in those bytes shows
        // whether the call writes beyond its limit.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_ProductName, 0, 256, buffer), EDS_ERR_OK);
        // The last byte allowed holds text, not a terminator: a name that fills the buffer comes
        // back without a closing zero, and the reader has to bound it.
        QCOMPARE(buffer[255], 'N');
        QCOMPARE(buffer[256], 'x'); // nothing written past the size given
    }

    void outputDeviceEventComesInsideTheSetOthersThroughThePump()
    {
        OpenCamera c;
        propertyEvents = 0;
        QCOMPARE(EdsSetPropertyEventHandler(c.camera, kEdsPropertyEvent_All, countProperty, nullptr), EDS_ERR_OK);
        const qint32 host = kEdsEvfOutputDevice_PC;
        // The handler runs before this call returns, so the count is already 1 without a pump. A
        // caller must be ready for its handler to run in the middle of the set.
        EdsSetPropertyData(c.camera, kEdsPropID_Evf_OutputDevice, 0, 4, &host);
        QCOMPARE(propertyEvents, 1);
        // A fired event is just queued. The count stays at 1 until this thread pumps, and
        // pumpMessages then returns true because it delivered something.
        EdsSim::fireProperty(kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
        QCOMPARE(propertyEvents, 1);
        QVERIFY(pumpMessages(0));
        QCOMPARE(propertyEvents, 2);
        QVERIFY(!pumpMessages(10)); // bounded: nothing pending, returns
    }

    // The calls of OpenCamera on the test's own thread leave the counter at 0, and the single read
    // on the second thread raises it to 1.
    void callsFromASecondThreadAreCounted()
    {
        OpenCamera c;
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
        std::unique_ptr<QThread> other(QThread::create([&] {
            qint32 value = 0;
            EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value);
        }));
        other->start();
        // The thread uses c by reference and the counter is read next, so it must have finished by
        // here.
        other->wait();
        QCOMPARE(EdsSim::foreignThreadCalls(), 1);
    }

    // The shutter makes the body busy for Tv and its own time; then it offers the shot, taken
    // at the sensor's size, one file per picture kind.
    void shotsComeAfterTheShutterAtSensorSize_data()
    {
        QTest::addColumn<qint32>("quality");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("JPEG") << qint32(0x0010FF0F) << QStringList{"IMG_0001.JPG"};
        QTest::newRow("RAW") << qint32(0x0064FF0F) << QStringList{"IMG_0001.CR2"};
        // One shot makes two transfer requests under the same number, the CR2 first. The test
        // compares by position, so the order of this list matters.
        QTest::newRow("RAW and JPEG") << qint32(0x00640013) << QStringList{"IMG_0001.CR2", "IMG_0001.JPG"};
    }
    void shotsComeAfterTheShutterAtSensorSize()
    {
        QFETCH(qint32, quality);
        QFETCH(QStringList, files);
        EdsSim::setCoordinateSystem(QSize(300, 200));
        EdsSim::setProperty(0, kEdsPropID_ImageQuality, quality);
        EdsSim::setProperty(0, kEdsPropID_Tv, 0x38); // 1 s: the checks below fall inside it
        OpenCamera c;
        QCOMPARE(EdsSetObjectEventHandler(c.camera, kEdsObjectEvent_All, takeObject, nullptr), EDS_ERR_OK);
        QCOMPARE(EdsSendCommand(c.camera, kEdsCameraCommand_PressShutterButton,
                                kEdsCameraCommand_ShutterButton_Completely_NonAF), EDS_ERR_OK);
        // Letting the button go is accepted while the shutter runs, unlike the property read and
        // the second press that follow.
        QCOMPARE(EdsSendCommand(c.camera, kEdsCameraCommand_PressShutterButton, kEdsCameraCommand_ShutterButton_OFF),
                 EDS_ERR_OK);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_DEVICE_BUSY);
        // The refused press must not take a picture: shotsTaken() is still 1 at the end.
        QCOMPARE(EdsSendCommand(c.camera, kEdsCameraCommand_PressShutterButton,
                                kEdsCameraCommand_ShutterButton_Completely_NonAF), EDS_ERR_DEVICE_BUSY);
        QVERIFY(!pumpMessages(0)); // nothing before the shutter has closed
        // The comma expression pumps for up to 10 ms on each try and then yields the number of
        // shots. Transfer requests arrive through the pump, so comparing the size alone would wait
        // in vain. The cast gives both sides of the comparison one type.
        QTRY_COMPARE(qsizetype((pumpMessages(10), offered.size())), files.size());
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(EdsSim::shotsTaken(), 1);
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(offered[i].name, files[i]);
            const bool raw = files[i].endsWith(QLatin1String(".CR2"));
            // A raw file has at least one of the two bits in mask 6 set in its format, and a JPEG
            // has neither.
            QCOMPARE((offered[i].format & 6) != 0, raw);
            // Just the JPEG is decoded to check its size. For a CR2 the name and the format are
            // compared.
            if (!raw)
                QCOMPARE(QImage::fromData(offered[i].bytes, "JPEG").size(), QSize(300, 200));
        }
    }

    // A picture taken on the body itself has the shutter and the transfer of any other shot.
    void pictureTakenOnTheBody_data()
    {
        QTest::addColumn<int>("transfer");
        QTest::newRow("after the shutter") << int(EdsSim::Transfer::AfterShutter);
        QTest::newRow("held") << int(EdsSim::Transfer::Held);
        QTest::newRow("lost") << int(EdsSim::Transfer::Never);
    }
    void pictureTakenOnTheBody()
    {
        QFETCH(int, transfer);
        EdsSim::setCoordinateSystem(QSize(300, 200));
        EdsSim::setProperty(0, kEdsPropID_Tv, 0x38); // 1 s: the checks below fall inside it
        EdsSim::setTransfer(EdsSim::Transfer(transfer));
        OpenCamera c;
        QCOMPARE(EdsSetObjectEventHandler(c.camera, kEdsObjectEvent_All, takeObject, nullptr), EDS_ERR_OK);
        // Stands for a press on the body. No command is sent by the host, yet the body turns busy
        // for the 1 s of Tv.
        EdsSim::fireObject(kEdsObjectEvent_DirItemRequestTransfer);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_DEVICE_BUSY);
        QVERIFY(!pumpMessages(0));
        // Waits for the end of the exposure first, so that the 500 ms of silence checked below do
        // not fall into the second in which no shot could come anyway.
        QTRY_COMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_OK);
        if (transfer == int(EdsSim::Transfer::AfterShutter)) {
            QTRY_COMPARE(qsizetype((pumpMessages(10), offered.size())), 1);
        } else {
            // The wait ends early if the pump delivers anything at all or a shot arrives, so the
            // negation demands 500 quiet milliseconds.
            QVERIFY(!QTest::qWaitFor([] { return pumpMessages(10) || !offered.isEmpty(); }, 500));
            // Called for the held and the lost shot alike. The held one must now arrive, and the
            // lost one must stay away for another 300 ms.
            EdsSim::releaseHeldTransfers();
            if (transfer == int(EdsSim::Transfer::Held))
                QTRY_COMPARE(qsizetype((pumpMessages(10), offered.size())), 1);
            else
                QVERIFY(!QTest::qWaitFor([] { return pumpMessages(10) || !offered.isEmpty(); }, 300));
        }
        // The lost row ends with an empty list, where index 0 would be out of range.
        if (!offered.isEmpty())
            QCOMPARE(offered[0].name, QStringLiteral("IMG_0001.JPG"));
        QCOMPARE(EdsSim::shotsTaken(), 0); // the host took none
    }

    // While the shutter runs, the calls on a picture and on what was downloaded of it wait.
    void busyBodyAnswersBusy()
    {
        EdsSim::setCoordinateSystem(QSize(300, 200));
        EdsSim::setProperty(0, kEdsPropID_ImageQuality, 0x0064FF0F); // RAW
        OpenCamera c;
        QCOMPARE(EdsSetObjectEventHandler(c.camera, kEdsObjectEvent_All, keepObject, nullptr), EDS_ERR_OK);
        EdsSim::fireObject(kEdsObjectEvent_DirItemRequestTransfer);
        // keepObject keeps the reference beyond the callback, so the item can still be questioned
        // during the next exposure.
        QTRY_COMPARE(qsizetype((pumpMessages(10), keptItems.size())), 1);
        EdsDirectoryItemRef item = keptItems.first();
        EdsDirectoryItemInfo info{};
        EdsStreamRef stream = nullptr;
        EdsStreamRef out = nullptr;
        EdsImageRef image = nullptr;
        QCOMPARE(EdsGetDirectoryItemInfo(item, &info), EDS_ERR_OK);
        EdsCreateMemoryStream(0, &stream);
        EdsCreateMemoryStream(0, &out);
        // The image is made from what the stream holds, so the download has to come before
        // EdsCreateImageRef.
        QCOMPARE(EdsDownload(item, info.size, stream), EDS_ERR_OK);
        QCOMPARE(EdsCreateImageRef(stream, &image), EDS_ERR_OK);

        // Makes the six calls once and joins their error names, so one comparison covers them all
        // and a failure shows which call differed. The repeated download goes into a stream of its
        // own and leaves the one under `image` untouched. `info` is still filled from the first
        // query, so its size is valid even while the body is busy.
        const auto answers = [&] {
            EdsStreamRef again = nullptr;
            EdsImageRef second = nullptr;
            EdsCreateMemoryStream(0, &again);
            QStringList seen;
            seen << QString::fromLatin1(edsErrorName(EdsGetDirectoryItemInfo(item, &info)))
                 << QString::fromLatin1(edsErrorName(EdsDownload(item, info.size, again)))
                 << QString::fromLatin1(edsErrorName(EdsDownloadComplete(item)))
                 << QString::fromLatin1(edsErrorName(EdsDownloadCancel(item)))
                 << QString::fromLatin1(edsErrorName(EdsCreateImageRef(stream, &second)))
                 << QString::fromLatin1(edsErrorName(EdsSaveImage(image, kEdsTargetImageType_Jpeg, {10, nullptr, 0}, out)));
            // A busy answer creates no image, and `second` is then still null.
            if (second)
                EdsRelease(second);
            EdsRelease(again);
            return seen.join(QLatin1Char(' '));
        };
        EdsSim::setProperty(0, kEdsPropID_Tv, 0x38); // 1 s
        EdsSim::fireObject(kEdsObjectEvent_DirItemRequestTransfer); // the next shot, on the body
        const QString busy = QStringLiteral("EDS_ERR_DEVICE_BUSY");
        QCOMPARE(answers(), QStringList(6, busy).join(QLatin1Char(' ')));
        // The shutter may close between two of the six calls and give a mixed answer. The wait
        // therefore goes on until none of them is busy, and the fresh round below must be OK
        // throughout.
        QVERIFY(QTest::qWaitFor([&] { return !answers().contains(busy); }, 5000));
        QCOMPARE(answers(), QStringList(6, QStringLiteral("EDS_ERR_OK")).join(QLatin1Char(' ')));
        for (EdsBaseRef ref : {image, out, stream})
            EdsRelease(ref);
        // The request of the second shot was held back by the exposure and comes through the pump.
        // Both kept items are released afterwards.
        QTRY_COMPARE(qsizetype((pumpMessages(10), keptItems.size())), 2);
        for (EdsDirectoryItemRef kept : std::as_const(keptItems))
            EdsRelease(kept);
    }

    // Live view as a body gives it: not ready right after the output turned to the host, then a
    // frame at the body's rate, and nothing in a not-ready spell.
    void liveViewFollowsTheBody()
    {
        // Starts from instant timing, so that just the live view fields set below cause delays.
        EdsSimTiming timing = EdsSimTiming::instant();
        timing.liveViewStartNotReady = 2;
        timing.liveViewFrameMs = 400;
        timing.liveViewSpellEveryMs = 2000;
        timing.liveViewSpellMs = 1000; // from 1 s to 2 s after the start
        EdsSim::setTiming(timing);
        OpenCamera c;
        EdsStreamRef stream = nullptr;
        EdsEvfImageRef evf = nullptr;
        EdsCreateMemoryStream(0, &stream);
        EdsCreateEvfImageRef(stream, &evf);
        const auto download = [&] { return EdsDownloadEvfImage(c.camera, evf); };
        // Each frame is taken by the download that gets it: waited for without a second look.
        const auto frameWithin = [&](int ms) { return QTest::qWaitFor([&] { return download() == EDS_ERR_OK; }, ms); };
        QCOMPARE(download(), EDS_ERR_OBJECT_NOTREADY); // the output is not on the host
        const qint32 host = kEdsEvfOutputDevice_PC;
        EdsSetPropertyData(c.camera, kEdsPropID_Evf_OutputDevice, 0, 4, &host);
        // Two refusals and then a frame match liveViewStartNotReady = 2. The download tried before
        // the output was switched does not count as one of the two.
        QCOMPARE(download(), EDS_ERR_OBJECT_NOTREADY); // starting
        QCOMPARE(download(), EDS_ERR_OBJECT_NOTREADY);
        QCOMPARE(download(), EDS_ERR_OK);
        // Follows the first frame at once, well inside the 400 ms that a frame takes.
        QCOMPARE(download(), EDS_ERR_OBJECT_NOTREADY); // the next frame is not made yet
        QVERIFY(frameWithin(1000));
        // The second frame comes about 0.4 s after the start. Another 1.1 s leads to about 1.5 s,
        // the middle of the spell from 1 s to 2 s, which leaves some 0.5 s to either side for a
        // slow machine.
        QTest::qWait(1100);
        QCOMPARE(download(), EDS_ERR_OBJECT_NOTREADY); // the spell
        // About 0.5 s of the spell is left, so a limit of 2 s leaves room for the next frame.
        QVERIFY(frameWithin(2000));
        EdsRelease(evf);
        EdsRelease(stream);
    }

    void exposureStops_data()
    {
        QTest::addColumn<qint32>("iso");
        QTest::addColumn<qint32>("tv");
        QTest::addColumn<qint32>("av");
        QTest::addColumn<double>("factor");
        // The codes move 8 units a stop. ISO 0x48 to 0x60 is 24 units, 3 stops, factor 8; Av 0x30
        // to 0x20 is 16 units, 2 stops wider, factor 4; Tv 0x70 to 0x78 halves the time, factor
        // 0.5.
        QTest::newRow("reference: ISO 100, 1/125, f/5.6") << 0x48 << 0x70 << 0x30 << 1.0;
        QTest::newRow("ISO 800") << 0x60 << 0x70 << 0x30 << 8.0;
        QTest::newRow("1/250") << 0x48 << 0x78 << 0x30 << 0.5;
        QTest::newRow("f/2.8") << 0x48 << 0x70 << 0x20 << 4.0;
        // A step of 3 units means a third of a stop, 2^(1/3) = 1.2599, and not 3/8 of one, which
        // would give 1.2968.
        QTest::newRow("a third stop") << 0x4B << 0x70 << 0x30 << 1.2599;
        // One stop more from the ISO (0x48 to 0x50) and one less from the aperture (0x30 to 0x38)
        // cancel out: 2 * 0.5 = 1.
        QTest::newRow("ISO 200 at f/8: even") << 0x50 << 0x70 << 0x38 << 1.0;
    }
    void exposureStops()
    {
        QFETCH(qint32, iso);
        QFETCH(qint32, tv);
        QFETCH(qint32, av);
        QFETCH(double, factor);
        // The tolerance absorbs the rounding of 1.2599 to four decimals and still tells a third of
        // a stop from 3/8.
        QVERIFY(qAbs(EdsSim::exposureFactor(iso, tv, av) - factor) < 1e-3);
    }

    // A hung call holds its caller, not the simulation: other threads go on until it is let go.
    void blockedCallWaitsForRelease()
    {
        OpenCamera c;
        EdsSim::blockCalls(QStringLiteral("EdsGetPropertyData"), kEdsPropID_Av);
        // Starts with an error, so that a result the thread never wrote cannot pass for success.
        // It is atomic because another thread writes it.
        std::atomic<EdsError> result{EDS_ERR_INTERNAL_ERROR};
        std::unique_ptr<QThread> caller(QThread::create([&] {
            qint32 value = 0;
            result = EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value);
        }));
        caller->start();
        // The worker must be inside the hung call before this thread makes its own. Otherwise the
        // read below could be the one that is caught, and the test would hang itself.
        QTRY_COMPARE(EdsSim::blockedCalls(), 1);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK); // only the next one
        // The worker is still held, although the same call has just gone through on this thread.
        QVERIFY(!caller->wait(50));
        EdsSim::releaseBlockedCalls();
        QVERIFY(caller->wait(5000));
        QCOMPARE(result.load(), EDS_ERR_OK);
        QCOMPARE(EdsSim::blockedCalls(), 0);
    }

    // A body that goes away answers nothing on its old references, also after it is back.
    void unpluggedBodyIsGone()
    {
        OpenCamera c;
        QCOMPARE(EdsSetCameraStateEventHandler(c.camera, kEdsStateEvent_All, countState, nullptr), EDS_ERR_OK);
        // The loss is reported through the pump as a single state event, while the calls on the
        // old reference fail from now on.
        EdsSim::unplug();
        QVERIFY(pumpMessages(0));
        QCOMPARE(stateEvents, 1);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_COMM_DISCONNECTED);
        QCOMPARE(EdsSendCommand(c.camera, kEdsCameraCommand_TakePicture, 0), EDS_ERR_COMM_DISCONNECTED);
        // A start value other than the expected 0 shows that the call really writes the count. The
        // list reference outlives the camera: it reports 0 now and hands out the body again after
        // plugIn().
        EdsUInt32 count = 9;
        QCOMPARE(EdsGetChildCount(c.list, &count), EDS_ERR_OK);
        QCOMPARE(count, 0u);
        EdsSim::plugIn();
        // Plugging in does not revive the old reference. The way back is a new reference from the
        // list and a new session on it.
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_COMM_DISCONNECTED);
        EdsCameraRef again = nullptr;
        QCOMPARE(EdsGetChildAtIndex(c.list, 0, &again), EDS_ERR_OK);
        QCOMPARE(EdsOpenSession(again), EDS_ERR_OK);
        QCOMPARE(EdsGetPropertyData(again, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK);
        EdsRelease(again);
    }

    // The end of the SDK ends every reference, whoever still holds it.
    void terminateInvalidatesReferences()
    {
        EdsInitializeSDK();
        EdsCameraListRef list = nullptr;
        EdsCameraRef camera = nullptr;
        EdsGetCameraList(&list);
        EdsGetChildAtIndex(list, 0, &camera);
        EdsOpenSession(camera);
        // With the list released, the camera is the one reference left, and its session is still
        // open when the SDK ends.
        EdsRelease(list);
        QCOMPARE(EdsTerminateSDK(), EDS_ERR_OK);
        // The count outlasts the SDK, so a reference that was never released can still be found
        // after the end.
        QCOMPARE(EdsSim::liveRefs(), 1); // the camera was never released
        QCOMPARE(EdsInitializeSDK(), EDS_ERR_OK);
        qint32 value = 0;
        // Starting the SDK again does not make the old pointer valid, although the same camera is
        // present.
        QCOMPARE(EdsGetPropertyData(camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_INVALID_HANDLE);
        QCOMPARE(EdsCloseSession(camera), EDS_ERR_INVALID_HANDLE);
        // EdsRelease returns a reference count, not an EdsError, and its largest value reports a
        // bad reference.
        QCOMPARE(EdsRelease(camera), 0xFFFFFFFFu);
        EdsTerminateSDK();
    }

    // The body's callbacks reach only the pump of the thread that registered its handlers.
    void callbacksGoToTheRegisteringThread()
    {
        OpenCamera c;
        propertyEvents = 0;
        std::unique_ptr<QThread> other(QThread::create([] {
            EdsSim::pump(0);
        }));
        EdsSetPropertyEventHandler(c.camera, kEdsPropertyEvent_All, countProperty, nullptr);
        EdsSim::fireProperty(kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
        // Starts after the event is queued. An earlier pump would find nothing, and the test would
        // prove nothing.
        other->start();
        QVERIFY(other->wait(5000));
        // The foreign pump has left the event in place, and this thread's pump then delivers it.
        QCOMPARE(EdsSim::pendingCallbacks(), 1);
        QVERIFY(pumpMessages(0));
        QCOMPARE(propertyEvents, 1);
    }

    void errorNames_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("ok") << quint32(0) << "EDS_ERR_OK";
        QTest::newRow("internal") << quint32(2) << "EDS_ERR_INTERNAL_ERROR";
        QTest::newRow("not ready") << quint32(0xA102) << "EDS_ERR_OBJECT_NOTREADY";
        QTest::newRow("busy") << quint32(EDS_ERR_DEVICE_BUSY) << "EDS_ERR_DEVICE_BUSY";
        // A code next to a known one: names are matched exactly, and an unlisted code gives empty
        // text.
        QTest::newRow("unknown") << quint32(0xA103) << "";
    }
    void errorNames()
    {
        QFETCH(quint32, code);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(edsErrorName(code)), name);
    }

    void tickCountWrapsAndCanBeReplaced()
    {
        setTickCountSource([] { return quint32(0xFFFFFFF0); });
        const quint32 before = tickCountMs();
        setTickCountSource([] { return quint32(0x10); });
        // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32, the
        // 32 ms that passed. A signed or wider difference would be far off.
        QCOMPARE(quint32(tickCountMs() - before), quint32(0x20));
        // An empty function brings the real clock back. The source is global, so the replacement
        // would otherwise stay in force.
        setTickCountSource({});
        const quint32 real = tickCountMs();
        QVERIFY(real < 0x10000000);
    }
};

QTEST_GUILESS_MAIN(TestEdsSim)
#include "tst_edssim.moc"
