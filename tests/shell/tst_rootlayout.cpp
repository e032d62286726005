// What the user must read stays whole where it is shown, through the real root in English and
// Russian at the sizes animators use: the video tab's length and position bar, the preview
// window after its size changed, the Duplicate panel under clicks on its content, texts that
// outlive what they were about (the camera's connecting message, the tooltip of a button gone),
// and the hints, the play button, the camera options and the ruler at each size.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The first item under `root`, depth first, that is shown and satisfies `match`.
QQuickItem *findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    if (!root || !root->isVisible() || root->opacity() < 0.01)
        return nullptr;
    if (match(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, match))
            return found;
    return nullptr;
}

QList<QQuickItem *> allShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : itemsUnder(root))
        if (match(item) && findShown(root, [item](QQuickItem *i) { return i == item; }))
            found << item;
    return found;
}

// Why `item` is not seen whole: hidden, faded (unless `faded` is allowed, as for a control
// that is off), or reaching out of the window or of an item that clips it. Empty when it is
// seen whole.
QString notSeenWhole(const QQuickItem *item, bool faded = false)
{
    if (!item || !item->isVisible() || item->width() < 1 || item->height() < 1)
        return QStringLiteral("not shown");
    const QRectF rect = sceneRect(item);
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (i->opacity() < (faded ? 0.3 : 0.99))
            return QStringLiteral("at opacity %1").arg(i->opacity());
        if (i->parentItem() && !i->clip())
            continue;
        const QRectF clip = i->parentItem() ? sceneRect(i) : QRectF(QPointF(0, 0), QSizeF(item->window()->size()));
        if (!clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return QStringLiteral("%1 is cut by %2").arg(rectText(rect), rectText(clip));
    }
    return QString();
}

// Pairs of items of `items` that lie over each other.
QString overlaps(const QList<QQuickItem *> &items)
{
    QStringList found;
    for (int a = 0; a < items.size(); ++a)
        for (int b = a + 1; b < items.size(); ++b) {
            const QRectF over = sceneRect(items.at(a)).intersected(sceneRect(items.at(b)));
            if (over.width() > 1 && over.height() > 1)
                found << QStringLiteral("\"%1\" %2 and \"%3\" %4")
                                 .arg(items.at(a)->property("text").toString(), rectText(sceneRect(items.at(a))),
                                      items.at(b)->property("text").toString(), rectText(sceneRect(items.at(b))));
        }
    return found.join(QStringLiteral("; "));
}

// `text` as the program shows it in the context `context`.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

bool isOrange(QRgb p) // activeColor
{
    return qRed(p) > 200 && qGreen(p) > 120 && qGreen(p) < 180 && qBlue(p) < 60;
}

bool isYellow(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
}

} // namespace

class TstRootLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void playerShowsLengthAndBar_data();
    void playerShowsLengthAndBar();
    void previewFollowsItsSize_data();
    void previewFollowsItsSize();
    void duplicatePanelTakesClicksOnItsContent_data();
    void duplicatePanelTakesClicksOnItsContent();
    void connectingMessageGoesWithTheLivePicture_data();
    void connectingMessageGoesWithTheLivePicture();
    void tooltipGoesWithItsButton();
    void everyHintAndControlReadable_data();
    void everyHintAndControlReadable();
    void positionFollowsNewFrames();

private:
    // The program in `locale` with `project` (none when empty), the window at `size`; kept
    // when it already runs so.
    void start(const QString &locale, const QString &project, QSize size);
    void resize(QSize size);
    void click(QQuickItem *item)
    {
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    }
    // A shown button or tab with `text`.
    QQuickItem *button(const QString &text, QQuickItem *under = nullptr) const
    {
        return findShown(under ? under : root(), [&text](QQuickItem *i) {
            return i->property("text").toString() == text && i->metaObject()->indexOfSignal("buttonClick()") >= 0;
        });
    }
    QQuickItem *root() const { return m_window->rootObject(); }
    QQuickItem *child(const char *name) const { return root()->findChild<QQuickItem *>(QString::fromLatin1(name)); }
    void closeLoadDialog();
    void waitIdle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->framesModel()->threading()
                                         && m_window->currentThreadOperation() == Ek::oNoOperation
                                         && !child("dialog")->isVisible(),
                                 20000);
    }

    QTemporaryDir m_dir;
    QString m_film;
    QString m_large;
    QMap<int, QString> m_counted;
    QString m_locale;
    QString m_project = QStringLiteral("-");
    RootWindow m_window;
};

void TstRootLayout::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    m_film = writeTestProject(m_dir.path(), "film", 24, [](int n, bool reference) {
        return reference ? QImage() : filmFrame(n, QSize(640, 480), false, true);
    });
    // Pictures larger than the preview window, with a yellow band along each side.
    m_large = writeTestProject(m_dir.path(), "large", 2, [](int, bool reference) {
        QImage image = plainPicture(QSize(1600, 1200), reference ? QColor(40, 40, 120) : QColor(30, 90, 200));
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 40, 1200), Qt::yellow);
        p.fillRect(QRect(1560, 0, 40, 1200), Qt::yellow);
        return image;
    });
    for (int frames : {41, 65, 80})
        m_counted[frames] = writeTestProject(m_dir.path(), QStringLiteral("count%1").arg(frames), frames, [](int n, bool reference) {
            return reference ? QImage() : plainPicture(QSize(160, 120), QColor::fromHsv(n * 7 % 360, 200, 200));
        });
    QVERIFY(!m_film.isEmpty() && !m_large.isEmpty());
}

void TstRootLayout::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
}

void TstRootLayout::cleanupTestCase()
{
    m_window.stop();
}

void TstRootLayout::start(const QString &locale, const QString &project, QSize size)
{
    if (m_window && m_locale == locale && m_project == project) {
        resize(size);
        return;
    }
    m_locale = locale;
    m_project = project;
    QStringList arguments{QStringLiteral("kelvora")};
    if (!project.isEmpty())
        arguments << project;
    if (!m_window.start(locale, arguments, size))
        return;
    QTRY_COMPARE(root()->size(), QSizeF(size));
    if (!project.isEmpty() && !m_window.waitForProject())
        return;
    // A second after loading the strip goes to the last frame.
    QTest::qWait(1200);
    waitIdle();
}

void TstRootLayout::resize(QSize size)
{
    if (m_window->size() == size)
        return;
    m_window->resize(size);
    QTRY_COMPARE(root()->size(), QSizeF(size));
}

void TstRootLayout::closeLoadDialog()
{
    QQuickItem *host = child("dialog");
    QTRY_VERIFY(host->isVisible() || m_window->qmlDialogUrl().isEmpty());
    if (m_window->qmlDialogUrl() == QLatin1String("LoadDialog.qml"))
        m_window.closeLoadDialog();
    QTRY_VERIFY(!host->isVisible());
}

void TstRootLayout::playerShowsLengthAndBar_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format"); // none: no video
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QString>("duration");
    QTest::newRow("no video, en 1024x738") << "en_US" << QSize(1024, 738) << "" << 0 << 0 << "00:00:00";
    QTest::newRow("no video, ru 1920x1080") << "ru_RU" << QSize(1920, 1080) << "" << 0 << 0 << "00:00:00";
    QTest::newRow("0.32 s MPEG4, en 1024x738") << "en_US" << QSize(1024, 738) << "mpeg" << 8 << 25 << "00:00:01";
    QTest::newRow("1.33 s MPEG4, ru 1600x1000") << "ru_RU" << QSize(1600, 1000) << "mpeg" << 8 << 6 << "00:00:01";
    QTest::newRow("1.5 s MPEG4, en 1920x1080") << "en_US" << QSize(1920, 1080) << "mpeg" << 12 << 8 << "00:00:02";
    // The player learns no length from a WebM file.
    QTest::newRow("WebM, ru 1024x738") << "ru_RU" << QSize(1024, 738) << "webm" << 8 << 6 << "?";
}

// The video tab gives a video its length in whole seconds (never none for one that lasts, "?"
// where the player cannot tell), and its position bar spans the room it has, its range line
// and handles within the player, its labels apart; without a video the bar is whole as well.
void TstRootLayout::playerShowsLengthAndBar()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(int, frames);
    QFETCH(int, fps);
    QFETCH(QString, duration);
    start(locale, m_film, size);
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    if (!format.isEmpty()) {
        g->setCropAreaW(640);
        g->setCropAreaH(480);
        g->setRenderTimecode(false);
        model->setTimelineFps(fps);
        model->setTimelineRangeStart(0);
        model->setTimelineRangeEnd(frames - 1);
        click(button(translated("KelvoraRoot", "Timing")));
        QTRY_COMPARE(g->currentActiveTab(), int(Ek::TimingTab));
        click(button(translated("RenderPane", "Video"), child("renderTabs")));
        click(findShown(root(), [&format](QQuickItem *i) { return i->objectName() == "format_" + format; }));
        QCOMPARE(g->renderFormatNameStr(), format);
        click(child("encodeButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
        closeLoadDialog();
    }
    click(button(translated("KelvoraRoot", "Video")));
    QTRY_COMPARE(g->currentActiveTab(), int(Ek::VideoTab));
    QObject *player = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((player = root()->findChild<QObject *>(QStringLiteral("mediaPlayer"))), 30000);
    auto *box = qobject_cast<QQuickItem *>(player->parent());
    QVERIFY(box);
    if (format.isEmpty()) {
        if (!g->playerSource().isEmpty())
            click(button(translated("VideoPreview", "Stop"), box));
        QTRY_VERIFY(g->playerSource().isEmpty());
    } else {
        // Its row in the video folder's list plays it, to its end. (The list is built again
        // when the tab shows: a row found before may be gone.)
        const QString name = QFileInfo(g->lastRenderedPath()).fileName();
        for (int attempt = 0; attempt < 3 && !g->playerPlaying(); ++attempt) {
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = findShown(root(), [&name](QQuickItem *i) { return i->property("text").toString() == name; })));
            click(row);
            (void)QTest::qWaitFor([g] { return g->playerPlaying(); }, 3000);
        }
        QVERIFY(g->playerPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!g->playerPlaying(), 30000);
        QCOMPARE(g->playerSource(), g->lastRenderedPath());
    }

    const QString durationName = translated("VideoPreview", "Duration");
    QQuickItem *lengthValue = findShown(box, [&](QQuickItem *i) { return i->property("vname").toString() == durationName; });
    QVERIFY(lengthValue);
    QTRY_COMPARE(lengthValue->property("value").toString(), duration);
    QQuickItem *lengthText = findShown(lengthValue, [&](QQuickItem *i) { return i->property("text").toString() == duration; });
    QVERIFY2(notSeenWhole(lengthText).isEmpty(), qPrintable(notSeenWhole(lengthText)));

    QQuickItem *bar = findShown(box, [](QQuickItem *i) { return isQmlType(i, "ProgressControl"); });
    QVERIFY(bar);
    // The bar moves with the width of the play button's text.
    QTRY_COMPARE(bar->property("currentLabel").toString(), QStringLiteral("00:00:00"));
    QTest::qWait(100);
    const QImage shot = m_window->grabWindow();
    const QRectF boxRect = sceneRect(box);
    const QRectF barRect = sceneRect(bar);
    QVERIFY2(barRect.width() >= 100 && boxRect.contains(barRect), qPrintable(rectText(barRect)));
    // The range line under the bar runs from its one end to the other, and no further.
    shot.save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(QStringLiteral("player-%1.png").arg(QTest::currentDataTag())));
    const int y = qRound(barRect.bottom() + 2);
    int first = -1;
    int last = -1;
    int orange = 0;
    for (int x = 0; x < shot.width(); ++x)
        if (isOrange(shot.pixel(x, y))) {
            first = first < 0 ? x : first;
            last = x;
            ++orange;
        }
    // (The handles lie over its ends.)
    QVERIFY2(first >= barRect.left() - 2 && first <= barRect.left() + 10 && last <= barRect.right() + 2
                     && last >= barRect.right() - 10 && orange >= barRect.width() * 0.85,
             qPrintable(QStringLiteral("range line %1..%2 (%3 pixels), bar %4").arg(first).arg(last).arg(orange).arg(rectText(barRect))));
    // The handles' knobs lie in the player, where the mouse can take them; their labels apart.
    const QList<QQuickItem *> knobs = allShown(bar, [](QQuickItem *i) {
        return i->inherits("QQuickRectangle") && i->width() == 18 && i->height() == 18;
    });
    QCOMPARE(knobs.size(), 3);
    for (QQuickItem *knob : knobs)
        QVERIFY2(boxRect.contains(sceneRect(knob)), qPrintable(rectText(sceneRect(knob)) + " out of " + rectText(boxRect)));
    const QList<QQuickItem *> labels = allShown(bar, [](QQuickItem *i) { return isQmlType(i, "LabelIndicator"); });
    QCOMPARE(labels.size(), 3);
    for (QQuickItem *label : labels)
        QVERIFY2(boxRect.contains(sceneRect(label)), qPrintable(rectText(sceneRect(label))));
    QVERIFY2(overlaps(labels).isEmpty(), qPrintable(overlaps(labels)));
}

void TstRootLayout::previewFollowsItsSize_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("full screen, then Escape") << true;
    QTest::newRow("wider, then back") << false;
}

// The scaled pictures of the preview window stay in the middle of its view, whole, when the
// window leaves full screen or changes its size.
void TstRootLayout::previewFollowsItsSize()
{
    QFETCH(bool, fullScreen);
    start(QStringLiteral("en_US"), m_large, QSize(1024, 738));
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    QQuickItem *open = findShown(root(), [](QQuickItem *i) {
        return i->property("toolTip").toString() == translated("KelvoraRoot", "Open additional window");
    });
    click(open);
    QPointer<SubWindow> preview;
    QTRY_VERIFY((preview = m_window->subWindowOf(Ek::PreviewWindow)) && preview->rootObject());
    const auto closePreview = qScopeGuard([&] {
        if (preview)
            preview->close();
    });
    QVERIFY(QTest::qWaitForWindowExposed(preview.data()));
    QQuickItem *proot = preview->rootObject();
    preview->resize(1024, 738);
    QTRY_COMPARE(proot->size(), QSizeF(1024, 738));
    auto *flick = proot->findChild<QQuickItem *>(QStringLiteral("previewFlick"));
    auto *picture = proot->findChild<QQuickItem *>(QStringLiteral("capturedPicture"));
    QVERIFY(flick && picture);
    if (!g->previewImageScaled())
        QTest::mouseClick(preview.data(), Qt::LeftButton, {}, centreOf(proot->findChild<QQuickItem *>(QStringLiteral("scaleCheckBox"))));
    QTRY_VERIFY(g->previewImageScaled());
    QTRY_VERIFY_WITH_TIMEOUT(picture->property("imageRealWidth").toInt() == 1600 && !picture->property("imageLoading").toBool(), 10000);

    // The yellow bands of both sides seen, as far from the view's sides.
    QString seen;
    const auto centred = [&] {
        const QImage shot = preview->grabWindow();
        const QRectF view = sceneRect(flick);
        const int y = qRound(view.center().y());
        int first = -1;
        int last = -1;
        for (int x = qCeil(view.left()); x < qMin(qFloor(view.right()), shot.width()); ++x)
            if (isYellow(shot.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
        seen = QStringLiteral("picture %1..%2 in the view %3, window %4x%5")
                       .arg(first).arg(last).arg(rectText(view)).arg(preview->width()).arg(preview->height());
        return first >= view.left() && last <= view.right() - 1 && last - first > view.width() / 3
               && qAbs((first - view.left()) - (view.right() - 1 - last)) <= 3;
    };
    QTRY_VERIFY2(centred(), qPrintable(seen));
    if (fullScreen) {
        preview->requestActivate();
        QTRY_VERIFY(preview->isActive());
        QTest::keyClick(preview.data(), Qt::Key_F11);
        QTRY_VERIFY(preview->isFullscreen());
        QTRY_VERIFY2(centred(), qPrintable(seen));
        QTest::keyClick(preview.data(), Qt::Key_Escape);
        QTRY_VERIFY(!preview->isFullscreen());
        // The normal size back, as the window manager gives it (the offscreen platform keeps
        // the full screen's).
        preview->resize(1024, 738);
        QTRY_COMPARE(proot->size(), QSizeF(1024, 738));
    } else {
        for (const QSize s : {QSize(1600, 1000), QSize(1280, 800), QSize(1024, 738)}) {
            preview->resize(s);
            QTRY_COMPARE(proot->size(), QSizeF(s));
            QTRY_VERIFY2(centred(), qPrintable(seen));
        }
    }
    QTRY_VERIFY2(centred(), qPrintable(seen));
    preview->grabWindow().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(QStringLiteral("preview-%1.png").arg(QTest::currentDataTag())));
}

void TstRootLayout::duplicatePanelTakesClicksOnItsContent_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("inserted");
    QTest::newRow("slider track") << "track" << true << 0;
    QTest::newRow("quantity label") << "label" << true << 0;
    QTest::newRow("between label and buttons") << "gap" << true << 0;
    QTest::newRow("background around the content") << "margin" << false << 0;
    QTest::newRow("close button") << "close" << false << 0;
    QTest::newRow("Cancel") << "cancel" << false << 0;
    QTest::newRow("outside the panel") << "outside" << false << 0;
    QTest::newRow("Insert") << "insert" << false << 3;
}

// The Duplicate panel stays open for clicks among its content; its buttons, the background
// around the content and a click outside close it, and only Insert inserts.
void TstRootLayout::duplicatePanelTakesClicksOnItsContent()
{
    QFETCH(QString, where);
    QFETCH(bool, stays);
    QFETCH(int, inserted);
    start(QStringLiteral("en_US"), m_film, QSize(1280, 800));
    QVERIFY(m_window);
    FramesModel *model = m_window->framesModel();
    model->setDuplicateQuantity(3);
    const int frames = model->framesCount();
    const int current = model->currentIndex();
    QQuickItem *dropButton = button(QStringLiteral("Duplicate"), child("timelineBox"));
    QVERIFY(dropButton);
    click(dropButton);
    QTRY_VERIFY(dropButton->property("panelOpen").toBool());
    QQuickItem *panel = findShown(root(), [](QQuickItem *i) { return i->objectName() == QLatin1String("dropPanel"); });
    auto *slider = child("quantitySlider");
    auto *label = child("quantityText");
    QVERIFY(panel && slider && label);
    QQuickItem *insert = button(QStringLiteral("Insert 3 duplicates"), panel);
    QVERIFY(insert);
    QPoint at;
    if (where == "track") // right of the handle, which stands at 3 of 9
        at = slider->mapToScene(QPointF(slider->width() - 8, slider->height() / 2)).toPoint();
    else if (where == "label")
        at = centreOf(label);
    else if (where == "gap")
        at = QPoint(centreOf(label).x(), qRound((sceneRect(label).bottom() + sceneRect(insert).top()) / 2));
    else if (where == "margin")
        at = panel->mapToScene(QPointF(5, panel->height() - 5)).toPoint();
    else if (where == "outside")
        at = centreOf(child("timelineList"));
    else if (where == "insert")
        at = centreOf(insert);
    else
        at = centreOf(where == "close" ? findShown(panel, [](QQuickItem *i) { return i->property("icon").toString() == QLatin1String("images/quit.png"); })
                                       : button(QStringLiteral("Cancel"), panel));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
    if (stays) {
        QTest::qWait(300);
        QVERIFY(dropButton->property("panelOpen").toBool());
        QCOMPARE(model->duplicateQuantity(), 3);
        QVERIFY(notSeenWhole(insert).isEmpty());
        click(button(QStringLiteral("Cancel"), panel));
    }
    QTRY_VERIFY(!dropButton->property("panelOpen").toBool());
    waitIdle();
    QCOMPARE(model->framesCount(), frames + inserted);
    for (int i = inserted - 1; i >= 0; --i) {
        waitIdle();
        model->removeSingleFrame(current + 1, false, true);
        QTRY_COMPARE(model->framesCount(), frames + i);
    }
}

void TstRootLayout::connectingMessageGoesWithTheLivePicture_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en_US";
    QTest::newRow("ru") << "ru_RU";
}

// The message shown over the picture while the camera connects goes when the picture is live.
void TstRootLayout::connectingMessageGoesWithTheLivePicture()
{
    QFETCH(QString, locale);
    start(locale, m_film, QSize(1024, 738));
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    if (g->connected()) {
        g->capturingDeviceDisconnect();
        QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 20000);
    }
    QTRY_VERIFY(g->ready());
    const QString connecting = translated("QCanonCamWindow", "Connecting...");
    const auto shown = [&] {
        return findShown(root(), [&](QQuickItem *i) { return i->property("text").toString() == connecting; }) != nullptr;
    };
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QTRY_VERIFY2_WITH_TIMEOUT(shown(), "the message while connecting", 2000);
    QTRY_VERIFY_WITH_TIMEOUT(g->connected(), 30000);
    QTest::qWait(100);
    QVERIFY2(!shown(), "the message over the live picture");
    QObject *camera = root()->property("capturingDeviceObject").value<QObject *>();
    QTRY_VERIFY_WITH_TIMEOUT(camera && camera->property("fps").toInt() > 0, 20000);
    QVERIFY(!shown());
    g->capturingDeviceDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 20000);
}

// The tooltip of a button that goes from the screen (the strip's "New project" once a project
// is made) goes with it.
void TstRootLayout::tooltipGoesWithItsButton()
{
    start(QStringLiteral("en_US"), QString(), QSize(1024, 738));
    QVERIFY(m_window);
    QQuickItem *newButton = findShown(child("timelineBox"), [](QQuickItem *i) { return i->objectName() == QLatin1String("newProjectButton"); });
    QVERIFY(newButton);
    const auto tipShown = [this] {
        return findShown(root(), [](QQuickItem *i) { return isQmlType(i, "ToolTip"); }) != nullptr;
    };
    QTest::mouseMove(m_window.get(), centreOf(newButton));
    QTRY_VERIFY(tipShown());
    QVERIFY(findShown(root(), [](QQuickItem *i) { return i->property("text").toString() == QLatin1String("Create new project"); }));
    static_cast<ScriptedDialogs &>(m_window->dialogs()).fileAnswers.enqueue(m_dir.filePath(QStringLiteral("made.orvx")));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(newButton));
    QTRY_VERIFY(m_window->projectLoaded() && !newButton->isVisible());
    QTest::qWait(100);
    QVERIFY2(!tipShown(), "the tooltip of the button gone");
    m_project = QStringLiteral("-");
}

void TstRootLayout::everyHintAndControlReadable_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    for (const char *locale : {"en_US", "ru_RU"})
        for (const auto &[size, frames] : {std::pair{QSize(1024, 738), 41}, {QSize(1600, 1000), 65}, {QSize(1920, 1080), 80}})
            QTest::addRow("%s %dx%d, %d frames", locale, size.width(), size.height(), frames)
                    << QString::fromLatin1(locale) << size << frames;
}

// Every hint of the status bar is seen whole; the camera's four options stand whole in the
// capture pane; the ruler's numbers stand apart within the window (with as many frames as make
// its last steps narrow); during playback the Stop button stands whole above the tool row.
void TstRootLayout::everyHintAndControlReadable()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    start(locale, m_counted.value(frames), size);
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    QCOMPARE(model->framesCount(), frames);
    QCOMPARE(g->currentActiveTab(), int(Ek::CaptureTab));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    m_window->grabWindow().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath("readable-" + tag + ".png"));

    const QList<std::pair<const char *, const char *>> hints = {
        {"Cancel selection", "Esc"}, {"Select frame", "Ctrl + Left click"}, {"Select group", "Shift + Left click"},
        {"or", "Middle mouse button + drag"}, {"Move frame", "Alt + drag"}, {"Duplicate", "Ctrl + D"},
    };
    QList<QQuickItem *> hintItems;
    for (const auto &[name, keys] : hints) {
        QQuickItem *hint = findShown(root(), [&](QQuickItem *i) {
            return i->property("vname").toString() == translated("KelvoraRoot", name) && i->property("value").toString() == translated("KelvoraRoot", keys);
        });
        QVERIFY2(hint, name);
        QVERIFY2(notSeenWhole(hint).isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(name, notSeenWhole(hint))));
        hintItems << hint;
    }
    QVERIFY2(overlaps(hintItems).isEmpty(), qPrintable(overlaps(hintItems)));

    for (const QString &option : {translated("CanonCameraControls", "Rotate 180") + QChar(0xB0), translated("CanonCameraControls", "Save cropped"),
                                  translated("CanonCameraControls", "Gray"), translated("CanonCameraControls", "Anti-alias")}) {
        QQuickItem *box = nullptr;
        QTRY_VERIFY2((box = findShown(root(), [&](QQuickItem *i) { return i->property("label").toString() == option && isQmlType(i, "CheckBox"); })),
                     qPrintable(option));
        // Off while no camera is connected, faded.
        QVERIFY2(notSeenWhole(box, true).isEmpty(), qPrintable(option + ": " + notSeenWhole(box, true)));
    }

    // The current frame in the middle, so that its label does not lie over the ruler's end.
    model->setCurrentIndex(frames / 2);
    QQuickItem *scrollbar = child("scrollbar");
    QVERIFY(scrollbar);
    QList<QQuickItem *> numbers;
    QTRY_VERIFY((numbers = allShown(scrollbar, [](QQuickItem *i) { return i->inherits("QQuickText"); })).size() > 5);
    for (QQuickItem *number : std::as_const(numbers))
        QVERIFY2(notSeenWhole(number).isEmpty(), qPrintable(number->property("text").toString() + ": " + notSeenWhole(number)));
    QVERIFY2(overlaps(numbers).isEmpty(), qPrintable(overlaps(numbers)));
    QVERIFY(numbers.last()->property("text").toString() == QString::number(frames - 1)
            || numbers.last()->property("text").toString() == QString::number(frames - 2));

    click(button(translated("KelvoraRoot", "Timing")));
    QTRY_COMPARE(g->currentActiveTab(), int(Ek::TimingTab));
    QTRY_VERIFY_WITH_TIMEOUT(!g->ramPreviewCaching(), 20000);
    QQuickItem *play = child("playButton");
    click(play);
    QTRY_VERIFY(model->playing());
    QTRY_COMPARE(play->property("text").toString(), translated("RenderPane", "Stop"));
    m_window->grabWindow().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath("readable-playing-" + tag + ".png"));
    QVERIFY2(notSeenWhole(play).isEmpty(), qPrintable(notSeenWhole(play)));
    QQuickItem *tools = child("timelineBox");
    QVERIFY2(sceneRect(play).bottom() <= sceneRect(tools).top() + 0.5 && sceneRect(child("renderTabs")).contains(sceneRect(play)),
             qPrintable(rectText(sceneRect(play)) + " " + rectText(sceneRect(tools)) + " " + rectText(sceneRect(child("renderTabs")))));
    click(play);
    QTRY_VERIFY(!model->playing());
    click(button(translated("KelvoraRoot", "Capture")));
}

// Frames added (Ctrl+D) leave the current frame's mark under the timeline over its own place
// on the ruler, not where the frame stood among fewer frames.
void TstRootLayout::positionFollowsNewFrames()
{
    start(QStringLiteral("en_US"), m_counted.value(41), QSize(1024, 738));
    QVERIFY(m_window);
    FramesModel *model = m_window->framesModel();
    model->setCurrentIndex(20);
    model->setDuplicateQuantity(3);
    QQuickItem *position = child("positionControl");
    QQuickItem *ruler = child("scrollbar");
    QVERIFY(position && ruler);
    const auto markAt = [&] { return position->mapToScene(QPointF(position->property("currentX").toReal(), 0)).x(); };
    const auto frameAt = [&](int frame) {
        return ruler->mapToScene(QPointF(frame * ruler->width() / (model->framesCount() - 1), 0)).x();
    };
    QTRY_VERIFY(qAbs(markAt() - frameAt(20)) < 1);
    QTest::keyClick(m_window.get(), Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(model->framesCount(), 44);
    waitIdle();
    const int current = model->currentIndex();
    QTRY_VERIFY2(qAbs(markAt() - frameAt(current)) < 1,
                 qPrintable(QStringLiteral("the mark at %1, frame %2 at %3").arg(markAt()).arg(current).arg(frameAt(current))));
    m_project = QStringLiteral("-");
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstRootLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootlayout.moc"
