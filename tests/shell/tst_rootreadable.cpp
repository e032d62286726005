// What the user must read stays in sight in the real root, used with the mouse and the keys: the
// messages box opens inside the window, the recent projects' dialog goes once a project opens
// from it, the range panel covers no card, and the number fields give the keys back and keep
// their text inside their box.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether `o` is an instance of the QML type `type`.
bool isOfQmlType(const QObject *o, const char *type)
{
    // The engine names the class of a type written in QML after its file, then "_QMLTYPE_" and a
    // number that can differ from run to run, so only the front part is compared. With the marker
    // included, "NumberInput3" does not match a class "NumberInput30_QMLTYPE_7".
    return QByteArray(o->metaObject()->className()).startsWith(QByteArray(type) + "_QMLTYPE_");
}

// The item's whole box in scene coordinates, the same ones windowRect() uses, so the two can be
// compared directly.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString rectString(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// The rows share one window and one film project. Each test therefore calls ensure() and showTab()
// first, and whatever a row leaves open or moved is met by the next one.
class TstRootReadable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void messagesBoxOpensInsideTheWindow_data();
    void messagesBoxOpensInsideTheWindow();
    void recentProjectClosesTheDialog_data();
    void recentProjectClosesTheDialog();
    void rangePanelCoversNoCard_data();
    void rangePanelCoversNoCard();
    void numberFieldGivesTheKeysBack_data();
    void numberFieldGivesTheKeysBack();
    void longTextStaysInsideTheField_data();
    void longTextStaysInsideTheField();

private:
    // The film project open in `locale` at `size`; the window is kept for the next row in the
    // same language.
    void ensure(const QString &locale, QSize size = QSize(1024, 738));
    void showTab(const QString &state);
    // The first match in the order of itemsUnder(), or nullptr. isVisible() is also false when a
    // parent is hidden, but it stays true for an item that is transparent or outside the window;
    // callers that care check that themselves.
    QQuickItem *named(const QString &name) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->objectName() == name && i->isVisible())
                return i;
        return nullptr;
    }
    QQuickItem *ofType(const char *type) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (isOfQmlType(i, type) && i->isVisible())
                return i;
        return nullptr;
    }
    // Looked up with findChild and not named(), because the callers also ask about the host while
    // it is hidden.
    QQuickItem *dialogHost() const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QStringLiteral("dialog"));
    }
    void click(QQuickItem *item) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item)); }
    void key(Qt::Key k) { QTest::keyClick(m_window.get(), k); }
    // Sends one key click per character. The conversion to Latin-1 limits this to plain
    // characters; the rows type digits and spaces.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    QRectF windowRect() const { return QRectF(0, 0, m_window->width(), m_window->height()); }

    // Declared before m_window, so it is destroyed after it: the project files outlast the window
    // that has them open.
    QTemporaryDir m_dir;
    QString m_film;
    // The language the present window was started in; ensure() compares it with the one asked for.
    QString m_locale;
    RootWindow m_window;
};

void TstRootReadable::initTestCase()
{
    Startup::registerQmlTypes();
    m_film = writeTestProject(m_dir.path(), "film", 12, [](int n, bool reference) {
        return filmFrame(n, QSize(320, 240), reference, true);
    });
    // An empty path means the project was not written, and no test could run without it.
    QVERIFY(!m_film.isEmpty());
}

void TstRootReadable::init()
{
    // Qt Test drops these patterns after each test function, so they are set in init() and not
    // once in initTestCase(). The "^" belongs to "qrc:/" alone; "Binding loop" matches anywhere in
    // a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/|Binding loop")));
}

void TstRootReadable::cleanupTestCase()
{
    m_window.stop();
}

void TstRootReadable::ensure(const QString &locale, QSize size)
{
    // A new window is started for another language, and also when another project is open, as
    // recentProjectClosesTheDialog() leaves one. Otherwise the running window is reused.
    if (!m_window || m_locale != locale || m_window->projPath() != m_film) {
        m_locale = locale;
        QVERIFY(m_window.start(locale, {QStringLiteral("kelvora"), m_film}, size));
        QVERIFY(m_window.waitForProject());
        // A second after the load the last frame becomes current.
        QTRY_COMPARE(m_window->framesModel()->currentIndex(), m_window->framesModel()->framesCount() - 1);
    }
    // A reused window may still have the size of the previous row. The root item follows the
    // resize later, so its size is awaited before any geometry is read.
    if (m_window->size() != size) {
        m_window->resize(size);
        QTRY_COMPARE(m_window->rootObject()->size(), QSizeF(size));
    }
    QTRY_VERIFY(!dialogHost()->isVisible());
}

void TstRootReadable::showTab(const QString &state)
{
    m_window->webcamGlobal()->setMainTabsState(state);
    // The tests look items up by visibility, so the layout must have switched before they search.
    QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), state);
}

void TstRootReadable::messagesBoxOpensInsideTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    // The language is the outer loop on purpose: ensure() starts a window per language and only
    // resizes it for the next sizes, so these six rows need two starts, not six.
    for (const char *locale : {"en_US", "ru_RU"})
        for (const QSize size : {QSize(1024, 738), QSize(1600, 1000), QSize(1920, 1080)})
            QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
}

// The warning sign at the top right opens the list of messages, which the user can read whole.
void TstRootReadable::messagesBoxOpensInsideTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    ensure(locale, size);
    showTab(QStringLiteral("captureUIisOn"));
    WebcamGlobal *g = m_window->webcamGlobal();
    g->appendMessage(Ek::FileMessage, Ek::Warning, QStringLiteral("Frame #3 was skipped"));
    g->appendMessage(Ek::RobotMessage, Ek::Error, QStringLiteral("The play range 0-40 holds no frames"));

    QQuickItem *box = ofType("MessagesBox");
    QVERIFY(box);
    // Aims near the top left corner of the box, where click() would aim at its centre.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, box->mapToScene(QPointF(10, 10)).toPoint());
    QTRY_VERIFY(box->property("open").toBool());
    QQuickItem *panel = named(QStringLiteral("messagesPanel"));
    QVERIFY(panel);
    // Width and height are both awaited before measuring, since a panel that is still growing
    // could fit in the window when the full one does not.
    QTRY_COMPARE(panel->width(), 312.0);
    QTRY_COMPARE(panel->height(), box->property("maxListHeight").toReal() + 19);
    QVERIFY2(windowRect().contains(sceneRect(panel)), qPrintable(rectString(sceneRect(panel))));
    int entries = 0;
    for (QQuickItem *entry : itemsUnder(panel)) {
        if (!isOfQmlType(entry, "InfoElement") || !entry->isVisible())
            continue;
        ++entries;
        QVERIFY2(windowRect().contains(sceneRect(entry)), qPrintable(rectString(sceneRect(entry))));
    }
    // At least two, not exactly two: the window is shared, so messages from earlier rows may be
    // listed as well.
    QVERIFY(entries >= 2);

    // Closed by the bar at its foot.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                      panel->mapToScene(QPointF(panel->width() / 2, panel->height() - 9)).toPoint());
    QTRY_VERIFY(!box->property("open").toBool());
}

void TstRootReadable::recentProjectClosesTheDialog_data()
{
    QTest::addColumn<int>("frames");
    QTest::newRow("a project with no frames") << 0;
    QTest::newRow("a project with frames") << 3;
}

// F3 shows the recent projects; a click on one opens it and the dialog goes.
void TstRootReadable::recentProjectClosesTheDialog()
{
    QFETCH(int, frames);
    // Gives "recent0" and "recent3". The name is also the text by which the entry is found in the
    // dialog below.
    const QString name = QStringLiteral("recent%1").arg(frames);
    const QString path = writeTestProject(m_dir.path(), name, frames, [](int n, bool) {
        return plainPicture(QSize(64, 48), QColor::fromHsv(n * 60, 200, 200));
    });
    ensure(QStringLiteral("en_US"));
    // Once opened, it is among the recent projects; then the film again.
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "openProject", Q_ARG(QVariant, path)));
    // The path and the loaded flag are awaited together, as the path alone does not tell that
    // loading is over.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projPath() == path && m_window->projectLoaded(), 10000);
    QTRY_VERIFY(!dialogHost()->isVisible());
    // Without going back to the film, the check after the click would hold already, with the click
    // doing nothing.
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "openProject", Q_ARG(QVariant, m_film)));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projPath() == m_film && m_window.waitForProject(), 10000);
    QTRY_VERIFY(!dialogHost()->isVisible());

    key(Qt::Key_F3);
    QQuickItem *entry = nullptr;
    // The lambda is run again until it finds the entry, and the same expression stores the result
    // for the click.
    QTRY_VERIFY((entry = [&]() -> QQuickItem * {
        QQuickItem *dialog = named(QStringLiteral("lastProjectsDialog"));
        // Waits for the host to be fully opaque, so the click does not come while the dialog is
        // still appearing.
        if (!dialog || dialogHost()->opacity() < 1)
            return nullptr;
        for (QQuickItem *i : itemsUnder(dialog))
            if (i->isVisible() && i->property("text").toString() == name)
                return i;
        return nullptr;
    }()));
    click(entry);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projPath() == path && m_window->projectLoaded()
                                     && m_window->framesModel()->framesCount() == frames,
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(!dialogHost()->isVisible(), 5000);
    // A hidden host is not enough: the dialog's address must be cleared too.
    QCOMPARE(m_window->qmlDialogUrl(), QString());
}

void TstRootReadable::rangePanelCoversNoCard_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    for (const char *locale : {"en_US", "ru_RU"})
        for (const QSize size : {QSize(1024, 738), QSize(1600, 1000)})
            QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
}

// On the timing tab the range panel lies in a row of its own, at the foot of the strip or, dragged
// up by its handle, at its top.
void TstRootReadable::rangePanelCoversNoCard()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    ensure(locale, size);
    showTab(QStringLiteral("timingUIisOn"));
    QQuickItem *panel = named(QStringLiteral("rangePanel"));
    QVERIFY(panel);
    // Lists the cards in the window that the panel overlaps, as text, so a failed comparison
    // prints where they are; an empty string means none. Edges that only touch do not count: a
    // card ending at y 600 is clear of a panel starting at 600.
    const auto covered = [&] {
        QStringList cards;
        // Read on every call, because the panel moves between the checks.
        const QRectF over = sceneRect(panel);
        for (QQuickItem *box : itemsUnder(named(QStringLiteral("timelineList"))))
            if (box->objectName() == QLatin1String("cardBox") && box->isVisible()
                    && windowRect().intersects(sceneRect(box)) && sceneRect(box).intersects(over))
                cards << rectString(sceneRect(box));
        return cards.join(QLatin1String("; "));
    };
    // Presses 9 pixels from the panel's left edge at half its height, then moves in ten steps. For
    // dy = -200 the pointer goes to -20, -40 and so on to -200, where it is released. The start is
    // taken from where the panel is now, so drags can follow one another.
    const auto drag = [&](qreal dy) {
        const QPoint from = panel->mapToScene(QPointF(9, panel->height() / 2)).toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window.get(), from + QPoint(0, qRound(dy * step / 10)), 5);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, from + QPoint(0, qRound(dy)));
    };
    QQuickItem *strip = named(QStringLiteral("timelineList"))->parentItem();
    QTRY_COMPARE(covered(), QString());
    // At the foot the panel's lower edge meets the strip's: 40 high in a strip of 300, it would
    // have y 260.
    QCOMPARE(panel->y() + panel->height(), strip->height());

    drag(-panel->y());
    QTRY_COMPARE(panel->y(), 0.0);
    QTRY_COMPARE(covered(), QString());
    // The fallback of 100 keeps a setting that was never stored from passing as 0.
    QCOMPARE(m_window->getSetting(QStringLiteral("floatingRowY"), 100).toInt(), 0);

    // From the top, this is further than the panel can go, by its own height, so it must stop at
    // the foot. It also puts the panel back where the next row expects it.
    drag(strip->height());
    QTRY_COMPARE(panel->y() + panel->height(), strip->height());
    QTRY_COMPARE(covered(), QString());
}

void TstRootReadable::numberFieldGivesTheKeysBack_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    // The card number current after leaving the field; -1: the one current before.
    QTest::addColumn<int>("current");
    // The one row whose value moves the current card: 4 after Return, then 5 after Right and 3
    // after two Lefts. The rows with -1 stay at 6 and go to 7 and 5.
    QTest::newRow("frame number, Return") << "captureUIisOn" << "frameField" << "4" << "Return" << 4;
    QTest::newRow("frame number, Escape") << "captureUIisOn" << "frameField" << "4" << "Escape" << -1;
    QTest::newRow("frame number, click on the preview") << "captureUIisOn" << "frameField" << "4" << "click" << -1;
    QTest::newRow("fps, Return") << "captureUIisOn" << "fpsField" << "12" << "Return" << -1;
    QTest::newRow("range start, Return") << "timingUIisOn" << "rangeStartField" << "2" << "Return" << -1;
    QTest::newRow("range end, Escape") << "timingUIisOn" << "rangeEndField" << "9" << "Escape" << -1;
    QTest::newRow("range end, click on the preview") << "timingUIisOn" << "rangeEndField" << "9" << "click" << -1;
    QTest::newRow("display area, Return") << "timingUIisOn" << "displayAreaSize" << "300" << "Return" << -1;
}

// After a value is typed and the field left, the arrow keys step through the frames again.
void TstRootReadable::numberFieldGivesTheKeysBack()
{
    QFETCH(QString, state);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(int, current);
    ensure(QStringLiteral("en_US"));
    showTab(state);
    FramesModel *model = m_window->framesModel();
    // A card with neighbours on both sides, so the arrow keys have room to move either way.
    model->setCurrentIndex(6);
    QQuickItem *box = named(field);
    QVERIFY(box);
    // The display area is a pair of fields: the first one, its width.
    if (field == QLatin1String("displayAreaSize"))
        for (QQuickItem *i : itemsUnder(box))
            if (isOfQmlType(i, "NumberInput3") && i->isVisible()) {
                // Changing `box` here does not disturb the loop, whose list was made from the old
                // value; the break keeps the first field.
                box = i;
                break;
            }
    QQuickItem *input = nullptr;
    for (QQuickItem *i : itemsUnder(box))
        if (i->objectName() == QLatin1String("numberFieldInput"))
            input = i;
    QVERIFY(input);
    if (field == QLatin1String("frameField"))
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("6"));
    // Read only after the frame field has caught up with card 6, or an older number would be taken
    // as the text to be restored.
    const QString shownBefore = input->property("text").toString();

    click(input);
    QTRY_VERIFY(input->hasActiveFocus());
    // Selects the old text so that typing replaces it; otherwise 4 would be added to the 6 already
    // there.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    type(typed);
    if (leave == QLatin1String("click")) {
        // A corner of the picture, away from what the picture shows in its middle.
        QQuickItem *preview = state.startsWith(QLatin1String("capture"))
                ? m_window->rootObject()->property("captureDisplay").value<QQuickItem *>()
                : ofType("QRamPreview");
        QVERIFY(preview && preview->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, preview->mapToScene(QPointF(20, 20)).toPoint());
    } else {
        key(leave == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    }
    QTRY_VERIFY2(!input->hasActiveFocus(), qPrintable(field + " keeps the keys"));
    // Escape and a click elsewhere must bring the old text back. Return accepts the value, so its
    // text may differ.
    if (leave != QLatin1String("Return"))
        QCOMPARE(input->property("text").toString(), shownBefore);
    const int before = current >= 0 ? current : 6;
    QTRY_COMPARE(model->currentIndex(), before);

    key(Qt::Key_Right);
    QTRY_COMPARE(model->currentIndex(), before + 1);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    // Two steps left end one card before the start, so this cannot pass by merely returning to it.
    QTRY_COMPARE(model->currentIndex(), before - 1);
    // Home brings the strip back to its first card.
    QQuickItem *list = named(QStringLiteral("timelineList"));
    // Scrolls away first, so that Home has something to undo. Positions are taken from originX
    // because a list's content need not begin at 0.
    list->setProperty("contentX", list->property("originX").toReal() + 200);
    key(Qt::Key_Home);
    QTRY_COMPARE(list->property("contentX").toReal(), list->property("originX").toReal());
}

void TstRootReadable::longTextStaysInsideTheField_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("frame number") << "captureUIisOn" << "frameField" << "123456789012";
    // Only three digits, but the eight spaces between them make the text wide.
    QTest::newRow("fps with stray spaces") << "captureUIisOn" << "fpsField" << "1    2    5";
    QTest::newRow("range start") << "timingUIisOn" << "rangeStartField" << "123456789012";
}

// What is typed past the field's width scrolls inside its box: around the box nothing changes.
void TstRootReadable::longTextStaysInsideTheField()
{
    QFETCH(QString, state);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    ensure(QStringLiteral("en_US"));
    showTab(state);
    QQuickItem *input = nullptr;
    for (QQuickItem *i : itemsUnder(named(field)))
        if (i->objectName() == QLatin1String("numberFieldInput"))
            input = i;
    QVERIFY(input);
    click(input);
    QTRY_VERIFY(input->hasActiveFocus());
    // Beside the box, left and right, at the height of its text.
    const QRectF box = sceneRect(input->parentItem());
    // Two strips 38 pixels wide, each 2 pixels off the box so that its own edge is left out. For a
    // box starting at x 100 the left one spans 60 to 98.
    const QList<QRect> beside = {QRectF(box.left() - 40, box.top() + 3, 38, box.height() - 6).toRect(),
                                 QRectF(box.right() + 2, box.top() + 3, 38, box.height() - 6).toRect()};
    // Taken once the field has focus, so that a change of look on focus is not counted as a
    // difference.
    const QImage before = m_window->grabWindow();
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    type(typed);
    QTRY_VERIFY(input->property("text").toString().size() == typed.size());
    // Makes sure the text really is wider than the field; a text that fits would prove nothing.
    QVERIFY(input->property("contentWidth").toReal() > input->width());
    const QImage after = m_window->grabWindow();
    for (const QRect &r : beside)
        QVERIFY2(before.copy(r) == after.copy(r), qPrintable("drawn beside the field at " + rectString(r)));
    // Leaves the field without accepting the overlong text, as the next row uses the same window.
    key(Qt::Key_Escape);
    QTRY_VERIFY(!input->hasActiveFocus());
}

// Creates the application, then runs the private slots in the order they are declared, between
// initTestCase() and cleanupTestCase(). The moc file is included after it because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TstRootReadable)
#include "tst_rootreadable.moc"
