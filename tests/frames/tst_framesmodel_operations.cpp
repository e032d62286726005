/*
 * Exercises the operations that change FramesModel's list: append, remove, move, duplicate,
 * mirror, clear and modify. A test builds a Fixture from a string, one frame per letter, performs
 * the operation and then compares names, frame state, signals and undo records. Many tests read
 * the order twice, from the model and through the fixture's proxy, so that a view following the
 * model's rows is checked too. SignalLog records the order of signals and must be attached after
 * the preparation steps, or their signals would appear in the expected string. Expected debug
 * lines have to be announced before the call that prints them.
 */
#include "frames/framesmodel.h"
#include "framestestsupport.h"
#include "shell/ek.h"

#include <QIdentityProxyModel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The same order as the model's, as seen by a view through the proxy.
QString viewNames(const QAbstractItemModel &view, const FramesModel &m)
{
    QStringList list;
    for (int r = 0; r < view.rowCount(); ++r) {
        // The cast is unchecked, so callers must pass the identity proxy; another model type here
        // would be undefined behaviour. Mapping back to the source lets the name be read from the
        // model for the row the view shows.
        const QModelIndex source = static_cast<const QIdentityProxyModel &>(view).mapToSource(view.index(r, 0));
        list << m.data(source, Ek::CapFull).toString();
    }
    return list.join(',');
}

// Names of the view signals the model sends, in order. The model's own relay of rowsInserted
// to countChanged was connected first, so "count" comes before "inserted".
struct SignalLog
{
    // The connected lambdas write here through the captured this pointer. The log must therefore
    // stay where it was built, without being copied or moved, and the model must not send a
    // connected signal after the log is gone.
    QStringList names;
    explicit SignalLog(FramesModel *m)
    {
        // The outer lambda builds one slot per label. The label is kept as a bare pointer, which
        // holds because the callers pass string literals that live as long as the program.
        auto log = [this](const char *name) { return [this, name] { names << QString::fromLatin1(name); }; };
        QObject::connect(m, &QAbstractItemModel::rowsAboutToBeInserted, m, log("aboutToInsert"));
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m, log("inserted"));
        QObject::connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, m, log("aboutToRemove"));
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, log("removed"));
        QObject::connect(m, &QAbstractItemModel::rowsAboutToBeMoved, m, log("aboutToMove"));
        QObject::connect(m, &QAbstractItemModel::rowsMoved, m, log("moved"));
        QObject::connect(m, &QAbstractItemModel::dataChanged, m, log("data"));
        QObject::connect(m, &QAbstractItemModel::layoutAboutToBeChanged, m, log("aboutToLayout"));
        QObject::connect(m, &QAbstractItemModel::layoutChanged, m, log("layout"));
        QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, m, log("aboutToReset"));
        QObject::connect(m, &QAbstractItemModel::modelReset, m, log("reset"));
        QObject::connect(m, &FramesModel::countChanged, m, log("count"));
        QObject::connect(m, &FramesModel::timelineChanged, m, log("timeline"));
    }
    // An empty string means that none of the connected signals was sent, which is how the tests
    // check that a refused call had no effect on views.
    QString joined() const { return names.join(','); }
};

} // namespace

class TstFramesmodelOperations : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so the pattern is in force for all of
    // them. Any qWarning then fails the test, including those Qt prints about inconsistent model
    // changes. Debug messages are not affected.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void appendDefaults();
    void appendPositions_data();
    void appendPositions();
    void appendReadsTypedValues_data();
    void appendReadsTypedValues();
    void appendSignalsAndRange();
    void guidCounterAndClear();

    void removeDirect_data();
    void removeDirect();
    void removeRefusedWhileThreading();

    void moves_data();
    void moves();
    void moveRefusals();

    void duplicates_data();
    void duplicates();

    void mirrorAndClearWithUndo_data();
    void mirrorAndClearWithUndo();
    void modifyFrame_data();
    void modifyFrame();
    void modifyFrameRecords();
};

void TstFramesmodelOperations::appendDefaults()
{
    // The fixture starts without frames, so this append receives the first guid, 10000000. An
    // empty map leaves the picture names empty, which sets both cm and rm to 1, and the append
    // leaves no undo record.
    Fixture fx;
    fx.model.appendFrame({});
    QCOMPARE(fx.model.framesCount(), 1);
    QCOMPARE(fx.guid(0), 10000000);
    QCOMPARE(state(fx.model.frames().at(0)), "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=0");
    QCOMPARE(fx.model.undoCount(), 0);
}

void TstFramesmodelOperations::appendPositions_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("insertIndex");
    // Besides its name, this argument decides the side of insertion: true places the frame after
    // insertIndex, false places it at insertIndex. With abcde and index 2 the new row is 3 for
    // true and 2 for false.
    QTest::addColumn<bool>("storeForUndo");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty list") << "" << -1 << true << "x";
    QTest::newRow("after 2") << "abcde" << 2 << true << "a,b,c,x,d,e";
    QTest::newRow("at 2") << "abcde" << 2 << false << "a,b,x,c,d,e";
    QTest::newRow("after the last") << "abcde" << 4 << true << "a,b,c,d,e,x";
    QTest::newRow("at 0") << "abcde" << 0 << false << "x,a,b,c,d,e";
    // A negative index with storeForUndo true means the end of the list, not a place before row 0;
    // INT_MIN below gives the same result.
    QTest::newRow("default") << "abcde" << -1 << true << "a,b,c,d,e,x";
    QTest::newRow("past the list") << "abcde" << 9 << true << "a,b,c,d,e,x";
    // The position is clamped without overflowing (the sanitizer build reports an overflow).
    QTest::newRow("INT_MAX after") << "abcde" << INT_MAX << true << "a,b,c,d,e,x";
    // Index 5 is the furthest a five-frame list allows. INT_MAX is brought down to it here, while
    // for the row above adding 1 for "after" must not wrap round to a negative number.
    QTest::newRow("INT_MAX at") << "abcde" << INT_MAX << false << "a,b,c,d,e,x";
    QTest::newRow("INT_MIN") << "abc" << INT_MIN << true << "a,b,c,x";
}

void TstFramesmodelOperations::appendPositions()
{
    QFETCH(QString, before);
    QFETCH(int, insertIndex);
    QFETCH(bool, storeForUndo);
    QFETCH(QString, after);
    Fixture fx(before);
    QSignalSpy inserted(&fx.model, &QAbstractItemModel::rowsInserted);
    fx.model.appendFrame({{"capFull", "x"}}, false, insertIndex, storeForUndo);
    QCOMPARE(names(fx.model), after);
    QCOMPARE(viewNames(fx.proxy, fx.model), after);
    // Finds the row of the new frame from the expected string, so the signal and guid checks below
    // need no further data column.
    const int p = int(after.split(',').indexOf("x"));
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row. It has to agree with the real position,
    // since views place their rows by it.
    QCOMPARE(inserted.at(0).at(1).toInt(), p);
    // Guids follow the order of creation, not the row. The five fixture frames use 10000000 to
    // 10000004, so x gets 10000005 even when it lands at row 0.
    QCOMPARE(fx.guid(p), 10000000 + int(before.size()));
}

void TstFramesmodelOperations::appendReadsTypedValues_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("after");

    QTest::newRow("phase int") << QVariantMap{{"phase", 3}}
                               << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=3";
    // A number is accepted just when the variant holds an int. A double gives -1, although 3.0 is
    // a whole number, whereas an absent key gives 0.
    QTest::newRow("phase double") << QVariantMap{{"phase", 3.0}}
                                  << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=-1";
    QTest::newRow("static string") << QVariantMap{{"static", "2"}}
                                   << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=-1 ph=0";
    // The gc, gr, cm and rm values are not passed in the map: they follow from whether the full
    // picture names are present.
    QTest::newRow("pictures") << QVariantMap{{"capFull", "c"}, {"capTumb", "ct"}, {"refFull", "r"}, {"refTumb", "rt"}}
                              << "cf=c ct=ct rf=r rt=rt gc=1 gr=1 cm=0 rm=0 ig=0 mi=0 st=0 ph=0";
    QTest::newRow("flags") << QVariantMap{{"ingroup", true}, {"mirrored", true}, {"static", 1}}
                           << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=1 mi=1 st=1 ph=0";
    // A value of the wrong type is not converted: the int 1 does not become true and 5 does not
    // become the text "5". Flags fall back to false and names to empty.
    QTest::newRow("wrong types") << QVariantMap{{"mirrored", 1}, {"capFull", 5}}
                                 << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=0";
    // The guid comes from the model's own counter, and the two flags from the picture names. Here
    // cm is 0 because capFull is given and rm is 1 because refFull is not, against what the map
    // says.
    QTest::newRow("guid and missing flags ignored")
            << QVariantMap{{"guid", 12345678}, {"capFull", "c"}, {"capfullmissing", true}, {"reffullmissing", false}}
            << "cf=c ct= rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0";
}

void TstFramesmodelOperations::appendReadsTypedValues()
{
    QFETCH(QVariantMap, map);
    QFETCH(QString, after);
    Fixture fx;
    fx.model.appendFrame(map);
    QCOMPARE(state(fx.model.frames().at(0)), after);
    QCOMPARE(fx.guid(0), 10000000);
}

void TstFramesmodelOperations::appendSignalsAndRange()
{
    Fixture fx("abc");
    // Pulls the range end back on purpose, so that the append below has something to extend.
    fx.model.setTimelineRangeEnd(0);
    SignalLog log(&fx.model);
    QSignalSpy captured(&fx.model, &FramesModel::addedJustCapturedFrame);
    QSignalSpy changed(&fx.model, &FramesModel::changed);
    fx.model.appendFrame({{"capFull", "x"}}, true, 0);
    // The first count is the relay from rowsInserted. The last one comes after the data signal, so
    // a listener hears countChanged twice for one append.
    QCOMPARE(log.joined(), "aboutToInsert,count,inserted,data,count");
    QCOMPARE(captured.size(), 1);
    // With automatic maximizing on, the end moves to the last index: four frames give 3. The
    // append itself does not send changed.
    QCOMPARE(fx.model.timelineRangeEnd(), 3);
    QCOMPARE(changed.size(), 0);

    // With maximizing off, the end stays at 1 although the list grows to five frames. This append
    // also leaves out the "just captured" argument, so the captured count stays at 1.
    fx.model.setAutoMaximizeRange(false);
    fx.model.setTimelineRangeEnd(1);
    fx.model.appendFrame({});
    QCOMPARE(fx.model.timelineRangeEnd(), 1);
    QCOMPARE(captured.size(), 1);
}

void TstFramesmodelOperations::guidCounterAndClear()
{
    Fixture fx("abc");
    fx.model.switchSelectionOnSingleFrame(1);
    QSignalSpy removed(&fx.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&fx.model, &FramesModel::changed);
    fx.model.clear();
    QCOMPARE(fx.model.framesCount(), 0);
    QCOMPARE(removed.size(), 1);
    // Argument 2 is the last removed row. One signal covers rows 0 to 2, instead of one signal for
    // each frame.
    QCOMPARE(removed.at(0).at(2).toInt(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(fx.model.selectedCount(), 0);

    fx.model.appendFrame({});
    fx.model.appendFrame({});
    // Clearing a list that held frames restarts the counter, so the second new frame gets 10000001
    // and not 10000004.
    QCOMPARE(fx.guid(1), 10000001);
    fx.model.clear();
    fx.model.clear(); // an empty list keeps the counter
    fx.model.appendFrame({});
    QCOMPARE(fx.guid(0), 10000000);
    // Removing the last remaining frame empties the list but does not restart the counter. The
    // clear that follows finds nothing to do, so the next guid is 10000001.
    fx.model.removeSingleFrame(0, true, true);
    fx.model.clear();
    // The two clears that had frames and the removal account for these three; a clear on an empty
    // list does not count as a change.
    QCOMPARE(changed.size(), 3);
    fx.model.appendFrame({});
    QCOMPARE(fx.guid(0), 10000001);
}

void TstFramesmodelOperations::removeDirect_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("selected"); // -1: nothing selected
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("debug");

    // With target -1 the model picks the frame itself: a selected frame comes first, otherwise the
    // current one, which the test sets to index 2 (c). An explicit index wins over the selection,
    // as the "by index" row shows.
    QTest::newRow("current frame") << -1 << -1 << "a,b,d" << "";
    QTest::newRow("newest selected") << -1 << 1 << "a,c,d" << "";
    QTest::newRow("by index") << 0 << 1 << "b,c,d" << "";
    QTest::newRow("bad index") << 4 << -1 << "a,b,c,d" << "Bad index 4, count = 4";
}

void TstFramesmodelOperations::removeDirect()
{
    QFETCH(int, target);
    QFETCH(int, selected);
    QFETCH(QString, after);
    QFETCH(QString, debug);
    Fixture fx("abcd");
    fx.model.setCurrentIndex(2);
    if (selected >= 0)
        fx.model.switchSelectionOnSingleFrame(selected);
    // Set beforehand so that the test can see it being used up: a successful removal resets it to
    // false, while a bad index leaves it true.
    fx.model.setDeletionConfirmed(true);
    SignalLog log(&fx.model);
    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    // A bad index also returns true although nothing is removed. False is the answer while an
    // action is running, see removeRefusedWhileThreading().
    QVERIFY(fx.model.removeSingleFrame(target, true, true));
    QCOMPARE(names(fx.model), after);
    QCOMPARE(viewNames(fx.proxy, fx.model), after);
    QCOMPARE(fx.model.deletionConfirmed(), !debug.isEmpty());
    if (debug.isEmpty()) {
        // One reset, no row signals inside it; the count still follows.
        QCOMPARE(log.joined(), "aboutToReset,count,reset,timeline");
        // The index is kept as a number and does not follow the frame. After removing a, index 2
        // shows d instead of c. The range end drops from 3 to 2 with the list.
        QCOMPARE(fx.model.currentIndex(), 2);
        QCOMPARE(fx.model.timelineRangeEnd(), 2);
    } else {
        QCOMPARE(log.joined(), "");
    }
}

void TstFramesmodelOperations::removeRefusedWhileThreading()
{
    Fixture fx("abcd");
    // The mirror action works on the selection, so a frame must be selected for it to have work.
    fx.model.switchSelectionOnSingleFrame(0);
    fx.model.setSelectedMirrored();
    // The action may be over before this line, and then the refusals below could not be observed.
    // Skipping keeps the result independent of timing.
    if (!fx.model.threading())
        QSKIP("the mirror action finished at once: no running action to test against");
    // From here to the name check nothing may turn the event loop, or the action could finish and
    // the calls would no longer be refused.
    QVERIFY(!fx.model.removeSingleFrame(-1, true, true));
    fx.model.moveSingleFrame(1, 2, true);
    fx.model.duplicateSingleFrame(1, 1, true);
    QTest::ignoreMessage(QtDebugMsg, "clear()");
    fx.model.clear();
    QCOMPARE(names(fx.model), "a,b,c,d");
    // Waits with the event loop running so that the action can deliver its result. The refused
    // calls must not have disturbed it: frame 0 still ends up mirrored.
    QTRY_VERIFY(!fx.model.threading());
    QVERIFY(fx.model.frames().at(0).mirrored);
}

void TstFramesmodelOperations::moves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after");
    // Qt counts the destination before the row is taken out. Moving forward from 1 to 4 is
    // therefore announced as 5, one past the target, while moving back from 4 to 1 is announced as
    // 1.
    QTest::addColumn<int>("destination"); // in the views' numbering
    QTest::addColumn<QString>("log");

    const QString far = "aboutToMove,moved";
    // Swapping two neighbours sends a data and a layout change in addition to the move.
    const QString near = "aboutToMove,moved,data,aboutToLayout,layout";
    QTest::newRow("1 to 4") << 1 << 4 << "a,c,d,e,b,f" << 5 << far;
    QTest::newRow("4 to 1") << 4 << 1 << "a,e,b,c,d,f" << 1 << far;
    QTest::newRow("0 to 5") << 0 << 5 << "b,c,d,e,f,a" << 6 << far;
    QTest::newRow("neighbour forward") << 2 << 3 << "a,b,d,c,e,f" << 4 << near;
    QTest::newRow("neighbour back") << 3 << 2 << "a,b,d,c,e,f" << 2 << near;
}

void TstFramesmodelOperations::moves()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, after);
    QFETCH(int, destination);
    QFETCH(QString, log);
    Fixture fx("abcdef");
    SignalLog signalLog(&fx.model);
    QSignalSpy aboutToMove(&fx.model, &QAbstractItemModel::rowsAboutToBeMoved);
    fx.model.moveSingleFrame(from, to, true);
    QCOMPARE(names(fx.model), after);
    QCOMPARE(viewNames(fx.proxy, fx.model), after);
    QCOMPARE(signalLog.joined(), log + ",timeline");
    // The arguments of rowsAboutToBeMoved are source parent, first row, last row, destination
    // parent and destination row, hence 1 and 4.
    QCOMPARE(aboutToMove.at(0).at(1).toInt(), from);
    QCOMPARE(aboutToMove.at(0).at(4).toInt(), destination);
    QCOMPARE(fx.model.undoCount(), 1);

    // Undoing must send proper row signals as well, which is why the proxy's order is compared
    // again.
    fx.model.undo();
    QCOMPARE(names(fx.model), "a,b,c,d,e,f");
    QCOMPARE(viewNames(fx.proxy, fx.model), "a,b,c,d,e,f");
}

void TstFramesmodelOperations::moveRefusals()
{
    Fixture fx("abc");
    SignalLog log(&fx.model);
    // Moving a frame onto itself is dropped without a debug line, while the two bad indexes below
    // are each reported with the offending value, be it the source or the target.
    fx.model.moveSingleFrame(2, 2, true);
    QTest::ignoreMessage(QtDebugMsg, "Bad index 3, count = 3");
    fx.model.moveSingleFrame(0, 3, true);
    QTest::ignoreMessage(QtDebugMsg, "Bad index -1, count = 3");
    fx.model.moveSingleFrame(-1, 1, true);
    QCOMPARE(names(fx.model), "a,b,c");
    QCOMPARE(log.joined(), "");
    QCOMPARE(fx.model.undoCount(), 0);

    fx.model.moveSingleFrame(0, 2, false, false); // neither timeline signal nor record
    QCOMPARE(names(fx.model), "b,c,a");
    QCOMPARE(log.joined(), "aboutToMove,moved");
    QCOMPARE(fx.model.undoCount(), 0);
}

void TstFramesmodelOperations::duplicates_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("from");
    // The row after which the copies go. With -1 they go after the source frame, and the model
    // prints its bad-index line on the way.
    QTest::addColumn<int>("insAfter");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("debug");

    QTest::newRow("three after itself") << 3 << 3 << 3 << "a,b,c,d,d,d,d,e,f" << "";
    QTest::newRow("default place") << 1 << 1 << -1 << "a,b,b,c,d,e,f" << "Bad index -1, count = 6";
    QTest::newRow("after another frame") << 2 << 4 << 0 << "a,e,e,b,c,d,e,f" << "";
    QTest::newRow("after the last") << 1 << 0 << 5 << "a,b,c,d,e,f,a" << "";
}

void TstFramesmodelOperations::duplicates()
{
    QFETCH(int, quantity);
    QFETCH(int, from);
    QFETCH(int, insAfter);
    QFETCH(QString, after);
    QFETCH(QString, debug);
    Fixture fx("abcdef");
    // Gives the source values that differ from the defaults, to show which of them a copy takes
    // over. Mirroring and the pictures are copied; phase, static state and selection start again
    // at 0.
    fx.model.setData(fx.model.index(from), true, Ek::Mirrored);
    fx.model.setData(fx.model.index(from), 4, Ek::PhaseNumber);
    fx.model.setData(fx.model.index(from), 2, Ek::StaticState);
    fx.model.switchSelectionOnSingleFrame(from);
    fx.model.setDuplicateQuantity(quantity);
    SignalLog log(&fx.model);
    QSignalSpy inserted(&fx.model, &QAbstractItemModel::rowsInserted);
    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    fx.model.duplicateSingleFrame(from, insAfter, true);

    QCOMPARE(names(fx.model), after);
    QCOMPARE(viewNames(fx.proxy, fx.model), after);
    // All copies arrive in a single insertion, whatever the quantity.
    QCOMPARE(log.joined(), "aboutToInsert,count,inserted,data,aboutToLayout,layout,timeline");
    // The row the copies follow, with the fallback for -1. For quantity 3 after row 3 they fill
    // rows 4 to 6.
    const int q = insAfter >= 0 ? insAfter : from;
    QCOMPARE(inserted.at(0).at(1).toInt(), q + 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), q + quantity);
    // Collected in row order. The six fixture frames use up 10000000 to 10000005, so three copies
    // read 10000008, 10000007, 10000006 from top to bottom.
    QList<int> guids;
    for (int k = q + 1; k <= q + quantity; ++k) {
        QCOMPARE(state(fx.model.frames().at(k)), QString("cf=%1 ct=t%1 rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=1 st=0 ph=0")
                                                         .arg(after.split(',').at(k)));
        guids << fx.guid(k);
    }
    // Each copy went right after q: the newest guid comes first.
    for (int k = 0; k < quantity; ++k)
        QCOMPARE(guids.at(k), 10000006 + quantity - 1 - k);
    QCOMPARE(fx.model.undoCount(), 0);
}

void TstFramesmodelOperations::mirrorAndClearWithUndo_data()
{
    // Values from 0 up are passed on to clearFrameContents(): 0 empties the captured pictures, 1
    // the reference pictures, 2 both.
    QTest::addColumn<int>("what"); // -1: mirror
    QTest::addColumn<QString>("after");

    QTest::newRow("mirror") << -1 << "cf=b ct=tb rf=rb rt=rtb gc=1 gr=1 cm=0 rm=0 ig=1 mi=1 st=0 ph=2";
    // Clearing either side also deselects the frame, whereas mirroring keeps it selected. The
    // phase stays at 2 in both cases.
    QTest::newRow("clear captured") << 0 << "cf= ct= rf=rb rt=rtb gc=0 gr=1 cm=1 rm=0 ig=0 mi=0 st=0 ph=2";
    QTest::newRow("clear reference") << 1 << "cf=b ct=tb rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=2";
    QTest::newRow("clear both") << 2 << "cf= ct= rf= rt= gc=0 gr=0 cm=1 rm=1 ig=0 mi=0 st=0 ph=2";
}

void TstFramesmodelOperations::mirrorAndClearWithUndo()
{
    QFETCH(int, what);
    QFETCH(QString, after);
    Fixture fx("abc");
    // Gives the frame both kinds of picture, so that each clear has something to remove and
    // something to leave. The last argument turns recording off; otherwise the undo count below
    // would include this step.
    fx.model.modifyFrame({{"refFull", "rb"}, {"refTumb", "rtb"}, {"phase", 2}}, 1, false);
    fx.model.switchSelectionOnSingleFrame(1);
    const QString before = state(fx.model.frames().at(1));
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);
    if (what < 0)
        fx.model.switchMirroredOnSingleFrame(1);
    else
        fx.model.clearFrameContents(1, what);
    QCOMPARE(state(fx.model.frames().at(1)), after);
    // Mirroring announces a timeline change, clearing does not.
    QCOMPARE(timeline.size(), what < 0 ? 1 : 0);
    QCOMPARE(fx.model.undoCount(), 1);
    QVERIFY(fx.model.undoRecords().at(0).contains("redo"));

    // The replay restores the fields and leaves the frame unselected.
    fx.model.undo();
    // QString::replace() changes the string in place, so a copy of the constant is needed.
    QString restored = before;
    QCOMPARE(state(fx.model.frames().at(1)), restored.replace("ig=1", "ig=0"));
    fx.model.redo(); // applies the record's redo half at position 0
    QCOMPARE(state(fx.model.frames().at(1)), QString(after).replace("ig=1", "ig=0"));
}

void TstFramesmodelOperations::modifyFrame_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("after");

    // Keys that are absent leave their fields alone, unlike an append, where they fall back to
    // defaults.
    QTest::newRow("only mirrored") << QVariantMap{{"mirrored", true}}
                                   << "cf=b ct=tb rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=1 st=0 ph=0";
    // The name is applied first and sets the flag, then the explicit flag overrides it. An empty
    // capFull would give cm=1, but false makes it 0; refFull "r" would give rm=0, but true makes
    // it 1. The gc and gr values still follow the names.
    QTest::newRow("missing flag after the name")
            << QVariantMap{{"capFull", ""}, {"capfullmissing", false}, {"refFull", "r"}, {"reffullmissing", true}}
            << "cf= ct=tb rf=r rt= gc=0 gr=1 cm=0 rm=1 ig=0 mi=0 st=0 ph=0";
    // A key with a wrong type is not treated as absent: the field is overwritten with the
    // fallback. The thumbnail tb becomes empty, and static and phase become -1.
    QTest::newRow("wrong types") << QVariantMap{{"phase", 3.0}, {"static", "1"}, {"mirrored", 1}, {"capTumb", 2}}
                                 << "cf=b ct= rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=-1 ph=-1";
    QTest::newRow("never taken") << QVariantMap{{"guid", 12345678}, {"gotCapImage", false}, {"gotRefImage", true}}
                                 << "cf=b ct=tb rf= rt= gc=1 gr=0 cm=0 rm=1 ig=0 mi=0 st=0 ph=0";
    // A reference thumbnail alone does not count as a reference picture: gr stays 0 and rm stays
    // 1.
    QTest::newRow("all") << QVariantMap{{"ingroup", true}, {"capTumb", "x"}, {"refTumb", "y"}, {"static", 2},
                                        {"phase", 5}}
                         << "cf=b ct=x rf= rt=y gc=1 gr=0 cm=0 rm=1 ig=1 mi=0 st=2 ph=5";
}

void TstFramesmodelOperations::modifyFrame()
{
    QFETCH(QVariantMap, map);
    QFETCH(QString, after);
    Fixture fx("abc");
    const int guid = fx.guid(1);
    QSignalSpy changed(&fx.model, &FramesModel::changed);
    fx.model.modifyFrame(map, 1);
    QCOMPARE(state(fx.model.frames().at(1)), after);
    QCOMPARE(fx.guid(1), guid);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(fx.model.undoCount(), 1);
}

void TstFramesmodelOperations::modifyFrameRecords()
{
    Fixture fx("abc");
    QTest::ignoreMessage(QtDebugMsg, "Bad index 3, count = 3");
    // The expected text must match the printed message to the letter, spelling included, or the
    // test fails.
    QTest::ignoreMessage(QtDebugMsg, "Tried to modify frame #3, but there is no such farme index");
    fx.model.modifyFrame({{"mirrored", true}}, 3);
    QCOMPARE(fx.model.undoCount(), 0);

    // Both halves of one record: the frame before and after the change.
    fx.model.modifyFrame({{"mirrored", true}}, 0);
    const QVariantMap record = fx.model.undoRecords().at(0);
    QCOMPARE(record.value("undo").toMap().value("mirrored"), QVariant(false));
    QCOMPARE(record.value("redo").toMap().value("mirrored"), QVariant(true));
    QCOMPARE(record.value("undo").toMap().value("undoAction").toInt(), int(Ek::ActionModify));
    // A modify record carries no target row, so moveIndex is -1.
    QCOMPARE(record.value("undo").toMap().value("moveIndex").toInt(), -1);

    // Without recording, or on a model that is not loaded, no record is made.
    fx.model.modifyFrame({{"mirrored", false}}, 1, false);
    QCOMPARE(fx.model.undoCount(), 1);
    // The second argument leaves the model not loaded. The change itself must still take effect;
    // just the undo record is left out.
    Fixture unloaded("ab", false);
    unloaded.model.modifyFrame({{"capFull", "z"}}, 1);
    QCOMPARE(unloaded.model.frames().at(1).capFull, "z");
    QCOMPARE(unloaded.model.undoCount(), 0);

    // The current frame's pictures follow.
    fx.model.setCurrentIndex(2);
    // Changing the frame under the current index has to refresh the current picture and mirror
    // state without another setCurrentIndex().
    fx.model.modifyFrame({{"capFull", "n"}, {"mirrored", true}}, 2);
    QCOMPARE(fx.model.currentCaptured(), "n");
    QVERIFY(fx.model.currentMirrored());
}

// Supplies main() and an application object, which the tests that wait on the event loop need. The
// moc file is included below because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TstFramesmodelOperations)
#include "tst_framesmodel_operations.moc"
