// The real root settles at every window size an animator uses, whatever the number of frames:
// projects of 1 to 40 frames opened at each size, the window widened and narrowed with a project
// open. A layout that feeds itself keeps the GUI thread busy for good, which the watchdog ends
// with the size and frame count; a binding loop the engine sees fails the test.

#include "frames/framesmodel.h"
#include "guiwatchdog.h"
#include "platform/edssim.h"
#include "qmlwarnings.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const QList<QSize> sizes = {QSize(1024, 738), QSize(1280, 800), QSize(1366, 768),
                            QSize(1600, 1000), QSize(1920, 1080), QSize(2560, 1440)};
constexpr int mostFrames = 40;

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

class TstRootSettle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void openingProjectsAtEverySize();
    void resizingWithAProjectOpen();
    void capturingPastTheOverflow();

private:
    QQuickItem *item(const char *name) const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    QString projectOf(int frames) const { return m_dir.filePath(QStringLiteral("p%1.orvx").arg(frames)); }
    bool resizeTo(QSize size);
    bool open(int frames);
    // The strip and the lines under it keep still, and the overview line shows exactly when the
    // cards do not fit the strip.
    void checkSettled(const QString &where);

    QTemporaryDir m_dir;
    RootWindow m_window;
};

void TstRootSettle::initTestCase()
{
    Startup::registerQmlTypes();
    // The program's debug lines of 280 project loads would use up the warnings the log takes.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    for (int frames = 1; frames <= mostFrames; ++frames)
        QVERIFY(!writeTestProject(m_dir.path(), QStringLiteral("p%1").arg(frames), frames, [](int n, bool reference) {
            return reference ? QImage() : plainPicture(QSize(64, 48), QColor::fromHsv(n * 37 % 360, 150, 200));
        }).isEmpty());
    // As start-up builds it: the window at its own size, no project yet.
    QVERIFY(m_window.start(QStringLiteral("en_US"), {QStringLiteral("kelvora")}, QSize()));
    QCOMPARE(m_window->size(), sizes.first());
}

void TstRootSettle::init()
{
    failOnQmlWarnings();
}

void TstRootSettle::cleanupTestCase()
{
    m_window.stop();
}

bool TstRootSettle::resizeTo(QSize size)
{
    m_window->resize(size);
    [&] { QTRY_COMPARE(m_window->rootObject()->size(), QSizeF(size)); }();
    return !QTest::currentTestFailed();
}

// Opened as the recent projects' list opens one, through the root.
bool TstRootSettle::open(int frames)
{
    [&] {
        QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "openProject", Q_ARG(QVariant, projectOf(frames))));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->projName() == QStringLiteral("p%1").arg(frames) && m_window->projectLoaded()
                                         && m_window->framesModel()->framesCount() == frames
                                         && m_window->currentThreadOperation() == Ek::oNoOperation,
                                 20000);
    }();
    return !QTest::currentTestFailed();
}

void TstRootSettle::checkSettled(const QString &where)
{
    QQuickItem *list = item("timelineList");
    QQuickItem *overview = item("overviewLine");
    QVERIFY(list && overview);
    const auto linesShown = [&] {
        const QList<QQuickItem *> lines = itemsUnder(overview);
        return std::any_of(lines.begin(), lines.end(), [](QQuickItem *i) { return i->isVisible(); });
    };
    const auto layout = [&] {
        return QStringLiteral("strip %1x%2, cards %3 wide, overview %4")
                .arg(list->width())
                .arg(list->height())
                .arg(list->property("contentWidth").toReal())
                .arg(linesShown() ? "shown" : "hidden");
    };
    QString before = layout();
    for (int turn = 0; turn < 3; ++turn) {
        QTest::qWait(1);
        const QString now = layout();
        QVERIFY2(now == before, qPrintable(where + ": " + before + " became " + now));
        before = now;
    }
    QVERIFY2(linesShown() == (list->property("contentWidth").toReal() > list->width()), qPrintable(where + ": " + before));
}

void TstRootSettle::openingProjectsAtEverySize()
{
    GuiWatchdog dog;
    for (QSize size : sizes) {
        dog.setStep(sizeText(size));
        QVERIFY(resizeTo(size));
        for (int frames = 1; frames <= mostFrames; ++frames) {
            const QString where = QStringLiteral("%1, %2 frames").arg(sizeText(size)).arg(frames);
            dog.setStep(where);
            QVERIFY(open(frames));
            checkSettled(where);
        }
    }
}

// Each frame count goes through every size, widened and narrowed in turn, on the capture tab
// and on the timing tab, whose strip leaves the range panel a row.
void TstRootSettle::resizingWithAProjectOpen()
{
    const QList<QSize> order = {sizes.at(0), sizes.at(3), sizes.at(1), sizes.at(4), sizes.at(2), sizes.at(5), sizes.at(0)};
    GuiWatchdog dog;
    for (const char *tab : {"captureUIisOn", "timingUIisOn"}) {
        m_window->webcamGlobal()->setMainTabsState(QString::fromLatin1(tab));
        QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), QString::fromLatin1(tab));
        for (int frames = 1; frames <= mostFrames; ++frames) {
            dog.setStep(QStringLiteral("%1, %2 frames").arg(tab).arg(frames));
            QVERIFY(open(frames));
            for (QSize size : order) {
                const QString where = QStringLiteral("%1, %2 frames resized to %3").arg(tab).arg(frames).arg(sizeText(size));
                dog.setStep(where);
                QVERIFY(resizeTo(size));
                checkSettled(where);
            }
        }
    }
    m_window->webcamGlobal()->setMainTabsState(QStringLiteral("captureUIisOn"));
}

// Frames captured one by one from the simulated camera with Return, at a size where the cards
// come to overflow the strip on the way.
void TstRootSettle::capturingPastTheOverflow()
{
    // Shots of a small sensor, so that each is saved quickly.
    EdsSim::setCoordinateSystem(QSize(640, 424));
    const QString empty = writeTestProject(m_dir.path(), QStringLiteral("empty"), 0, [](int, bool) { return QImage(); });
    QVERIFY(!empty.isEmpty());
    GuiWatchdog dog;
    dog.setStep(QStringLiteral("1600x1000, camera connected"));
    QVERIFY(resizeTo(sizes.at(3)));
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "openProject", Q_ARG(QVariant, empty)));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projPath() == empty && m_window->projectLoaded(), 20000);
    WebcamGlobal *g = m_window->webcamGlobal();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
    FramesModel *model = m_window->framesModel();
    for (int frames = 1; frames <= 24; ++frames) {
        const QString where = QStringLiteral("1600x1000, capture of frame %1").arg(frames);
        dog.setStep(where);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(model->framesCount() == frames && g->capturingInprogress() == -1 && !g->savingFrame(),
                                  qPrintable(where), 20000);
        checkSettled(where);
    }
    g->capturingDeviceDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 20000);
}

QTEST_MAIN(TstRootSettle)
#include "tst_rootsettle.moc"
