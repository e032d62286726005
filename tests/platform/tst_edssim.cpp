// The simulated camera SDK: what the worker thread relies on of it.

#include "platform/edssim.h"
#include "platform/winshim.h"

#include <QTest>
#include <QThread>

namespace {

int propertyEvents = 0;
EdsError countProperty(EdsPropertyEvent, EdsPropertyID, EdsUInt32, void *)
{
    ++propertyEvents;
    return EDS_ERR_OK;
}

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
    void init() { EdsSim::reset(); }

    void referencesAreCountedAndIndexChecked()
    {
        QCOMPARE(EdsInitializeSDK(), EDS_ERR_OK);
        EdsCameraListRef list = nullptr;
        QCOMPARE(EdsGetCameraList(&list), EDS_ERR_OK);
        EdsCameraRef camera = reinterpret_cast<EdsCameraRef>(1);
        QCOMPARE(EdsGetChildAtIndex(list, 1, &camera), EDS_ERR_INVALID_INDEX);
        QVERIFY(!camera);
        QCOMPARE(EdsGetChildAtIndex(list, -1, &camera), EDS_ERR_INVALID_INDEX);
        QCOMPARE(EdsGetChildAtIndex(list, 0, &camera), EDS_ERR_OK);
        EdsStreamRef stream = nullptr;
        EdsEvfImageRef evf = nullptr;
        EdsCreateMemoryStream(0, &stream);
        EdsCreateEvfImageRef(stream, &evf);
        QCOMPARE(EdsSim::liveRefs(), 4);
        EdsRelease(stream); // the EVF image still holds the stream
        QCOMPARE(EdsSim::liveRefs(), 4);
        EdsRelease(evf);
        EdsRelease(camera);
        EdsRelease(list);
        QCOMPARE(EdsSim::liveRefs(), 0);
        EdsTerminateSDK();
    }

    void failuresHitTheChosenCall()
    {
        OpenCamera c;
        EdsSim::injectFailure(QStringLiteral("EdsGetPropertyData"), EDS_ERR_DEVICE_BUSY, kEdsPropID_Av, 2);
        qint32 value = 0;
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Tv, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_DEVICE_BUSY);
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value), EDS_ERR_OK);
        QCOMPARE(value, 0x30);
    }

    void deviceTextsStopAtTheBuffer()
    {
        EdsSimCamera camera = EdsSim::defaultCamera(QString(300, QLatin1Char('N')));
        EdsSim::setCameras({camera});
        OpenCamera c;
        char buffer[260];
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        QCOMPARE(EdsGetPropertyData(c.camera, kEdsPropID_ProductName, 0, 256, buffer), EDS_ERR_OK);
        QCOMPARE(buffer[255], 'N');
        QCOMPARE(buffer[256], 'x'); // nothing written past the size given
    }

    void outputDeviceEventComesInsideTheSetOthersThroughThePump()
    {
        OpenCamera c;
        propertyEvents = 0;
        QCOMPARE(EdsSetPropertyEventHandler(c.camera, kEdsPropertyEvent_All, countProperty, nullptr), EDS_ERR_OK);
        const qint32 host = kEdsEvfOutputDevice_PC;
        EdsSetPropertyData(c.camera, kEdsPropID_Evf_OutputDevice, 0, 4, &host);
        QCOMPARE(propertyEvents, 1);
        EdsSim::fireProperty(kEdsPropertyEvent_PropertyChanged, kEdsPropID_Av);
        QCOMPARE(propertyEvents, 1);
        QVERIFY(pumpMessages(0));
        QCOMPARE(propertyEvents, 2);
        QVERIFY(!pumpMessages(10)); // bounded: nothing pending, returns
    }

    void callsFromASecondThreadAreCounted()
    {
        OpenCamera c;
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
        std::unique_ptr<QThread> other(QThread::create([&] {
            qint32 value = 0;
            EdsGetPropertyData(c.camera, kEdsPropID_Av, 0, 4, &value);
        }));
        other->start();
        other->wait();
        QCOMPARE(EdsSim::foreignThreadCalls(), 1);
    }

    void errorNames_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("ok") << quint32(0) << "EDS_ERR_OK";
        QTest::newRow("internal") << quint32(2) << "EDS_ERR_INTERNAL_ERROR";
        QTest::newRow("not ready") << quint32(0xA102) << "EDS_ERR_OBJECT_NOTREADY";
        QTest::newRow("busy") << quint32(EDS_ERR_DEVICE_BUSY) << "EDS_ERR_DEVICE_BUSY";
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
        QCOMPARE(quint32(tickCountMs() - before), quint32(0x20));
        setTickCountSource({});
        const quint32 real = tickCountMs();
        QVERIFY(real < 0x10000000);
    }
};

QTEST_GUILESS_MAIN(TestEdsSim)
#include "tst_edssim.moc"
