/*
 * Tests the image provider that turns ids into the style's standard icons. useStyle() installs a
 * CountingStyle, which records how often, for which kind and on which thread it was asked; the
 * tests then request pixmaps from a provider and compare size, centre colour and those records.
 * With stubs on, each kind has its own colour, so the pixel at the centre identifies it. The last
 * tests load pictures by path and go through a real QML Image.
 */
#include "shell/systemiconsprovider.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStyleFactory>
#include <QtConcurrent>
#include <QtTest>

namespace {

// Counts standardIcon() calls. With stubs on, the kinds the provider serves come back as
// 16x16 single-colour icons (the trash icon as none), so results show which kind was asked.
class CountingStyle : public QProxyStyle
{
public:
    explicit CountingStyle(bool stubs)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , m_stubs(stubs)
    {
    }

    QIcon standardIcon(StandardPixmap sp, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        // Counted before the stub check, so kinds without a stub and calls with stubs off are
        // recorded too.
        ++calls[sp];
        threads.append(QThread::currentThread());
        if (!m_stubs || !colours.contains(sp))
            return QProxyStyle::standardIcon(sp, option, widget);
        // The trash icon is listed in colours only to get past the check above; its black is not
        // drawn, and the null icon stands for a style that has none.
        if (sp == SP_TrashIcon)
            return QIcon();
        QPixmap pixmap(16, 16);
        pixmap.fill(colours.value(sp));
        return QIcon(pixmap);
    }

    static inline const QHash<int, QColor> colours = {
        {SP_ComputerIcon, Qt::red},   {SP_DesktopIcon, Qt::green},  {SP_TrashIcon, Qt::black},
        {SP_DriveNetIcon, Qt::blue},  {SP_DriveHDIcon, Qt::yellow}, {SP_DirIcon, Qt::cyan},
        {SP_FileIcon, Qt::magenta},
    };
    // Mutable because standardIcon() is const in the base class.
    mutable QHash<int, int> calls;
    mutable QList<QThread *> threads;

private:
    bool m_stubs;
};

QImage noIcon()
{
    // Converted to a fixed format so that it can be compared with a pixmap's image converted the
    // same way.
    return QImage(QStringLiteral(":/images/noicon.png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TstSystemIconsProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void idServesItsKind_data();
    void idServesItsKind();
    void pixmapSize_data();
    void pixmapSize();
    void styleIconSizes();
    void unknownIdGivesNoIcon_data();
    void unknownIdGivesNoIcon();
    void styleAskedOncePerKind();
    void loadingThreadLeavesTheStyleToTheGuiThread();
    void requestImage();
    void fromQml();

private:
    CountingStyle *useStyle(bool stubs);
};

void TstSystemIconsProvider::init()
{
    // Checked before every test function and data row, because comparing with a null picture would
    // prove nothing.
    QVERIFY2(!noIcon().isNull(), "resource :/images/noicon.png missing");
}

CountingStyle *TstSystemIconsProvider::useStyle(bool stubs)
{
    // The returned pointer is good only until the next useStyle() call.
    auto *style = new CountingStyle(stubs);
    QApplication::setStyle(style); // the application owns it and deletes the previous one
    return style;
}

void TstSystemIconsProvider::idServesItsKind_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");

    QTest::newRow("computer") << "computericon" << int(QStyle::SP_ComputerIcon);
    QTest::newRow("desktop") << "desktopicon" << int(QStyle::SP_DesktopIcon);
    QTest::newRow("network drive") << "driveneticon" << int(QStyle::SP_DriveNetIcon);
    QTest::newRow("hard disk") << "drivehdicon" << int(QStyle::SP_DriveHDIcon);
    QTest::newRow("folder") << "diricon" << int(QStyle::SP_DirIcon);
    QTest::newRow("file") << "fileicon" << int(QStyle::SP_FileIcon);
}

void TstSystemIconsProvider::idServesItsKind()
{
    QFETCH(QString, id);
    QFETCH(int, kind);

    CountingStyle *style = useStyle(true);
    SystemIconsProvider provider;
    QSize size;
    const QPixmap pixmap = provider.requestPixmap(id, &size, QSize());
    QCOMPARE(centre(pixmap), CountingStyle::colours.value(kind));
    QCOMPARE(style->calls.value(kind), 1);
    // A single entry means that no other kind was asked for on the way.
    QCOMPARE(style->calls.size(), 1);
}

void TstSystemIconsProvider::pixmapSize_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");

    // A request counts only if both dimensions are positive. One zero drops it entirely: 0 x 16
    // gives the default 48 x 48, not 48 x 16.
    QTest::newRow("unset") << QSize() << QSize(48, 48);
    QTest::newRow("16x16") << QSize(16, 16) << QSize(16, 16);
    QTest::newRow("scaled up") << QSize(64, 64) << QSize(64, 64);
    QTest::newRow("width 0") << QSize(0, 16) << QSize(48, 48);
    QTest::newRow("height 0") << QSize(16, 0) << QSize(48, 48);
    QTest::newRow("negative") << QSize(-1, -1) << QSize(48, 48);
}

void TstSystemIconsProvider::pixmapSize()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);

    useStyle(true); // 16x16 icons, so 48x48 needs scaling up
    SystemIconsProvider provider;
    QSize size;
    const QPixmap pixmap = provider.requestPixmap("diricon", &size, requested);
    QCOMPARE(pixmap.size(), expected);
    QCOMPARE(size, expected);
    QCOMPARE(centre(pixmap), QColor(Qt::cyan));
}

void TstSystemIconsProvider::styleIconSizes()
{
    useStyle(false);
    SystemIconsProvider provider;
    QSize size;
    const QPixmap folder = provider.requestPixmap("diricon", &size, QSize());
    QCOMPARE(size, QSize(48, 48));
    // The fallback picture is 48 x 48 too, so the size alone would not show that the style's
    // folder icon was served.
    QVERIFY(folder.toImage() != noIcon());
    QCOMPARE(provider.requestPixmap("diricon", &size, QSize(16, 16)).size(), QSize(16, 16));
    QCOMPARE(provider.requestPixmap("fileicon", &size, QSize()).size(), QSize(48, 48));
}

void TstSystemIconsProvider::unknownIdGivesNoIcon_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");

    // The fallback keeps its own size whatever was requested. Ids are case-sensitive, and a known
    // id whose style icon is null ends in the same place as an unknown one.
    QTest::newRow("unknown") << "cdromicon" << QSize();
    QTest::newRow("unknown with size") << "cdromicon" << QSize(16, 16);
    QTest::newRow("case differs") << "DirIcon" << QSize(16, 16);
    QTest::newRow("empty id") << "" << QSize(100, 100);
    QTest::newRow("style has none") << "trashicon" << QSize(16, 16);
}

void TstSystemIconsProvider::unknownIdGivesNoIcon()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);

    useStyle(true);
    SystemIconsProvider provider;
    QSize size;
    const QPixmap pixmap = provider.requestPixmap(id, &size, requested);
    const QImage expected = noIcon();
    QCOMPARE(size, expected.size());
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void TstSystemIconsProvider::loadingThreadLeavesTheStyleToTheGuiThread()
{
    CountingStyle *style = useStyle(true);
    SystemIconsProvider provider;
    // Several loaders at once, as an asynchronous Image does from Qt's loading thread.
    QList<QFuture<QColor>> futures;
    for (int i = 0; i < 4; ++i) {
        // The provider is shared by reference; it outlives the tasks because each one is waited
        // for below.
        futures << QtConcurrent::run([&provider] {
            QSize size;
            return centre(provider.requestPixmap(QStringLiteral("diricon"), &size, QSize(16, 16)));
        });
    }
    for (QFuture<QColor> &future : futures) {
        // Waiting this way keeps this thread's event loop running. The style has to be asked on
        // this thread although the requests come from workers, so blocking in result() straight
        // away could leave them waiting for each other.
        QTRY_VERIFY(future.isFinished());
        QCOMPARE(future.result(), QColor(Qt::cyan));
    }
    // Four loads but one style call: simultaneous requests for a kind must share one lookup.
    QCOMPARE(style->calls.value(QStyle::SP_DirIcon), 1);
    QCOMPARE(style->threads, QList<QThread *>{QThread::currentThread()});
}

void TstSystemIconsProvider::styleAskedOncePerKind()
{
    CountingStyle *style = useStyle(true);
    SystemIconsProvider provider;
    QSize size;
    // Both sizes come from one style lookup, so scaling works on the remembered icon.
    provider.requestPixmap("diricon", &size, QSize());
    provider.requestPixmap("diricon", &size, QSize(16, 16));
    // A null answer is remembered as well; otherwise the style would be asked again on every
    // request.
    provider.requestPixmap("trashicon", &size, QSize());
    provider.requestPixmap("trashicon", &size, QSize());
    // The size pointer may be null.
    provider.requestPixmap("fileicon", nullptr, QSize());
    QCOMPARE(style->calls.value(QStyle::SP_DirIcon), 1);
    QCOMPARE(style->calls.value(QStyle::SP_TrashIcon), 1);
    QCOMPARE(style->calls.value(QStyle::SP_FileIcon), 1);

    // What was looked up belongs to one provider, so a second one asks the style afresh and the
    // count rises to 2.
    SystemIconsProvider second;
    second.requestPixmap("diricon", &size, QSize());
    QCOMPARE(style->calls.value(QStyle::SP_DirIcon), 2);
}

void TstSystemIconsProvider::requestImage()
{
    SystemIconsProvider provider;
    QSize size;
    QCOMPARE(provider.requestImage("images/noicon.png", &size, QSize()).size(), QSize(48, 48));
    QCOMPARE(size, QSize(48, 48));
    // The aspect ratio is kept: 48 x 48 fitted into 24 x 12 is scaled by 12 / 48 = 0.25, giving 12
    // x 12. A zero dimension, as in the next request, leaves the picture at its own size.
    QCOMPARE(provider.requestImage("images/noicon.png", &size, QSize(24, 12)).size(),
             QSize(12, 12));
    QCOMPARE(size, QSize(12, 12));
    QCOMPARE(provider.requestImage("images/noicon.png", &size, QSize(0, 24)).size(),
             QSize(48, 48));
    // A missing picture gives a null image here, unlike requestPixmap(), which falls back to the
    // substitute icon.
    QVERIFY(provider.requestImage("images/missing.png", &size, QSize(16, 16)).isNull());
}

void TstSystemIconsProvider::fromQml()
{
    useStyle(false);
    QQmlEngine engine;
    // The engine takes ownership of the provider, so nothing deletes it here.
    engine.addImageProvider("systemicons", new SystemIconsProvider);

    QQmlComponent component(&engine);
    // The aliases make the two inner Image items readable as properties of the root. The URL only
    // gives the inline source a base address.
    component.setData("import QtQuick\n"
                      "Item {\n"
                      "    property alias plain: plain\n"
                      "    property alias small: small\n"
                      "    Image { id: plain; source: 'image://systemicons/diricon' }\n"
                      "    Image { id: small; source: 'image://systemicons/diricon';"
                      " sourceSize: Qt.size(16, 16) }\n"
                      "}\n",
                      QUrl("qrc:/Icons.qml"));
    // Declared after the engine, so the items are destroyed before it.
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *plain = root->property("plain").value<QObject *>();
    auto *small = root->property("small").value<QObject *>();
    QTRY_COMPARE(plain->property("status").toInt(), 1); // Image.Ready
    QTRY_COMPARE(small->property("status").toInt(), 1);
    // An Image takes its implicit size from the loaded picture: the default 48 without a
    // sourceSize, and 16 where one was passed on to the provider.
    QCOMPARE(plain->property("implicitWidth").toReal(), 48.0);
    QCOMPARE(plain->property("implicitHeight").toReal(), 48.0);
    QCOMPARE(small->property("implicitWidth").toReal(), 16.0);
}

QTEST_MAIN(TstSystemIconsProvider)
#include "tst_systemiconsprovider.moc"
