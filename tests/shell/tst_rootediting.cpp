// Editing a scene on the timeline through the real root, as an animator does it: a project of
// frames open from the command line, the mouse and the keys on the window, and then what the
// strip, the tool row, the other windows and the project file show.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int frameCount = 30;

// The visible item under `root` that shows `text` (a button's text, a tab's label).
QQuickItem *findByText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->property("text").toString() == text || root->property("label").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findByText(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

class TstRootEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void currentCardFollowsMovedRows_data();
    void currentCardFollowsMovedRows();
    void altDragAtTheEndOfALongStrip();
    void undoAcrossRowChanges_data();
    void undoAcrossRowChanges();
    void armedDeletionIsDisarmed_data();
    void armedDeletionIsDisarmed();
    void armedDeletionIsConfirmed_data();
    void armedDeletionIsConfirmed();
    void deleteRefusedForUnseenFrames_data();
    void deleteRefusedForUnseenFrames();
    void frameNumbersCountFromStartIndex();
    void duplicateQuantityShowsTheValueSet();
    void currentFrameCentredAfterEdit();
    void escapeLeavesFullScreen_data();
    void escapeLeavesFullScreen();
    void captureExtendsSavedRange();
    void prefixCheckBoxIsStored();

private:
    void start(bool freshSettings, bool withProject = true);
    void resetFrames();
    void waitIdle();
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
    }
    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(m_window.get(), button, modifiers, centreOf(item));
    }
    // A click on the card of frame `index`, scrolled into view.
    void clickCard(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QQuickItem *c = card(index);
        QVERIFY(c);
        click(c->findChild<QQuickItem *>(QStringLiteral("cardBox")), modifiers);
    }
    void altDrag(int from, int to);
    QQuickItem *item(const char *name) const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    QQuickItem *list() const { return item("timelineList"); }
    QQuickItem *capturePane() const
    {
        return m_window->rootObject()->property("capturePane").value<QQuickItem *>();
    }
    QQuickItem *cardAt(int index) const;
    QQuickItem *card(int index);
    bool looksCurrent(const QImage &shot, QQuickItem *card) const;
    int highlightedCard();
    QList<int> guids() const;
    FramesModel *model() const { return m_window->framesModel(); }
    WebcamGlobal *global() const { return m_window->webcamGlobal(); }

    QTemporaryDir m_dir;
    QString m_project;
    QList<QVariantMap> m_frames;
    RootWindow m_window;
};

void TstRootEditing::initTestCase()
{
    Startup::registerQmlTypes();
    // Each frame with its own small picture.
    m_project = writeTestProject(m_dir.path(), "scene", frameCount, [](int n, bool reference) {
        if (reference)
            return QImage();
        QImage image = plainPicture(QSize(160, 120), QColor::fromHsv(n * 359 / frameCount, 200, 200));
        QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(n));
        return image;
    });
    start(true);
    for (int i = 0; i < frameCount; ++i)
        m_frames << model()->get(i, false);
}

void TstRootEditing::cleanupTestCase()
{
    m_window.stop();
}

void TstRootEditing::init()
{
    // A warning from any of the program's own QML files fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
    QVERIFY(m_window);
    model()->stop();
    model()->setStartIndex(0);
    global()->setMainTabsState(QStringLiteral("captureUIisOn"));
    m_window->setQmlDialogUrl(QString());
    resetFrames();
    m_window->requestActivate();
    QTRY_VERIFY(m_window->isActive());
    // The dismissal gives the keys back to the key handler.
    global()->globalDismiss();
    // The model's searches show the loading dialog for a moment; none is in front.
    QTRY_VERIFY(!item("dialog")->isVisible());
}

void TstRootEditing::start(bool freshSettings, bool withProject)
{
    m_window.stop();
    RootWindow::writeSettings(QStringLiteral("en_US"), freshSettings);
    QStringList arguments{QStringLiteral("kelvora")};
    if (withProject)
        arguments << m_project;
    // The program's own English texts: no translators.
    m_window.create(QString(), arguments);
    // A second after the load the strip shows its end with the last frame current.
    QSignalSpy loadSettled(m_window->framesModel(), &FramesModel::delayTrigger);
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The stored geometry of an earlier run is applied first.
    QTRY_COMPARE(m_window->rootObject()->size(), QSizeF(1280, 800));
    if (!withProject || !m_window.waitForProject())
        return;
    QTRY_VERIFY(!m_window->qmlDialogVisible());
    QTRY_COMPARE(loadSettled.count(), 1);
    waitIdle();
}

void TstRootEditing::waitIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!model()->threading(), 10000);
}

// The project's frames in their first order, the first one current, nothing selected or armed.
void TstRootEditing::resetFrames()
{
    waitIdle();
    if (!m_frames.isEmpty()) {
        model()->clear();
        for (const QVariantMap &frame : std::as_const(m_frames))
            model()->appendFrame(frame);
    }
    model()->dismiss();
    waitIdle();
    model()->setDeletionConfirmed(false);
    model()->setCurrentIndex(0);
    QTRY_COMPARE(list()->property("count").toInt(), frameCount);
    QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
}

QQuickItem *TstRootEditing::cardAt(int index) const
{
    QQuickItem *result = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, result), Q_ARG(int, index));
    return result;
}

// The card of frame `index`, scrolled into view.
QQuickItem *TstRootEditing::card(int index)
{
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));
    QQuickItem *result = nullptr;
    [&] { QTRY_VERIFY((result = cardAt(index)) != nullptr); }();
    return result;
}

// The current card's box is drawn light grey, every other one dark.
bool TstRootEditing::looksCurrent(const QImage &shot, QQuickItem *card) const
{
    auto *box = card->findChild<QQuickItem *>(QStringLiteral("cardBox"));
    if (!box)
        return false;
    // The box's own gradient shows below the thumbnails, right of the number badge.
    const QPoint p = box->mapToScene(QPointF(box->width() - 6, box->height() - 8)).toPoint();
    return qGray(shot.pixel(p)) > 130;
}

// The one card in view that looks current, or -1 for none or several.
int TstRootEditing::highlightedCard()
{
    QTest::qWait(50); // one frame of the window, so that the grab shows the last change
    const QImage shot = m_window->grabWindow();
    const QRectF view = list()->mapRectToScene(QRectF(0, 0, list()->width(), list()->height()));
    int found = -1;
    for (int i = 0; i < model()->framesCount(); ++i) {
        QQuickItem *c = cardAt(i);
        if (!c || !c->isVisible())
            continue;
        const QRectF rect = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
        if (!view.contains(rect) || !looksCurrent(shot, c))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

QList<int> TstRootEditing::guids() const
{
    QList<int> result;
    for (int i = 0; i < model()->framesCount(); ++i)
        result << model()->get(i, false).value(QStringLiteral("guid")).toInt();
    return result;
}

// Alt held, the rubber band drawn from one card to the other: a move.
void TstRootEditing::altDrag(int from, int to)
{
    QQuickItem *a = card(from)->findChild<QQuickItem *>(QStringLiteral("cardBox"));
    QQuickItem *b = card(to)->findChild<QQuickItem *>(QStringLiteral("cardBox"));
    QVERIFY(a && b);
    ::altDrag(m_window.get(), centreOf(a), centreOf(b));
    waitIdle();
}

void TstRootEditing::currentCardFollowsMovedRows_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("current frame dragged right") << 2 << 2 << 6;
    QTest::newRow("current frame dragged left") << 6 << 6 << 2;
    QTest::newRow("dropped on the current frame") << 6 << 2 << 6;
    QTest::newRow("passing over the current frame") << 4 << 2 << 6;
    QTest::newRow("neighbours") << 3 << 3 << 4;
}

// The card drawn as current is the frame the keys act on, after a move and after its undo.
void TstRootEditing::currentCardFollowsMovedRows()
{
    QFETCH(int, current);
    QFETCH(int, from);
    QFETCH(int, to);
    clickCard(current);
    QCOMPARE(model()->currentIndex(), current);
    const QList<int> before = guids();

    altDrag(from, to);
    QList<int> moved = before;
    moved.move(from, to);
    QCOMPARE(guids(), moved);
    QTRY_COMPARE(highlightedCard(), model()->currentIndex());

    key(Qt::Key_Z, Qt::ControlModifier);
    waitIdle();
    QCOMPARE(guids(), before);
    QTRY_COMPARE(highlightedCard(), model()->currentIndex());

    // Delete twice removes the frame whose card is highlighted.
    const int shown = highlightedCard();
    QVERIFY(shown >= 0);
    QList<int> expected = before;
    expected.removeAt(shown);
    key(Qt::Key_Delete);
    key(Qt::Key_Delete);
    QTRY_COMPARE(guids(), expected);
}

// The strip doubled (every frame duplicated) and scrolled to its end: a frame dragged with Alt
// lands where it was dropped and is the frame shown current there.
void TstRootEditing::altDragAtTheEndOfALongStrip()
{
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(model()->framesCount(), 2 * frameCount);
    waitIdle();
    key(Qt::Key_Escape);
    waitIdle();
    key(Qt::Key_End);
    QTRY_COMPARE(list()->property("count").toInt(), 2 * frameCount);
    QTRY_VERIFY(cardAt(58) && cardAt(58)->isVisible());
    QTest::qWait(200); // the strip settles at its end

    clickCard(50);
    QCOMPARE(model()->currentIndex(), 50);
    QList<int> expected = guids();
    const int moved = expected.at(52);
    expected.move(52, 58);
    altDrag(52, 58);
    QCOMPARE(guids(), expected);
    QTRY_COMPARE(model()->currentIndex(), 58);
    QCOMPARE(model()->get(58, false).value(QStringLiteral("guid")).toInt(), moved);
    QTRY_COMPARE(highlightedCard(), 58);
}

void TstRootEditing::undoAcrossRowChanges_data()
{
    QTest::addColumn<QString>("edit"); // mirror frame 1, or Alt-drag frame 2 onto frame 6
    QTest::addColumn<QString>("change"); // what happens to frame 8 (the current frame) next
    for (const char *edit : {"mirror", "move"}) {
        QTest::addRow("%s, then the Delete button twice", edit) << edit << "button";
        QTest::addRow("%s, then Delete twice", edit) << edit << "delete";
        QTest::addRow("%s, then Delete and Return", edit) << edit << "return";
        QTest::addRow("%s, then Ctrl+D", edit) << edit << "duplicate";
    }
}

// A frame deleted or duplicated after an edit leaves the edit in the history: Ctrl+Z undoes it,
// Ctrl+Y does it again, and the other frames stay as the change left them.
void TstRootEditing::undoAcrossRowChanges()
{
    QFETCH(QString, edit);
    QFETCH(QString, change);
    const QList<int> start = guids();
    const auto mirrorShown = [this](int index) {
        QQuickItem *mark = card(index)->findChild<QQuickItem *>(QStringLiteral("mirrorMark"));
        return mark && mark->isVisible();
    };
    QList<int> edited = start;
    if (edit == "mirror") {
        clickCard(1);
        click(item("mirrorButton"));
        QTRY_VERIFY(mirrorShown(1));
    } else {
        altDrag(2, 6);
        edited.move(2, 6);
        QCOMPARE(guids(), edited);
    }
    waitIdle();

    clickCard(8);
    QCOMPARE(model()->currentIndex(), 8);
    const int changed = start.at(8);
    const auto applyChange = [&](QList<int> order) {
        const int at = int(order.indexOf(changed));
        if (change == "duplicate")
            order.insert(at + 1, -1);
        else
            order.removeAt(at);
        return order;
    };
    if (change == "button") {
        click(item("deleteButton"));
        click(item("deleteButton"));
    } else if (change == "delete") {
        key(Qt::Key_Delete);
        key(Qt::Key_Delete);
    } else if (change == "return") {
        key(Qt::Key_Delete);
        key(Qt::Key_Return);
    } else {
        key(Qt::Key_D, Qt::ControlModifier);
    }
    QTRY_COMPARE(model()->framesCount(), frameCount + (change == "duplicate" ? 1 : -1));
    waitIdle();
    // The duplicate's new guid stands in the lists as -1.
    const auto shown = [&] {
        QList<int> order = guids();
        for (int &guid : order)
            if (!start.contains(guid))
                guid = -1;
        return order;
    };
    QCOMPARE(shown(), applyChange(edited));

    key(Qt::Key_Z, Qt::ControlModifier);
    waitIdle();
    QCOMPARE(shown(), applyChange(start));
    if (edit == "mirror")
        QTRY_VERIFY(!mirrorShown(1));

    key(Qt::Key_Y, Qt::ControlModifier);
    waitIdle();
    QCOMPARE(shown(), applyChange(edited));
    if (edit == "mirror")
        QTRY_VERIFY(mirrorShown(1));
}

void TstRootEditing::armedDeletionIsDisarmed_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("click on another card") << "card";
    QTest::newRow("click on the capture pane") << "pane";
    QTest::newRow("arrow key") << "right";
    QTest::newRow("select all") << "ctrl+a";
    QTest::newRow("escape") << "escape";
}

// Armed with two frames selected, then anything else done: a later Return, meant to capture,
// deletes nothing, and the Delete button no longer asks.
void TstRootEditing::armedDeletionIsDisarmed()
{
    QFETCH(QString, action);
    clickCard(3, Qt::ControlModifier);
    clickCard(4, Qt::ControlModifier);
    QCOMPARE(model()->selectedCount(), 2);
    key(Qt::Key_Delete);
    auto *deleteButton = item("deleteButton");
    QVERIFY(deleteButton);
    QVERIFY(model()->deletionConfirmed());
    QVERIFY(deleteButton->property("confirmState").toBool());

    if (action == "card")
        clickCard(8);
    else if (action == "pane")
        click(findByText(capturePane(), QStringLiteral("Prefix")));
    else if (action == "right")
        key(Qt::Key_Right);
    else if (action == "ctrl+a")
        key(Qt::Key_A, Qt::ControlModifier);
    else if (action == "escape")
        key(Qt::Key_Escape);
    QVERIFY(!model()->deletionConfirmed());
    QVERIFY(!deleteButton->property("confirmState").toBool());

    key(Qt::Key_Return);
    waitIdle();
    QCOMPARE(model()->framesCount(), frameCount);
}

void TstRootEditing::armedDeletionIsConfirmed_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("selection"); // frames 3 and 4 selected; else frame 3 only clicked
    QTest::addColumn<QString>("confirm");
    for (const char *tab : {"capture", "timing"}) {
        for (const bool selection : {true, false}) {
            const char *what = selection ? "selection" : "current frame";
            QTest::addRow("%s, %s, Delete again", tab, what) << tab << selection << "delete";
            QTest::addRow("%s, %s, Return", tab, what) << tab << selection << "return";
            QTest::addRow("%s, %s, keypad Enter", tab, what) << tab << selection << "enter";
            QTest::addRow("%s, %s, the Delete button", tab, what) << tab << selection << "button";
        }
    }
}

// What confirms an armed deletion deletes the selection, or the current frame without one,
// and the Delete button no longer asks.
void TstRootEditing::armedDeletionIsConfirmed()
{
    QFETCH(QString, tab);
    QFETCH(bool, selection);
    QFETCH(QString, confirm);
    if (tab == "timing") {
        click(item("timingTabButton"));
        QTRY_COMPARE(global()->currentActiveTab(), int(Ek::TimingTab));
    }
    clickCard(3, selection ? Qt::ControlModifier : Qt::NoModifier);
    if (selection)
        clickCard(4, Qt::ControlModifier);
    QList<int> expected = guids();
    expected.remove(3, selection ? 2 : 1);
    QTRY_COMPARE(highlightedCard(), selection ? 0 : 3);
    key(Qt::Key_Delete);
    QVERIFY(model()->deletionConfirmed());
    if (confirm == "delete")
        key(Qt::Key_Delete);
    else if (confirm == "return")
        key(Qt::Key_Return);
    else if (confirm == "enter")
        key(Qt::Key_Enter, Qt::KeypadModifier);
    else
        click(item("deleteButton"));
    QTRY_COMPARE(guids(), expected);
    waitIdle();
    QVERIFY(!item("deleteButton")->property("confirmState").toBool());
    QCOMPARE(model()->framesCount(), frameCount - (selection ? 2 : 1));
}

void TstRootEditing::deleteRefusedForUnseenFrames_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("playback runs") << "playing";
    QTest::newRow("video tab") << "video";
    QTest::newRow("maximized capture") << "maximized";
}

void TstRootEditing::deleteRefusedForUnseenFrames()
{
    QFETCH(QString, situation);
    if (situation == "playing") {
        global()->setMainTabsState(QStringLiteral("timingUIisOn"));
        QTRY_VERIFY(item("timelineBox")->isVisible());
        key(Qt::Key_Space);
        QTRY_VERIFY(model()->playing());
    } else if (situation == "video") {
        click(findByText(m_window->rootObject(), QStringLiteral("Video")));
        QTRY_VERIFY(!item("timelineBox")->isVisible());
    } else {
        key(Qt::Key_F6);
        QTRY_VERIFY(!item("timelineBox")->isVisible());
    }
    key(Qt::Key_Delete);
    key(Qt::Key_Delete);
    waitIdle();
    QVERIFY(!model()->deletionConfirmed());
    if (situation == "playing") {
        key(Qt::Key_Space);
        QTRY_VERIFY(!model()->playing());
    }
    QCOMPARE(model()->framesCount(), frameCount);
}

// With a first frame index of 1, every number shown is the card's badge, and a number typed
// into the frame field is one of those.
void TstRootEditing::frameNumbersCountFromStartIndex()
{
    model()->setStartIndex(1);
    global()->setMainTabsState(QStringLiteral("timingUIisOn"));
    model()->setTimelineRangeStart(4);
    model()->setTimelineRangeEnd(frameCount - 1);
    clickCard(24);
    QCOMPARE(model()->currentIndex(), 24);
    auto *frameField = item("frameField");
    auto *rangeStart = item("rangeStartField");
    auto *rangeEnd = item("rangeEndField");
    QVERIFY(frameField && rangeStart && rangeEnd);
    QVERIFY(rangeStart->isVisible() && rangeEnd->isVisible());
    QTRY_COMPARE(frameField->property("text").toString(), QStringLiteral("25"));
    QTRY_COMPARE(rangeStart->property("text").toString(), QStringLiteral("5"));
    QTRY_COMPARE(rangeEnd->property("text").toString(), QString::number(frameCount));
    QCOMPARE(item("positionControl")->property("currentLabel").toString(), QStringLiteral("25"));

    // The number typed is the one on the card that becomes current.
    click(frameField->property("inputField").value<QQuickItem *>());
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), '1');
    QTest::keyClick(m_window.get(), '0');
    key(Qt::Key_Return);
    QTRY_COMPARE(model()->currentIndex(), 9);
    QTRY_COMPARE(highlightedCard(), 9);
    QTRY_COMPARE(frameField->property("text").toString(), QStringLiteral("10"));

    // The last frame's number with a start index that changes while it is current.
    model()->setStartIndex(0);
    model()->setCurrentIndex(frameCount - 1);
    model()->setStartIndex(3);
    QTRY_COMPARE(frameField->property("text").toString(), QString::number(frameCount - 1 + 3));
    QTRY_COMPARE(rangeEnd->property("text").toString(), QString::number(frameCount - 1 + 3));
}

// Dragged to its far end, the quantity slider sets the largest quantity, and the panel says so.
void TstRootEditing::duplicateQuantityShowsTheValueSet()
{
    model()->setDuplicateQuantity(dupliQuantityMin);
    QQuickItem *panel = findByText(item("timelineBox"), QStringLiteral("Duplicate"));
    click(panel);
    auto *slider = item("quantitySlider");
    QVERIFY(slider);
    QTRY_VERIFY(slider->isVisible());
    const QPointF grip(slider->property("handleX").toReal() + slider->property("handlerSize").toReal() / 2,
                       slider->height() / 2);
    const QPoint p = slider->mapToScene(grip).toPoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, p);
    QTest::mouseMove(m_window.get(), p + QPoint(40, 0));
    QTest::mouseMove(m_window.get(), p + QPoint(int(slider->width()) + 40, 0));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, p + QPoint(int(slider->width()) + 40, 0));
    QCOMPARE(model()->duplicateQuantity(), dupliQuantityMax);
    auto *text = item("quantityText");
    QVERIFY(text && text->isVisible());
    QCOMPARE(text->property("text").toString(), QStringLiteral("Quantity: %1").arg(dupliQuantityMax));
    // The open panel lies in the window's root, above the timeline.
    QVERIFY(findByText(m_window->rootObject(), QStringLiteral("Insert %1 duplicates").arg(dupliQuantityMax)));
    model()->setDuplicateQuantity(dupliQuantityMin);
}

// After an edit the current frame's card is in the middle of the strip, also when it was out
// of view.
void TstRootEditing::currentFrameCentredAfterEdit()
{
    clickCard(15);
    key(Qt::Key_Home);
    QTRY_COMPARE(list()->property("contentX").toReal(), list()->property("originX").toReal());
    key(Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(model()->framesCount(), frameCount + 1);
    waitIdle();
    QCOMPARE(model()->currentIndex(), 15);
    QQuickItem *c = cardAt(15);
    QVERIFY(c);
    const qreal middle = list()->mapToScene(QPointF(list()->width() / 2, 0)).x();
    QTRY_VERIFY2(qAbs(c->mapToScene(QPointF(c->width() / 2, 0)).x() - middle) <= c->width() / 2,
                 qPrintable(QString::number(c->mapToScene(QPointF(c->width() / 2, 0)).x() - middle)));
    QCOMPARE(highlightedCard(), 15);
}

void TstRootEditing::escapeLeavesFullScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("preview window") << int(Ek::PreviewWindow);
    QTest::newRow("lightbox window") << int(Ek::LightboxWindow);
}

// F11 (or the button) puts a sub-window in full screen; Escape there brings it back.
void TstRootEditing::escapeLeavesFullScreen()
{
    QFETCH(int, type);
    m_window->subWindow(type);
    QPointer<SubWindow> sub = m_window->subWindowOf(type);
    QVERIFY(sub);
    const auto closeWindow = qScopeGuard([&] {
        if (sub)
            sub->close();
    });
    QVERIFY(QTest::qWaitForWindowExposed(sub.data()));
    if (type == Ek::PreviewWindow) {
        QTest::keyClick(sub.data(), Qt::Key_F11);
    } else {
        auto *button = sub->rootObject()->findChild<QQuickItem *>(QStringLiteral("fullscreenButton"));
        QVERIFY(button);
        QTest::mouseClick(sub.data(), Qt::LeftButton, {}, centreOf(button));
    }
    QTRY_VERIFY(sub->isFullscreen());
    QTest::keyClick(sub.data(), Qt::Key_Escape);
    QTRY_VERIFY(!sub->isFullscreen());
    QVERIFY(!m_window->isFullscreen());
}

// The file the capture saves already holds the range that takes in the new frame.
void TstRootEditing::captureExtendsSavedRange()
{
    model()->setTimelineRangeStart(0);
    model()->setTimelineRangeEnd(frameCount - 1);
    QVERIFY(m_window->saveProjectXmlFile(Ek::SaveProjectXMLonly));
    global()->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(global()->connected() && global()->ready(), 15000);
    global()->globalDismiss();
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(model()->framesCount(), frameCount + 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(global()->capturingInprogress(), -1, 30000);

    QDomDocument doc;
    QFile file(m_project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(doc.setContent(&file));
    QCOMPARE(doc.elementsByTagName(QStringLiteral("Frame")).count(), frameCount + 1);
    QString end;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.hasAttribute(QStringLiteral("timelineRangeEnd")))
            end = e.attribute(QStringLiteral("timelineRangeEnd"));
    }
    QCOMPARE(end, QString::number(frameCount));
    global()->capturingDeviceDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!global()->connected(), 10000);
}

// The Prefix check box's state is stored: the program started again shows it checked (before a
// project, whose file holds its own choice, is opened).
void TstRootEditing::prefixCheckBoxIsStored()
{
    QQuickItem *pane = capturePane();
    click(findByText(pane, QStringLiteral("Prefix")));
    QQuickItem *check = nullptr;
    QTRY_VERIFY((check = findByText(pane, QStringLiteral("Prefix:"))) != nullptr);
    QVERIFY(!global()->useFrameNameMask());
    click(check);
    QVERIFY(global()->useFrameNameMask());
    QCOMPARE(QSettings(vendorName, productEditionName).value(QStringLiteral("useFrameNameMask")).toBool(), true);

    start(false, false);
    pane = capturePane();
    // The pane's tab column slides into place after the start.
    QTRY_VERIFY(pane->mapRectToScene(pane->boundingRect()).contains(centreOf(findByText(pane, QStringLiteral("Prefix")))));
    click(findByText(pane, QStringLiteral("Prefix")));
    QTRY_VERIFY((check = findByText(pane, QStringLiteral("Prefix:"))) != nullptr);
    QVERIFY(global()->useFrameNameMask());
    // The knob's eye is lit.
    QTest::qWait(50);
    const QPoint eye = check->mapToScene(QPointF((check->property("size").toReal() - 2) / 2, check->height() / 2)).toPoint();
    QCOMPARE(QColor(m_window->grabWindow().pixel(eye)), QColor("#CDCDCD"));

    click(check);
    QVERIFY(!global()->useFrameNameMask());
    QCOMPARE(QSettings(vendorName, productEditionName).value(QStringLiteral("useFrameNameMask")).toBool(), false);
    start(true);
}

QTEST_MAIN(TstRootEditing)

#include "tst_rootediting.moc"
