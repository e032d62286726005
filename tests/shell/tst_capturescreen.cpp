// The capture screen of the real root, used with the mouse and the keys as its user does, with
// the simulated camera live. The project's frames are plain colours of the camera's picture size,
// so that a pixel of a grab tells which pictures lie on top of each other. Screenshots go to the
// test artifacts.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor magenta(255, 0, 255);

// The frames' colours: three blue ones, then red, green and, last and current, magenta.
QColor frameColour(int n)
{
    static const QColor colours[] = {blue, blue, blue, red, green, magenta};
    return colours[n];
}

// `name`.orvx in `dir` with six frames of `size`: a plain colour with a white ball low down,
// further right in each frame.
QString makeProject(const QString &dir, const QString &name, QSize size)
{
    TestProjectFiles files;
    files.picture = QStringLiteral("c%1.jpg");
    files.pictureQuality = 95;
    return writeTestProject(dir, name, 6, [size](int n, bool reference) {
        if (reference)
            return QImage();
        QImage picture = plainPicture(size, frameColour(n));
        QPainter p(&picture);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        const int r = size.height() / 12;
        p.drawEllipse(QPoint(r + n * (size.width() - 2 * r) / 5, size.height() * 7 / 8), r, r);
        p.end();
        return picture;
    }, files);
}

bool near(const QColor &seen, const QColor &wanted, int tolerance)
{
    return qAbs(seen.red() - wanted.red()) <= tolerance && qAbs(seen.green() - wanted.green()) <= tolerance
            && qAbs(seen.blue() - wanted.blue()) <= tolerance;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The shown item under `root` whose `property` reads `value`.
QQuickItem *shown(QQuickItem *root, const char *property, const QString &value)
{
    for (QQuickItem *item : itemsUnder(root))
        if (item->isVisible() && item->property(property).toString() == value)
            return item;
    return nullptr;
}

// The picture names in list order, each as the number of its frame; "n" for a new capture.
QString frameOrder(FramesModel *model)
{
    QStringList order;
    for (int i = 0; i < model->framesCount(); ++i) {
        const QString name = model->get(i).value(QStringLiteral("capFull")).toString();
        static const QRegularExpression ours(QStringLiteral("^c(\\d)\\.jpg$"));
        const QRegularExpressionMatch m = ours.match(name);
        order << (m.hasMatch() ? m.captured(1) : QStringLiteral("n"));
    }
    return order.join(',');
}

} // namespace

class TstCaptureScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void russianHintNamesTheTimingTab();
    void onionSkin_data();
    void onionSkin();
    void flipFlop_data();
    void flipFlop();
    void mainMenuOverTheViewer();
    void marginsOpacityPanel();
    void undoAfterEdits_data();
    void undoAfterEdits();
    void layerOpacitiesKeepTheirSettings();

private:
    void start(const QString &locale, const QString &project, const QVariantMap &settings = {}, bool fresh = true);
    void connectCamera();
    // The colour project in `locale` with the camera live, started only when it is not so.
    void ensure(const QString &locale);

    QQuickItem *root() const { return qobject_cast<QQuickItem *>(m_window->rootObject()); }
    QQuickItem *display() const { return root()->property("captureDisplay").value<QQuickItem *>(); }
    QQuickItem *displayPart(const char *name) const { return display()->property(name).value<QQuickItem *>(); }
    QQuickItem *named(const char *name) const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    QQuickItem *displayModeTab(const QString &label) const
    {
        QQuickItem *box = named("displayModes");
        return box ? shown(box, "text", label) : nullptr;
    }
    QQuickItem *displayModeCheck(const QString &label) const
    {
        QQuickItem *box = named("displayModes");
        return box ? shown(box, "label", label) : nullptr;
    }
    bool dialogHostHidden() const { return !named("dialog")->isVisible(); }
    bool insideWindow(QQuickItem *item) const
    {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return item->isVisible() && QRectF(0, 0, m_window->width(), m_window->height()).contains(r);
    }
    // A left click at `at` of a shown, enabled item, once no dialog lies over the window.
    [[nodiscard]] bool click(QQuickItem *item, QPointF at = QPointF(-1, -1))
    {
        if (!item || !item->isVisible() || !item->isEnabled() || !QTest::qWaitFor([this] { return dialogHostHidden(); }))
            return false;
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        return true;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
    }
    // The colour shown at the fractions (fx, fy) of the picture box.
    QColor seen(const QImage &shot, qreal fx, qreal fy) const
    {
        QQuickItem *box = displayPart("cambox");
        const QPoint p = box->mapToScene(QPointF(box->width() * fx, box->height() * fy)).toPoint();
        return shot.rect().contains(p) ? shot.pixelColor(p) : QColor();
    }
    void saveShot(const QString &name)
    {
        QVERIFY(m_window->grabWindow().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(name)));
    }
    QString translated(const char *context, const char *text) const { return QCoreApplication::translate(context, text); }

    QTemporaryDir m_dir;
    QString m_colours;
    QString m_project;
    QString m_locale;
    RootWindow m_window;
};

void TstCaptureScreen::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    // The simulated body's picture size, as its shots have.
    m_colours = makeProject(m_dir.path(), "colours", QSize(6000, 4000));
}

void TstCaptureScreen::init()
{
    // A warning from any of the program's own QML files fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstCaptureScreen::cleanupTestCase()
{
    m_window.stop();
}

// The program in `locale` with `project` on its command line, as a user starts it; `fresh`
// starts from empty settings holding `settings`.
void TstCaptureScreen::start(const QString &locale, const QString &project, const QVariantMap &settings, bool fresh)
{
    m_window.stop();
    m_locale = locale;
    m_project = project;
    RootWindow::writeSettings(locale, fresh, settings);
    m_window.create(locale, {QStringLiteral("kelvora"), project});
    m_window->show();
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (!m_window.waitForProject(30000))
        return;
    QCOMPARE(m_window->framesModel()->framesCount(), 6);
    // A second after loading the timeline goes to the last frame.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->framesModel()->currentIndex(), 5, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->framesModel()->threading() && dialogHostHidden(), 20000);
}

// F5 on the capture tab, then live pictures.
void TstCaptureScreen::connectCamera()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    QCOMPARE(g->currentActiveTab(), int(Ek::CaptureTab));
    key(Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 30000);
    QObject *camera = root()->property("capturingDeviceObject").value<QObject *>();
    QVERIFY(camera);
    QTRY_VERIFY_WITH_TIMEOUT(!g->paused() && camera->property("fps").toInt() > 0, 20000);
    // The connection message over the picture goes after a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(root()->property("cameraMessageText").toString().isEmpty(), 20000);
}

void TstCaptureScreen::ensure(const QString &locale)
{
    if (!m_window || m_locale != locale || m_project != m_colours)
        start(locale, m_colours);
    if (!m_window->webcamGlobal()->connected())
        connectCamera();
}

// Without a camera the screen points to the timing tab by the name that tab shows.
void TstCaptureScreen::russianHintNamesTheTimingTab()
{
    start(QStringLiteral("ru_RU"), m_colours);
    const QString source = QStringLiteral("Click the Timing tab to enable ram-preview, export images or video");
    QQuickItem *hint = shown(root(), "text", translated("ConnectionsBox", source.toLatin1().constData()));
    QVERIFY(hint && insideWindow(hint));
    const QString tab = named("timingTabButton")->property("text").toString();
    QCOMPARE(tab, QString::fromUtf8("Монтаж"));
    const QString text = hint->property("text").toString();
    QVERIFY2(text != source && text.contains(QString::fromUtf8("«") + tab + QString::fromUtf8("»")), qPrintable(text));
}

void TstCaptureScreen::onionSkin_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("ru_RU") << "ru_RU";
    QTest::newRow("en_US") << "en_US";
}

// The onion-skin tab over the last frame: two frames of the past lie over it, the nearer on
// top; the future has nothing after the last frame.
void TstCaptureScreen::onionSkin()
{
    QFETCH(QString, locale);
    ensure(locale);
    WebcamGlobal *g = m_window->webcamGlobal();
    QVERIFY(click(displayModeTab(translated("CaptureControlsPane", "Onionskin"))));
    QQuickItem *past = displayModeCheck(translated("CaptureControlsPane", "Past"));
    QVERIFY(past && insideWindow(past));
    QVERIFY(click(past));
    QTRY_COMPARE(g->stackMode(), int(Ek::StackPast));

    // Four frames deep by default; two clicks on the left arrow make two.
    QQuickItem *depth = named("stackDepthInput");
    QVERIFY(depth && insideWindow(depth));
    QQuickItem *fewer = shown(depth, "icon", QStringLiteral("images/left.png"));
    QVERIFY(click(fewer));
    QVERIFY(click(fewer));
    QCOMPARE(g->stackDepth(), 2);
    QCOMPARE(depth->property("text").toString(), QStringLiteral("2"));

    // The two pictures loaded, over the live picture at a third of its opacity.
    QQuickItem *repeater = displayPart("stack")->property("repeater").value<QQuickItem *>();
    QTRY_COMPARE(repeater->property("count").toInt(), 2);
    const auto loaded = [repeater] {
        for (int i = 0; i < 2; ++i) {
            QQuickItem *picture = nullptr;
            QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, picture), Q_ARG(int, i));
            if (!picture || picture->property("status").toInt() != 1) // Image.Ready
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(loaded() && g->ready(), 20000);
    QQuickItem *liveTab = displayPart("liveViewTab");
    QVERIFY(shown(liveTab, "text", QStringLiteral("33%")));
    saveShot(QStringLiteral("capture-onionskin-%1.png").arg(locale));

    // With the captured layer on top: green at half over red at half over the magenta frame.
    QVERIFY(click(displayPart("capturedTab"), QPointF(displayPart("capturedTab")->width() / 2, 8)));
    const QColor onion(128, 128, 64);
    QImage shot;
    QTRY_VERIFY2_WITH_TIMEOUT(near(seen(shot = m_window->grabWindow(), 0.3, 0.3), onion, 20)
                                      && near(seen(shot, 0.7, 0.5), onion, 20),
                              qPrintable(describe(seen(shot, 0.3, 0.3)) + " " + describe(seen(shot, 0.7, 0.5))), 20000);
    saveShot(QStringLiteral("capture-onionskin-captured-%1.png").arg(locale));

    QVERIFY(click(displayModeCheck(translated("CaptureControlsPane", "Future"))));
    QTRY_VERIFY2_WITH_TIMEOUT(near(seen(shot = m_window->grabWindow(), 0.3, 0.3), magenta, 20),
                              qPrintable(describe(seen(shot, 0.3, 0.3))), 20000);
    QVERIFY(click(displayModeCheck(translated("CaptureControlsPane", "No"))));
    QTRY_COMPARE(g->stackMode(), int(Ek::NoStack));
    QVERIFY(shown(liveTab, "text", QStringLiteral("100%")));
}

void TstCaptureScreen::flipFlop_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("ru_RU") << "ru_RU";
}

// The flip-flop tab: "Flash" shows the current frame and the live picture by turns.
void TstCaptureScreen::flipFlop()
{
    QFETCH(QString, locale);
    ensure(locale);
    FramesModel *model = m_window->framesModel();
    QVERIFY(click(displayModeTab(translated("CaptureControlsPane", "Loop single (Flip-flop)"))));
    QQuickItem *flash = displayModeCheck(translated("FlipFlop", "Flash"));
    QVERIFY(flash && insideWindow(flash));
    QVERIFY(click(flash));
    QTRY_VERIFY(model->flipFlopRunning());
    QCOMPARE(model->flipFlop(), int(Ek::FlashFlipFlop));

    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(near(seen(shot = m_window->grabWindow(), 0.3, 0.3), magenta, 20), 20000);
    QVERIFY(shot.save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(QStringLiteral("capture-flipflop-%1.png").arg(locale))));
    QTRY_VERIFY_WITH_TIMEOUT(!near(seen(shot = m_window->grabWindow(), 0.3, 0.3), magenta, 80), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(near(seen(shot = m_window->grabWindow(), 0.3, 0.3), magenta, 20), 20000);

    QVERIFY(click(displayModeCheck(translated("FlipFlop", "No"))));
    QTRY_VERIFY(!model->flipFlopRunning());
}

// The ">" button of the left column opens the main menu over the viewer; its entries take clicks.
void TstCaptureScreen::mainMenuOverTheViewer()
{
    ensure(QStringLiteral("en_US"));
    QQuickItem *menu = root()->property("mainMenu").value<QQuickItem *>();
    QVERIFY(click(menu));
    QTRY_VERIFY(menu->property("panelOpen").toBool());
    // The menu's entry, not the left column's button of the same name.
    QQuickItem *entry = nullptr;
    for (QQuickItem *item : itemsUnder(m_window->contentItem()))
        if (item->isVisible() && item->property("text").toString() == translated("KelvoraRoot", "Recent projects")
            && QByteArray(item->metaObject()->className()).startsWith("MenuItem_QMLTYPE"))
            entry = item;
    QVERIFY(entry && insideWindow(entry));
    // The entry's far end lies over the viewer: the menu's grey shows there, not the picture.
    const QPoint end = entry->mapToScene(QPointF(entry->width() - 6, entry->height() / 2)).toPoint();
    QVERIFY(display()->mapRectToScene(QRectF(0, 0, display()->width(), display()->height())).contains(end));
    const QColor there = m_window->grabWindow().pixelColor(end);
    QVERIFY2(qAbs(there.red() - there.blue()) <= 6 && qAbs(there.green() - there.blue()) <= 6, qPrintable(describe(there)));

    QVERIFY(click(entry));
    QTRY_COMPARE(m_window->qmlDialogUrl(), QStringLiteral("LastProjects.qml"));
    QVERIFY(!menu->property("panelOpen").toBool());
    QTRY_VERIFY(named("dialog")->isVisible());
    key(Qt::Key_Escape);
    QTRY_VERIFY(m_window->qmlDialogUrl().isEmpty() && dialogHostHidden());
}

// The screen bar's margins panel opens over the viewer; a drag on its slider sets the opacity the
// button then shows.
void TstCaptureScreen::marginsOpacityPanel()
{
    ensure(QStringLiteral("en_US"));
    WebcamGlobal *g = m_window->webcamGlobal();
    QQuickItem *bar = root()->property("screenBar").value<QQuickItem *>();
    QQuickItem *margins = shown(bar, "toolTip", translated("ScreenControls", "Margins"));
    QQuickItem *panelButton = shown(bar, "toolTip", translated("ScreenControls", "Click to set opacity of margins"));
    QVERIFY(margins && panelButton);
    QVERIFY(click(margins));
    QTRY_VERIFY(g->marginsOn() && panelButton->isEnabled());
    QVERIFY(click(panelButton));
    QTRY_VERIFY(panelButton->property("panelOpen").toBool());
    QQuickItem *slider = named("marginsOpacitySlider");
    QVERIFY(slider && insideWindow(slider));
    QVERIFY(display()->mapRectToScene(QRectF(0, 0, display()->width(), display()->height()))
                    .intersects(slider->mapRectToScene(QRectF(0, 0, slider->width(), slider->height()))));

    // The handle dragged to the right in small steps, as a hand moves it.
    const int before = qRound(g->marginsOpacity() * 100);
    QPoint at = slider->mapToScene(QPointF(slider->property("handleX").toReal() + 14, slider->height() / 2)).toPoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, at);
    for (int step = 0; step < 8; ++step) {
        at += QPoint(6, 0);
        QTest::mouseMove(m_window.get(), at);
    }
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!panelButton->property("panelOpen").toBool());
    const int value = slider->property("value").toInt();
    QVERIFY2(value > before, qPrintable(QString::number(value)));
    QCOMPARE(qRound(g->marginsOpacity() * 100), value);
    QCOMPARE(panelButton->property("text").toString(), QString::number(value) + "%");
    QVERIFY(click(margins));
    QTRY_VERIFY(!g->marginsOn());
}

void TstCaptureScreen::undoAfterEdits_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("orders"); // the frame order after each key

    // The first key is always Alt and a drag of the first card onto the fourth.
    const QString moved = QStringLiteral("1,2,3,0,4,5");
    QTest::newRow("move, duplicate, undo")
            << QStringList{"move", "to 0", "ctrl+d", "ctrl+z"}
            << QStringList{moved, moved, "1,1,2,3,0,4,5", "0,1,1,2,3,4,5"};
    QTest::newRow("move, delete, undo")
            << QStringList{"move", "to 0", "delete", "delete", "ctrl+z"}
            << QStringList{moved, moved, moved, "2,3,0,4,5", "0,2,3,4,5"};
    QTest::newRow("move, append, undo")
            << QStringList{"move", "return", "ctrl+z"} << QStringList{moved, moved + ",n", "0,1,2,3,4,5,n"};
    QTest::newRow("move, duplicate the last, undo")
            << QStringList{"move", "to 5", "ctrl+d", "ctrl+z"}
            << QStringList{moved, moved, moved + ",5", "0,1,2,3,4,5,5"};
}

// Undo puts back the frame it recorded, between the same neighbours, also once frames came or
// went.
void TstCaptureScreen::undoAfterEdits()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, orders);
    QTemporaryDir dir;
    start(QStringLiteral("en_US"), makeProject(dir.path(), "strip", QSize(640, 424)));
    connectCamera();
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    const auto cardCentre = [this](int index) {
        QQuickItem *list = named("timelineList");
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
        return card ? card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint() : QPoint();
    };
    for (int k = 0; k < keys.size(); ++k) {
        // Each key waits for the search that follows a change, as the user waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!model->threading() && dialogHostHidden(), 20000);
        const QString &step = keys.at(k);
        if (step == "move") {
            const QPoint from = cardCentre(0);
            const QPoint to = cardCentre(3);
            QVERIFY(!from.isNull() && !to.isNull());
            altDrag(m_window.get(), from, to);
        } else if (step.startsWith("to ")) {
            // The arrow keys step to the frame.
            const int target = step.mid(3).toInt();
            for (int n = 0; n < 10 && model->currentIndex() != target; ++n)
                key(model->currentIndex() > target ? Qt::Key_Left : Qt::Key_Right);
            QCOMPARE(model->currentIndex(), target);
        } else if (step == "ctrl+d") {
            key(Qt::Key_D, Qt::ControlModifier);
        } else if (step == "delete") {
            key(Qt::Key_Delete);
        } else if (step == "return") {
            QTRY_VERIFY_WITH_TIMEOUT(g->ready() && g->capturingInprogress() == -1, 30000);
            key(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(model->framesCount() == 7 && g->capturingInprogress() == -1, 30000);
        } else {
            key(Qt::Key_Z, Qt::ControlModifier);
        }
        QTRY_COMPARE_WITH_TIMEOUT(frameOrder(model), orders.at(k), 10000);
    }
}

// The three layer tabs start as their stored opacities, at every start.
void TstCaptureScreen::layerOpacitiesKeepTheirSettings()
{
    const QVariantMap stored{{"capPreviewOpacity", 56}, {"refPreviewOpacity", 40}, {"liveViewOpacity", 70}};
    const QList<std::pair<const char *, const char *>> tabs{
            {"capturedTab", "capPreviewOpacity"}, {"referenceTab", "refPreviewOpacity"}, {"liveViewTab", "liveViewOpacity"}};
    for (int run = 0; run < 2; ++run) {
        start(QStringLiteral("en_US"), m_colours, run == 0 ? stored : QVariantMap(), run == 0);
        for (const auto &[tab, setting] : tabs) {
            const int value = stored.value(QString::fromLatin1(setting)).toInt();
            QQuickItem *item = displayPart(tab);
            QVERIFY2(shown(item, "text", QString::number(value) + "%") && insideWindow(item), tab);
            QCOMPARE(m_window->getSetting(QString::fromLatin1(setting), 100).toInt(), value);
        }
        QCOMPARE(displayPart("liveViewLayer")->opacity(), 0.7);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstCaptureScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capturescreen.moc"
