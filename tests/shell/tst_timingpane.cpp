// The timing mode's pane, its RAM preview and the video player in the real root, used with the
// mouse and the keyboard: jobs started from the pane and their progress dialog, the file name
// field, the player's loop and the exposure list.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

QColor frameColour(int n)
{
    return QColor(QColor::fromHsv(n * 47 % 360, 220, 230).rgb());
}

bool shownInWindow(QQuickItem *item)
{
    if (!item || !item->isVisible() || item->opacity() == 0 || !item->window())
        return false;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (!p->isVisible() || p->opacity() == 0)
            return false;
    // Its centre lies inside the window and inside every clipping item around it.
    const QRectF r = item->mapRectToScene(item->boundingRect());
    if (r.width() <= 0 || r.height() <= 0 || !QRectF(QPointF(0, 0), QSizeF(item->window()->size())).contains(r.center()))
        return false;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->clip() && !p->mapRectToScene(p->boundingRect()).contains(r.center()))
            return false;
    return true;
}

// The first item under `root`, depth first, that is shown and satisfies `match`.
QQuickItem *findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (match(root) && shownInWindow(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, match))
            return found;
    return nullptr;
}

// The item a press at `point` goes to: the topmost, in paint order, that takes mouse buttons.
// The root's press watcher sees every press and passes it on.
QQuickItem *pressTarget(QQuickItem *item, QPointF point)
{
    if (!item->isVisible() || !item->isEnabled() || item->objectName() == QLatin1String("pressWatch"))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *target = pressTarget(*it, point))
            return target;
    if (item->acceptedMouseButtons() & Qt::LeftButton && item->contains(item->mapFromScene(point)))
        return item;
    return nullptr;
}

// Whether a click at the item's centre reaches it, and not an item lying over it.
bool onTop(QQuickItem *item)
{
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QQuickItem *p = pressTarget(item->window()->contentItem(), point); p; p = p->parentItem())
        if (p == item)
            return true;
    return false;
}

QQuickItem *findByText(QQuickItem *root, const QString &text)
{
    return findShown(root, [&text](QQuickItem *i) {
        return i->property("text").toString() == text && i->metaObject()->indexOfSignal("buttonClick()") >= 0;
    });
}

// Keys typed into the window, one character at a time.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// A helper's failed check ends the test function that called it.
#define STEP(call) \
    do { \
        call; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (0)

class TstTimingPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void jobDialog_data();
    void jobDialog();
    void fileNameField();
    void playerLoop();
    void playButtonSaysWhatSpaceDoes_data();
    void playButtonSaysWhatSpaceDoes();
    void phaseEntry();
    void choiceBoxes_data();
    void choiceBoxes();
    void displayArea();
    void ramPreviewGrid();
    void previewFollowsCurrentFrame();
    void previewSourceMovesNoFrame_data();
    void previewSourceMovesNoFrame();
    void playerGrid_data();
    void playerGrid();
    // Last: it leaves the program in Russian.
    void tooltips_data();
    void tooltips();

private:
    void start(const QString &locale);
    QQuickItem *root() const { return m_window->rootObject(); }
    QQuickItem *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // A click in the middle of a shown item, through the window.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        // Shown, on top, and still (a growing dialog moves its buttons).
        QRectF last;
        const auto still = [item, &last] {
            const QRectF now = item->mapRectToScene(item->boundingRect());
            const bool same = now == last;
            last = now;
            return same;
        };
        QTRY_VERIFY2(shownInWindow(item) && onTop(item) && still(), qPrintable(item->objectName() + " " + item->property("text").toString()));
        QVERIFY(item->isEnabled());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    }
    void clickText(const QString &text)
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = findByText(root(), text)), qPrintable(text));
        click(item);
    }
    void showTimingMode();
    void showPaneTab(const QString &label);
    // The six frames rendered at `fps` from the Video tab and shown with "View rendered video";
    // `player` gets the player's media object.
    void showRenderedVideo(int fps, QObject **player);
    void closeLoadDialog();
    // The keyboard goes to the shortcut handler.
    bool keysToShortcuts() const
    {
        QQuickItem *focus = m_window->activeFocusItem();
        return focus && QString::fromLatin1(focus->metaObject()->className()).startsWith("KeyShortcuts");
    }
    // A check box of a tab of the render pane, and whether its knob shows it checked.
    QQuickItem *checkBox(const QString &tab, const QString &label)
    {
        showPaneTab(tab);
        QQuickItem *box = nullptr;
        const bool found = QTest::qWaitFor([&] {
            box = findShown(child("renderTabs"), [&label](QQuickItem *i) {
                return i->property("label").toString() == label && i->metaObject()->indexOfSignal("checkBoxClick()") >= 0;
            });
            return box != nullptr;
        });
        return found ? box : nullptr;
    }
    bool looksChecked(QQuickItem *box) const
    {
        const QPoint eye = box->mapToScene(QPointF(box->property("size").toReal() / 2 - 1, box->height() / 2)).toPoint();
        return m_window->grabWindow().pixelColor(eye) == QColor(0xCD, 0xCD, 0xCD);
    }
    // The RAM preview's picture item on the Timing tab, once it shows the current frame.
    QQuickItem *ramPreview() const
    {
        return findShown(root(), [](QQuickItem *i) { return QString::fromLatin1(i->metaObject()->className()) == "RamPreview"; });
    }
    QColor pixelAt(QQuickItem *item, QPointF at) const
    {
        return QColor(m_window->grabWindow().pixel(item->mapToScene(at).toPoint()));
    }
    // Types a number into a number field: a click, the old text selected, the digits, Return.
    void typeNumber(QQuickItem *numberInput, int value)
    {
        QQuickItem *input = findShown(numberInput, [](QQuickItem *i) { return i->inherits("QQuickTextInput"); });
        QVERIFY(input);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        typeText(m_window.get(), QString::number(value));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
    }
    // The crop frame of the capture display's grid, the one that tells the webcam where to crop.
    QQuickItem *captureCropFrame() const
    {
        auto *display = root()->property("captureDisplay").value<QQuickItem *>();
        for (QQuickItem *grid : display->findChildren<QQuickItem *>())
            if (grid->property("reportsCropArea").toBool())
                return grid->property("cropFrame").value<QQuickItem *>();
        return nullptr;
    }
    QQuickItem *expoRow(int index) const
    {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(child("expoList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row;
    }
    // The phase field of a row of the exposure list, and the text it shows.
    QQuickItem *phaseField(int index) const
    {
        QQuickItem *row = expoRow(index);
        return row ? findShown(row, [](QQuickItem *i) { return i->inherits("QQuickTextInput"); }) : nullptr;
    }
    // What takes the clicks on the timeline's card of frame `index`, scrolled into view.
    QQuickItem *cardBox(int index) const
    {
        QQuickItem *list = child("timelineList");
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
        for (QQuickItem *part : card ? card->childItems() : QList<QQuickItem *>())
            if (part->inherits("QQuickMouseArea"))
                return part;
        return nullptr;
    }
    QQuickItem *loadedDialog() const
    {
        QObject *loader = child("dialog")->property("loader").value<QObject *>();
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }

    QTemporaryDir m_dir;
    QString m_project;
    QString m_locale;
    RootWindow m_window;
};

void TstTimingPane::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    // Frames of one colour each, 320 x 280; every frame has a grey reference picture as well.
    TestProjectFiles files;
    files.thumbnail = QStringLiteral("t%1.png");
    files.referenceThumbnail = QStringLiteral("s%1.png");
    files.thumbnailAspect = Qt::IgnoreAspectRatio;
    m_project = writeTestProject(m_dir.path(), "walk", 6, [](int n, bool reference) {
        return plainPicture(QSize(320, 280), reference ? QColor(150, 150, 150) : frameColour(n));
    }, files);
}

void TstTimingPane::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
    if (!m_window)
        start(QStringLiteral("en_US"));
}

void TstTimingPane::cleanupTestCase()
{
    m_window.stop();
}

// The program in `locale` with the project open, as a user starts it.
void TstTimingPane::start(const QString &locale)
{
    m_locale = locale;
    if (!m_window.start(locale, {QStringLiteral("kelvora"), m_project}) || !m_window.waitForProject())
        return;
    QCOMPARE(m_window->framesModel()->framesCount(), 6);
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCropAreaW(320);
    g->setCropAreaH(280);
    g->setRenderTimecode(false);
    // A project load sends the timeline to its last frame a second later.
    QSignalSpy toTheEnd(m_window->framesModel(), &FramesModel::delayTrigger);
    if (toTheEnd.isEmpty())
        toTheEnd.wait(1500);
}

void TstTimingPane::showTimingMode()
{
    if (m_window->webcamGlobal()->currentActiveTab() != Ek::TimingTab)
        click(child("timingTabButton"));
    QTRY_COMPARE(m_window->webcamGlobal()->currentActiveTab(), int(Ek::TimingTab));
    QTRY_VERIFY(shownInWindow(child("renderPane")));
}

// Shows a tab of the render pane by clicking its tab button.
void TstTimingPane::showPaneTab(const QString &label)
{
    showTimingMode();
    QQuickItem *tabs = child("renderTabs");
    QVERIFY(tabs);
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = findByText(tabs, label)));
    STEP(click(button));
}

void TstTimingPane::showRenderedVideo(int fps, QObject **player)
{
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    model->setTimelineRangeStart(0);
    model->setTimelineRangeEnd(5);
    model->setTimelineFps(fps);
    QTRY_VERIFY(!model->threading());
    STEP(showPaneTab("Video"));
    STEP(clickText("Encode video"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 30000);
    STEP(clickText("View rendered video"));
    QTRY_COMPARE(g->playerSource(), g->lastRenderedPath());
    QTRY_VERIFY_WITH_TIMEOUT((*player = root()->findChild<QObject *>("mediaPlayer")), 30000);
}

// The progress dialog closed with its Close button, as the user does.
void TstTimingPane::closeLoadDialog()
{
    QQuickItem *host = child("dialog");
    if (m_window->qmlDialogUrl() == QLatin1String("LoadDialog.qml")) {
        QTRY_VERIFY(loadedDialog() && host->opacity() == 1);
        click(loadedDialog()->property("closeButton").value<QQuickItem *>());
    }
    QTRY_VERIFY(!host->isVisible());
}

void TstTimingPane::jobDialog_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("view");
    QTest::newRow("render") << "Video" << "Encode video" << "View rendered video";
    QTest::newRow("export") << "Sequence" << "Start export" << "View exported frames";
}

// A job of three frames started from the pane's button ends with its progress dialog showing
// "Completed" and the button that views the result.
void TstTimingPane::jobDialog()
{
    QFETCH(QString, tab);
    QFETCH(QString, start);
    QFETCH(QString, view);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    model->setTimelineRangeStart(1);
    model->setTimelineRangeEnd(3);
    // A range change runs the static-frame search, whose progress the dialog shows as well.
    QTRY_VERIFY(!model->threading());
    const QString out = m_dir.path() + "/export-" + QTest::currentDataTag();
    QDir().mkpath(out);
    g->setExportPath(out);
    g->setExportFramesInRangeOnly(true);
    g->setExportPicFormat(Ek::ExportPNG);
    QFile::remove(m_window->videoDirPath() + "videotest.avi");

    STEP(showPaneTab(tab));
    STEP(clickText(start));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 30000);

    QQuickItem *host = child("dialog");
    QTRY_VERIFY(loadedDialog() && host->opacity() == 1);
    QQuickItem *dialog = loadedDialog();
    QCOMPARE(dialog->property("actionText").toString(), QString("Completed"));
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = findByText(dialog, view)));
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/job-dialog-%1.png").arg(QTest::currentDataTag())));
    STEP(click(button));
    QTRY_VERIFY(!host->isVisible());
    if (tab == "Video") {
        QVERIFY(QFileInfo(g->lastRenderedPath()).size() > 0);
        // An MPEG-4 video is viewed in the program's player.
        QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), QString("playbackUIisOn"));
        QCOMPARE(g->playerSource(), g->lastRenderedPath());
    } else {
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
    }
}

// The file name typed into the Video tab's field names the next render.
void TstTimingPane::fileNameField()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    STEP(showPaneTab("Video"));
    QQuickItem *field = child("fileNameField");
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), g->renderFileName());
    QQuickItem *input = field->property("textField").value<QQuickItem *>();
    STEP(click(field));
    QTRY_VERIFY(input->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    typeText(m_window.get(), "walk take");
    QCOMPARE(field->property("text").toString(), QString("walk take"));
    QCOMPARE(g->renderFileName(), m_window->cleanStr("walk take", true));
    QTest::keyClick(m_window.get(), Qt::Key_2);
    QCOMPARE(g->renderFileName(), m_window->cleanStr("walk take2", true));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(!input->hasActiveFocus());

    STEP(clickText("Encode video"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 30000);
    const QString expected = m_window->videoDirPath() + m_window->cleanStr("walk take2", true) + ".avi";
    QCOMPARE(g->lastRenderedPath(), expected);
    QVERIFY(QFileInfo(expected).size() > 0);
    STEP(closeLoadDialog());
}

// A short video played with Loop on starts again at its end, ten times and more.
void TstTimingPane::playerLoop()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    QObject *player = nullptr;
    STEP(showRenderedVideo(25, &player));

    QSignalSpy positions(player, SIGNAL(positionChanged(qint64)));
    // Each fall of the position back to the start (its first quarter) is a new start; it has
    // played once a position between the start and the end follows it.
    const qint64 duration = player->property("duration").toLongLong();
    QVERIFY(duration > 0);
    int played = 0;
    int unplayed = 0;
    const auto count = [&] {
        played = unplayed = 0;
        bool moved = true;
        for (int i = 1; i < positions.size(); ++i) {
            const qint64 at = positions.at(i).at(0).toLongLong();
            if (at < positions.at(i - 1).at(0).toLongLong() && at < duration / 4) {
                ++(moved ? played : unplayed);
                moved = false;
            } else if (at > 0 && at < duration) {
                moved = true;
            }
        }
        return played;
    };
    QQuickItem *playerBox = m_window->rootObject()->findChild<QQuickItem *>("playerLoader");
    STEP(click(findByText(playerBox, "Loop")));
    STEP(click(findByText(playerBox, "Play")));

    // Ten starts and one more, each playing the video again rather than falling back at once.
    QTRY_VERIFY_WITH_TIMEOUT(count() >= 11, 60000);
    QCOMPARE(unplayed, 0);
    QVERIFY(g->playerPlaying() && !g->playerPaused());
    QVERIFY(!g->gotVideoPlaybackError());
    QVERIFY(findByText(playerBox, "Pause"));
    QCOMPARE(player->property("playbackState").toInt(), 1); // MediaPlayer.PlayingState
    STEP(click(findByText(playerBox, "Stop")));
    QCOMPARE(g->playerSource(), QString());
}

void TstTimingPane::playButtonSaysWhatSpaceDoes_data()
{
    QTest::addColumn<QString>("before"); // what is done before the steps
    QTest::newRow("paused with Space") << "pause";
    QTest::newRow("while playing") << "play";
    QTest::newRow("played to the end, then Space") << "end";
}

// The player's Play/Pause button names what Space does next: after steps with Left and Right
// the picture stands still and the button says Play; Space then plays.
void TstTimingPane::playButtonSaysWhatSpaceDoes()
{
    QFETCH(QString, before);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    QObject *player = nullptr;
    // Three seconds of video, rendered and shown for the first row; each row leaves it the source.
    if (before == "pause") {
        STEP(showRenderedVideo(2, &player));
    } else {
        QTRY_COMPARE(g->playerSource(), g->lastRenderedPath());
        QTRY_VERIFY((player = root()->findChild<QObject *>("mediaPlayer")));
    }
    QTRY_VERIFY(player->property("duration").toLongLong() > 0);
    QQuickItem *playerBox = child("playerLoader");
    // Without Loop, so that the video ends.
    QQuickItem *loop = findByText(playerBox, "Loop");
    QVERIFY(loop);
    if (loop->property("isToggled").toBool())
        STEP(click(loop));
    QTRY_VERIFY(keysToShortcuts());
    const auto label = [&] {
        return findByText(playerBox, "Pause") ? QStringLiteral("Pause")
                : findByText(playerBox, "Play") ? QStringLiteral("Play") : QString();
    };
    const auto position = [&] { return player->property("position").toLongLong(); };
    // The picture moves on: the position runs for at least a fifth of a second.
    const auto advances = [&] {
        const qint64 from = position();
        return QTest::qWaitFor([&] { return position() > from + 200; }, 2000);
    };
    const auto space = [this] { QTest::keyClick(m_window.get(), Qt::Key_Space); };

    space();
    QTRY_COMPARE(label(), QStringLiteral("Pause"));
    QVERIFY(advances());
    if (before == "pause") {
        space();
        QTRY_COMPARE(label(), QStringLiteral("Play"));
    } else if (before == "end") {
        QTRY_VERIFY_WITH_TIMEOUT(!g->playerPlaying(), 10000);
        space();
        QTRY_COMPARE(label(), QStringLiteral("Pause"));
        QTest::qWait(300);
    }
    for (const auto step : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
        QTest::keyClick(m_window.get(), step);
        QTest::qWait(150);
    }
    QTRY_COMPARE(label(), QStringLiteral("Play"));
    const qint64 still = position();
    QTest::qWait(500);
    QCOMPARE(position(), still);
    // Space does what the button said.
    space();
    QTRY_COMPARE(label(), QStringLiteral("Pause"));
    QVERIFY(advances());
    STEP(click(findByText(playerBox, "Stop")));
    QCOMPARE(label(), QStringLiteral("Play"));
    g->setPlayerSource(g->lastRenderedPath());
    model->setTimelineFps(25);
}

// A phase typed into the exposure list, or stepped with a held arrow key, is stored; a click on
// a row, or a step to it with the keyboard, puts the keys into its phase field, and Return gives
// them back to the shortcuts.
void TstTimingPane::phaseEntry()
{
    FramesModel *model = m_window->framesModel();
    const auto phase = [model](int row) { return model->data(model->index(row), Ek::PhaseNumber).toInt(); };
    STEP(showPaneTab("Timing"));
    QTRY_VERIFY(expoRow(4));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(phase(i), 0);

    STEP(click(expoRow(2)));
    QTRY_COMPARE(model->currentIndex(), 2);
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = phaseField(2)) && field->hasActiveFocus());
    typeText(m_window.get(), "3");
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(phase(2), 3);
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(keysToShortcuts());

    // Holding Right steps the phase of the row clicked.
    STEP(click(expoRow(3)));
    QTRY_VERIFY((field = phaseField(3)) && field->hasActiveFocus());
    for (int i = 0; i < 4; ++i) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(m_window.get(), &held);
    }
    QCOMPARE(phase(3), 4);

    // Down steps to the next row, whose field takes the keys.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTRY_COMPARE(model->currentIndex(), 4);
    QTRY_VERIFY((field = phaseField(4)) && field->hasActiveFocus());
    typeText(m_window.get(), "12");
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(phase(4), 12);

    // The rows show their phases once the list has moved on.
    STEP(click(expoRow(0)));
    QTRY_COMPARE(model->currentIndex(), 0);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(keysToShortcuts());
    for (const auto &[index, text] : {std::pair{2, "3"}, std::pair{3, "4"}, std::pair{4, "12"}}) {
        QQuickItem *shown = phaseField(index);
        QVERIFY2(shown, qPrintable(QString::number(index)));
        QCOMPARE(shown->property("text").toString(), QString::fromLatin1(text));
    }
    QVERIFY(!phaseField(5));
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/exposure-list-phases.png")));
}

void TstTimingPane::choiceBoxes_data()
{
    // Clicks as "tab:label", then the boxes that show checked afterwards, as "tab:label".
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("unchecked");
    QTest::newRow("RAM preview source") << QStringList{"Timing:Reference", "Timing:Captured", "Timing:Captured"}
                                        << QStringList{"Timing:Captured"} << QStringList{"Timing:Reference"};
    QTest::newRow("export policy") << QStringList{"Video:Crop", "Video:Stretch", "Video:Stretch"}
                                   << QStringList{"Video:Stretch"} << QStringList{"Video:Crop"};
    QTest::newRow("frames to export") << QStringList{"Sequence:In range", "Sequence:All frames", "Sequence:All frames"}
                                      << QStringList{"Sequence:All frames"} << QStringList{"Sequence:In range"};
    QTest::newRow("picture format") << QStringList{"Sequence:jpg", "Sequence:tiff", "Sequence:tiff"}
                                    << QStringList{"Sequence:tiff"} << QStringList{"Sequence:jpg", "Sequence:png", "Sequence:webp"};
    // The two tabs' Timecode boxes show the one setting.
    QTest::newRow("timecode") << QStringList{"Video:Timecode", "Sequence:Timecode"}
                              << QStringList{} << QStringList{"Video:Timecode", "Sequence:Timecode"};
}

// The pane's groups of round boxes show one choice, the one last clicked.
void TstTimingPane::choiceBoxes()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, unchecked);
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setRenderTimecode(false);
    g->setCrop(false);
    g->setExportFramesInRangeOnly(false);
    g->setExportPicFormat(Ek::ExportPNG);
    m_window->framesModel()->setPlayingCaptured(true);
    const auto box = [this](const QString &where) {
        const QStringList parts = where.split(':');
        return checkBox(parts.at(0), parts.at(1));
    };
    for (const QString &where : clicks) {
        QQuickItem *item = box(where);
        QVERIFY2(item, qPrintable(where));
        STEP(click(item));
    }
    for (const QString &where : checked) {
        QQuickItem *item = box(where);
        QVERIFY2(item, qPrintable(where));
        QTRY_VERIFY2(looksChecked(item), qPrintable(where));
    }
    for (const QString &where : unchecked) {
        QQuickItem *item = box(where);
        QVERIFY2(item, qPrintable(where));
        QTRY_VERIFY2(!looksChecked(item), qPrintable(where));
    }
}

void TstTimingPane::tooltips_data()
{
    // The item hovered: a button's text, or "ratio N" for the Nth button of the display area's
    // ratio panel, or the object name of an item; then the tooltip in English and in Russian.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tip");
    const QList<QStringList> rows = {
        {"Video", "exportPolicyLabel", "When image size is not equal to frame size Kelvora will:",
         "Если размер изображения не равен размеру кадра, Kelvora должна:"},
        {"Timing", "ratio 0", "Turn off fixed ratio", "Отключить фиксированное соотношение сторон"},
        {"Timing", "ratio 1", "HD", "Высокая чёткость (HD)"},
        {"Timing", "ratio 2", "TV, Video", "Телевидение, видео"},
        {"Timing", "ratio 3", "35 mm", "Киноплёнка 35 мм"},
        {"Timing", "ratio 4", "Widescreen", "Широкий экран"},
        {"Timing", "ratio 5", "Sinemascope", "Синемаскоп"},
    };
    for (const char *locale : {"en_US", "ru_RU"})
        for (const QStringList &row : rows)
            QTest::addRow("%s %s", locale, qPrintable(row.at(1)))
                    << QString::fromLatin1(locale) << row.at(0) << row.at(1) << (QLatin1String(locale) == "en_US" ? row.at(2) : row.at(3));
}

// The tooltips the pane's items show when hovered.
void TstTimingPane::tooltips()
{
    QFETCH(QString, locale);
    QFETCH(QString, tab);
    QFETCH(QString, item);
    QFETCH(QString, tip);
    if (m_locale != locale)
        STEP(start(locale));
    // The tab buttons carry the translated names.
    const QString tabName = locale == "en_US" ? tab : tab == "Video" ? QString::fromUtf8("Видео") : QString::fromUtf8("Тайминг");
    STEP(showPaneTab(tabName));
    QQuickItem *target = nullptr;
    if (item.startsWith("ratio ")) {
        QQuickItem *size = child("displayAreaSize");
        QVERIFY(size);
        QQuickItem *dropButton = size->findChild<QQuickItem *>("ratioPanel");
        QVERIFY(dropButton);
        if (!dropButton->property("panelOpen").toBool())
            STEP(click(dropButton));
        QTRY_VERIFY(dropButton->property("panelOpen").toBool());
        QQuickItem *row = size->property("ratios").value<QQuickItem *>();
        const int n = item.mid(6).toInt();
        QTRY_VERIFY((target = findShown(row, [row, n](QQuickItem *i) {
            return i->parentItem() && i->parentItem()->parentItem() == row && i->metaObject()->indexOfSignal("buttonClick()") >= 0
                   && i->parentItem()->childItems().indexOf(i) == n;
        })));
    } else {
        QTRY_VERIFY((target = findShown(root(), [&item](QQuickItem *i) { return i->objectName() == item; })));
    }
    // Straight from the item hovered or clicked before, as a hand moves.
    QTest::mouseMove(m_window.get(), centreOf(target));
    QQuickItem *toolTip = nullptr;
    QTRY_VERIFY((toolTip = findShown(root(), [](QQuickItem *i) {
        return QString::fromLatin1(i->metaObject()->className()).startsWith("ToolTip");
    })));
    QQuickItem *text = findShown(toolTip, [](QQuickItem *i) { return i->inherits("QQuickText"); });
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), tip);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/tooltip-%1.png").arg(QTest::currentDataTag())));
}

// The Timing tab's display area: its fields, with their pictures, size the RAM preview, which
// shows the frame at the new size at once; a size larger than the preview's box is flagged, and
// "Fit into the available space" takes the box's size.
void TstTimingPane::displayArea()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    STEP(showPaneTab("Timing"));
    QQuickItem *size = child("displayAreaSize");
    QVERIFY(size);
    for (const char *picture : {"images/width.png", "images/height.png"}) {
        QQuickItem *icon = findShown(size, [picture](QQuickItem *i) { return i->property("source").toUrl() == QUrl(picture); });
        QVERIFY2(icon, picture);
        QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
    }
    QQuickItem *preview = nullptr;
    QTRY_VERIFY((preview = ramPreview()) && !g->ramPreviewCaching());
    FramesModel *model = m_window->framesModel();
    const QColor colour = frameColour(model->currentIndex());
    QTRY_COMPARE(pixelAt(preview, QPointF(preview->width() - 3, preview->height() - 3)), colour);

    // 160 wide: the 320 x 280 picture at half its size, drawn whole.
    STEP(typeNumber(size->property("widthInput").value<QQuickItem *>(), 160));
    QCOMPARE(g->ramPreviewWidth(), 160);
    QTRY_COMPARE(QSizeF(preview->width(), preview->height()), QSizeF(160, 140));
    QTRY_COMPARE(pixelAt(preview, QPointF(157, 137)), colour);
    QVERIFY(pixelAt(preview, QPointF(80, 146)) != colour);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/display-area-160.png")));

    // Larger than the box: the ratio button warns, with its message as the tooltip.
    QQuickItem *ratioButton = size->findChild<QQuickItem *>("ratioPanel");
    STEP(typeNumber(size->property("widthInput").value<QQuickItem *>(), 5000));
    QTRY_VERIFY(size->property("error").toBool());
    QCOMPARE(ratioButton->property("icon").toString(), QString("images/warn.png"));
    QCOMPARE(ratioButton->property("toolTip").toString(), QString("Frame size larger than the current display area"));

    // Fit: the box's size less 20 pixels each way; no warning.
    QQuickItem *box = preview->parentItem();
    clickText("Fit into the available space");
    QCOMPARE(g->ramPreviewWidth(), qRound(box->width()) - 20);
    QCOMPARE(g->ramPreviewHeight(), qRound(box->height()) - 20);
    QVERIFY(!size->property("error").toBool());
    QTRY_COMPARE(preview->height(), qreal(g->ramPreviewHeight()));
    QTRY_COMPARE(pixelAt(preview, QPointF(preview->width() - 3, preview->height() - 3)), colour);
}

// The alignment grid lies over the RAM preview's picture at the picture's scale.
void TstTimingPane::ramPreviewGrid()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    STEP(showPaneTab("Timing"));
    g->setRamPreviewWidth(160);
    g->setRamPreviewHeight(140);
    g->setCropAreaW(160);
    g->setCropAreaH(140);
    QQuickItem *preview = nullptr;
    QTRY_VERIFY((preview = ramPreview()) && preview->width() == 160 && !g->ramPreviewCaching());
    const QColor colour = frameColour(m_window->framesModel()->currentIndex());
    QTRY_COMPARE(pixelAt(preview, QPointF(80, 70)), colour);
    // The picture is shown at half its size, so the 160 x 140 crop frame covers its middle
    // 80 x 70: the margins darken the picture around it, not within it.
    g->setMarginsOn(true);
    QTRY_VERIFY(pixelAt(preview, QPointF(10, 70)).lightness() < colour.lightness());
    QCOMPARE(pixelAt(preview, QPointF(80, 70)), colour);
    QCOMPARE(pixelAt(preview, QPointF(60, 50)), colour);
    QVERIFY(pixelAt(preview, QPointF(80, 25)).lightness() < colour.lightness());
    g->setCrossOn(true);
    QTRY_COMPARE(pixelAt(preview, QPointF(80, 50)), activeColor);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/ram-preview-grid.png")));
    // The crop position the webcam uses stays the capture display's.
    QQuickItem *cropFrame = captureCropFrame();
    QVERIFY(cropFrame);
    QVERIFY(qAbs(g->cropAreaX() - cropFrame->x()) <= 1 && qAbs(g->cropAreaY() - cropFrame->y()) <= 1);
    g->setMarginsOn(false);
    g->setCrossOn(false);
    QTRY_COMPARE(pixelAt(preview, QPointF(10, 70)), colour);
    g->setCropAreaW(320);
    g->setCropAreaH(280);
}

// After a move is undone or redone on the Timing tab, the RAM preview and the exposure list's
// current row show the current frame, the one the timeline highlights and Delete removes.
void TstTimingPane::previewFollowsCurrentFrame()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    STEP(showPaneTab("Timing"));
    QQuickItem *list = child("timelineList");
    QQuickItem *preview = nullptr;
    QTRY_VERIFY((preview = ramPreview()) && !g->ramPreviewCaching());
    const auto colourShown = [&] { return pixelAt(preview, QPointF(preview->width() / 2, preview->height() - 3)); };
    // The colour of the frame now at `index`, by its first place.
    const auto colourOf = [&](int index) { return frameColour(model->get(index, false).value("guid").toInt() - guidMin); };
    const auto followsCurrent = [&] {
        const int current = model->currentIndex();
        return list->property("currentIndex").toInt() == current
                && child("expoList")->property("currentIndex").toInt() == current && colourShown() == colourOf(current);
    };

    STEP(click(cardBox(2)));
    QTRY_COMPARE(model->currentIndex(), 2);
    QTRY_VERIFY(followsCurrent());
    // Frame 2 dragged with Alt onto frame 4.
    altDrag(m_window.get(), centreOf(cardBox(2)), centreOf(cardBox(4)));
    QTRY_VERIFY(!model->threading());
    QCOMPARE(model->get(4, false).value("guid").toInt(), guidMin + 2);
    QTRY_VERIFY(followsCurrent());

    for (const auto keyPress : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Z}) {
        QTest::keyClick(m_window.get(), keyPress, Qt::ControlModifier);
        QTRY_VERIFY(!model->threading());
        QTRY_VERIFY2(followsCurrent(), qPrintable(QString("after Ctrl+%1: current %2, strip %3, list %4, preview %5 for %6")
                                                          .arg(QChar(keyPress))
                                                          .arg(model->currentIndex())
                                                          .arg(list->property("currentIndex").toInt())
                                                          .arg(child("expoList")->property("currentIndex").toInt())
                                                          .arg(colourShown().name(), colourOf(model->currentIndex()).name())));
    }
    QCOMPARE(model->get(2, false).value("guid").toInt(), guidMin + 2);
}

void TstTimingPane::previewSourceMovesNoFrame_data()
{
    QTest::addColumn<QString>("target"); // where the choice is clicked: its round knob or its label
    QTest::addColumn<int>("clicks");
    QTest::newRow("knob") << "knob" << 1;
    QTest::newRow("label") << "label" << 1;
    QTest::newRow("label, three clicks") << "label" << 3;
}

// Choosing the RAM preview's source shows the current frame's other picture and moves no frame.
void TstTimingPane::previewSourceMovesNoFrame()
{
    QFETCH(QString, target);
    QFETCH(int, clicks);
    FramesModel *model = m_window->framesModel();
    WebcamGlobal *g = m_window->webcamGlobal();
    model->setPlayingCaptured(true);
    STEP(showPaneTab("Timing"));
    STEP(click(cardBox(3)));
    QTRY_COMPARE(model->currentIndex(), 3);
    QQuickItem *preview = nullptr;
    QTRY_VERIFY((preview = ramPreview()) && !g->ramPreviewCaching());
    const auto colourShown = [&] { return pixelAt(preview, QPointF(preview->width() / 2, preview->height() - 3)); };
    QTRY_COMPARE(colourShown(), frameColour(3));

    const auto choose = [&](const QString &label) {
        QQuickItem *box = checkBox("Timing", label);
        QVERIFY(box);
        const qreal knob = box->property("size").toReal() / 2 - 1;
        const QPointF at(target == "knob" ? knob : (box->width() + 2 * knob) / 2, box->height() / 2);
        for (int k = 0; k < clicks; ++k)
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, box->mapToScene(at).toPoint());
    };
    STEP(choose("Reference"));
    QVERIFY(!model->playingCaptured());
    QCOMPARE(model->currentIndex(), 3);
    QTRY_COMPARE(colourShown(), QColor(150, 150, 150));
    STEP(choose("Captured"));
    QVERIFY(model->playingCaptured());
    QCOMPARE(model->currentIndex(), 3);
    QTRY_COMPARE(colourShown(), frameColour(3));
}

void TstTimingPane::playerGrid_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("wider");
    QTest::newRow("320 x 280") << QSize(320, 280) << false;
    QTest::newRow("1280 x 720") << QSize(1280, 720) << true;
}

// The player's grid lies over the picture at the scale it is shown; the fit button warns when
// the picture is wider than the player's box.
void TstTimingPane::playerGrid()
{
    QFETCH(QSize, frame);
    QFETCH(bool, wider);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    g->setCropAreaW(frame.width());
    g->setCropAreaH(frame.height());
    QObject *media = nullptr;
    STEP(showRenderedVideo(model->timelineFps(), &media));
    QQuickItem *player = child("playerLoader");
    STEP(click(findByText(player, "Play")));
    QTRY_VERIFY(media->property("position").toLongLong() > 0);
    STEP(click(findByText(player, "Pause")));
    QTRY_VERIFY(g->playerPaused());

    QQuickItem *grid = player->findChild<QQuickItem *>("playerGrid");
    QVERIFY(grid);
    QTRY_VERIFY(grid->width() > 0);
    QQuickItem *output = findShown(player, [](QQuickItem *i) { return i->inherits("QQuickVideoOutput"); });
    QVERIFY(output);
    const qreal scale = grid->width() / frame.width();
    QCOMPARE(grid->property("scaleFactor").toReal(), scale);
    QVERIFY(qAbs(grid->height() - frame.height() * scale) < 1.5);

    // A crop frame of half the picture: the margins darken what lies around it.
    g->setCropAreaW(frame.width() / 2);
    g->setCropAreaH(frame.height() / 2);
    const QPointF outside(grid->width() / 8, grid->height() / 2);
    const QPointF inside(grid->width() / 2 - 4, grid->height() / 2 - 4);
    const QColor before = pixelAt(grid, outside);
    const QColor within = pixelAt(grid, inside);
    g->setMarginsOn(true);
    QTRY_VERIFY(pixelAt(grid, outside).lightness() < before.lightness() || before.lightness() == 0);
    QCOMPARE(pixelAt(grid, inside), within);
    QQuickItem *frameItem = grid->property("cropFrame").value<QQuickItem *>();
    QVERIFY(qAbs(frameItem->width() - grid->width() / 2) < 1.5);
    QVERIFY(qAbs(g->cropAreaX() - captureCropFrame()->x()) <= 1);
    g->setMarginsOn(false);

    QQuickItem *warning = player->findChild<QQuickItem *>("fitWarning");
    QVERIFY(warning);
    QCOMPARE(shownInWindow(warning), wider);
    QCOMPARE(frame.width() > output->width(), wider);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/player-grid-%1.png").arg(QTest::currentDataTag())));
    STEP(click(findByText(player, "Stop")));
    g->setCropAreaW(320);
    g->setCropAreaH(280);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstTimingPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timingpane.moc"
