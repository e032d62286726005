/*
 * Drives a FramesModel through its multi-step actions, its staticness search and its dismiss pass,
 * and checks the list and the signals they leave behind. An accepted launch returns while the
 * action is still running, so a test usually launches, lets QTRY_VERIFY spin the event loop until
 * idle() holds, and then compares. The local Fixture pairs a loaded model with a ContractChecker,
 * whose warnings become test failures through the pattern set in init(). Debug texts are announced
 * with QTest::ignoreMessage() before the call that prints them; a text announced but not printed
 * fails the test as well.
 */
#include "frames/framesmodel.h"
#include "shell/ek.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Watches the model's notifications and warns (failing the test) where Qt's contract is broken.
class ContractChecker : public QObject
{
public:
    // The begin signals take a snapshot of the row count and the end signals compare the model
    // with it. With 5 rows, rowsInserted(5, 5) must find 6 rows, and rowsRemoved(0, 1) must find
    // 3.
    explicit ContractChecker(QAbstractItemModel *model) : m_model(model)
    {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (m_resetOpen)
                warn("nested reset");
            m_resetOpen = true;
            ++aboutToReset;
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (!m_resetOpen)
                warn("reset ended without a begin");
            m_resetOpen = false;
            ++resets;
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int, int) {
            rowSignal();
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            if (m_model->rowCount() != m_rowsBefore + (last - first + 1))
                warn("row count does not match rowsInserted");
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int, int) {
            rowSignal();
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            if (m_model->rowCount() != m_rowsBefore - (last - first + 1))
                warn("row count does not match rowsRemoved");
        });
        // Moves and layout changes keep the number of rows, so their begin signals are checked
        // only for falling inside a reset.
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { rowSignal(); });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { rowSignal(); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &a, const QModelIndex &b) {
                    if (m_resetOpen)
                        warn("dataChanged inside a reset");
                    // Validity is tested before the rows are compared, because an invalid index
                    // has row -1. The last row must lie below the current row count, so an empty
                    // list can have no valid range.
                    if (!a.isValid() || !b.isValid() || a.row() > b.row() || b.row() >= m_model->rowCount())
                        warn("dataChanged with rows outside the list");
                });
    }

    // Begins and ends are counted apart, so a test can tell a reset that was begun but not ended
    // from one that is complete.
    int aboutToReset = 0;
    int resets = 0;

private:
    void rowSignal()
    {
        if (m_resetOpen)
            warn("row or layout signal inside a reset");
        // The end handlers for inserted and removed rows rely on this value, so it must be read
        // before the model changes its list.
        m_rowsBefore = m_model->rowCount();
    }
    // The prefix is what the pattern in init() matches; change one without the other and a broken
    // contract would be printed but no longer fail the test.
    static void warn(const char *what) { qWarning("QAbstractItemModel contract: %s", what); }

    QAbstractItemModel *m_model;
    bool m_resetOpen = false;
    int m_rowsBefore = 0;
};

// Records the thread of every signal the model sends.
class ThreadRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QThread *> threads;
public slots:
    // A slot rather than a plain method, so that it can be looked up in the meta object and
    // connected to signals listed at run time. Having no parameters, it fits a signal of any
    // signature.
    void hit() { threads.append(QThread::currentThread()); }
};

// A new model numbers its frames from guidMin, so g0 + k is the guid of the frame appended as row
// k.
constexpr int g0 = guidMin;

QString label(int guid)
{
    return QStringLiteral("g%1").arg(guid - g0);
}

// Gives the guids in list order, for example "g1 g3" once g0, g2 and g4 are deleted from five
// frames. Guids stay with their frames, so this shows moves that row numbers alone would hide.
QString order(const FramesModel &m)
{
    QStringList labels;
    for (const Frame &f : m.frames())
        labels << label(f.guid);
    return labels.join(QLatin1Char(' '));
}

QList<int> statics(const FramesModel &m)
{
    QList<int> values;
    for (const Frame &f : m.frames())
        values << f.staticState;
    return values;
}

// Frames are appended in the order of `names`, so row k starts out holding guid g0 + k. Rows
// listed in mirroredRows are appended already mirrored.
struct Fixture
{
    // Loaded first, so nothing is made current and pointedGuid stays -1.
    explicit Fixture(const QStringList &names, const QList<int> &mirroredRows = {})
    {
        model.setLoaded(true);
        for (int k = 0; k < names.size(); ++k) {
            QVariantMap map{{QStringLiteral("capFull"), names.at(k)}};
            if (mirroredRows.contains(k))
                map.insert(QStringLiteral("mirrored"), true);
            model.appendFrame(map);
        }
    }
    static QStringList plain(int n)
    {
        QStringList names;
        for (int k = 0; k < n; ++k)
            names << QStringLiteral("f%1.jpg").arg(k);
        return names;
    }
    // The order of `rows` matters: the model lists the selection newest first and the passes walk
    // it that way, so {3, 7} is worked through as g7, then g3.
    void select(const QList<int> &rows)
    {
        for (int r : rows)
            model.switchSelectionOnSingleFrame(r);
    }

    // Must stay declared before the checker: members are built in this order, so the model exists
    // when the checker connects to it, and the checker is destroyed first.
    FramesModel model;
    ContractChecker checker{&model};
};

// All three conditions are needed, since an action may be named, marked as threading or have a
// task outstanding independently of the others as far as a caller can tell.
bool idle(const FramesModel &m)
{
    return !m.threading() && !m.taskInFlight() && m.currentAction() == Ek::ActNoAction;
}

} // namespace

class TstFramesModelActions : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void chainedAction_data();
    void chainedAction();
    void stopPartWay();
    void moveAfterPointedFrame();
    void moveWithoutPointedFrame_data();
    void moveWithoutPointedFrame();
    void launchesEndIdle_data();
    void launchesEndIdle();

    void mirrorSelectedRefusesUndo();
    void duplicateSelectedOnlyReports();

    void staticness_data();
    void staticness();
    void staticnessMarksMissingFiles();
    void staticnessSeesChangesDuringSearch_data();
    void staticnessSeesChangesDuringSearch();
    void replaceCaptureRefreshesMarks();
    void refusedDuringDismissRunsAfter_data();
    void refusedDuringDismissRunsAfter();
    void progressTextsTranslated();
    void largeSearchSignalsInGuiThread();
    void searchEndsWithPoolBusy();

    void resetDuringAction_data();
    void resetDuringAction();
};

void TstFramesModelActions::init()
{
    // QTest drops this setting at the end of each test function, so it is made here, before every
    // one, and not once for the whole class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QAbstractItemModel|FAIL!")));
}

void TstFramesModelActions::chainedAction_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Number of model resets expected for the whole pass: deleting three frames gives one reset,
    // not three, and the other actions give none.
    QTest::addColumn<int>("resets");

    // Frames g0..g4, selected rows 0, 2, 4 (so the guid list is g4 g2 g0), pointed frame g1.
    QTest::newRow("delete") << int(Ek::ActDelete) << "Delete" << "g1 g3" << 1;
    // Each step puts its frame right after g1, so later ones push earlier ones back: g4 gives "g0
    // g1 g4 g2 g3", g2 gives "g0 g1 g2 g4 g3", and g0 gives the result.
    QTest::newRow("move") << int(Ek::ActMoveFrames) << "Move" << "g1 g0 g2 g4 g3" << 0;
    // Copies get new guids in step order, so g4, g2 and g0 yield g5, g6 and g7, each placed right
    // after its source.
    QTest::newRow("duplicate") << int(Ek::ActDuplicateFrames) << "Duplicate" << "g0 g7 g1 g2 g6 g3 g4 g5" << 0;
    // The copies g5, g6 and g7 go one by one right after the pointed g1, so the last made stands
    // first; the sources stay where they were.
    QTest::newRow("duplicate and move")
            << int(Ek::ActDuplicateAndMoveFrames) << "Duplicate and move" << "g0 g1 g7 g6 g5 g2 g3 g4" << 0;
}

void TstFramesModelActions::chainedAction()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, resets);

    Fixture fx(Fixture::plain(5));
    fx.select({0, 2, 4});
    fx.model.setPointedGuid(g0 + 1);
    // Not a condition for deleting, as the other delete tests do without it; it is set so that the
    // end of the test can see the delete clear it.
    fx.model.setDeletionConfirmed(true);
    QSignalSpy total(&fx.model, &FramesModel::progressTotalChanged);
    QSignalSpy current(&fx.model, &FramesModel::progressCurrentChanged);
    QSignalSpy texts(&fx.model, &FramesModel::progressActionChanged);
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);

    fx.model.actionOnSelectedFrames(action);
    // No event has been handled since the launch, so this checks that the model reports itself
    // busy before the call returns.
    QVERIFY(fx.model.threading());
    QCOMPARE(fx.model.currentAction(), action);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(order(fx.model), result);
    // Takes the first argument of each emission, turning a spy into the sequence of values that
    // was reported.
    const auto values = [](const QSignalSpy &spy) {
        QVariantList list;
        for (const auto &args : spy)
            list << args.at(0);
        return list;
    };
    // The total is cleared, set to the three selected frames and cleared again at the end.
    QCOMPARE(values(total), QVariantList({0, 3, 0}));
    // Steps are reported by index, 0 to 2, between a clearing 0 on either side. The two leading
    // zeros mean the signal is sent even when the value does not change, so a change check in the
    // setter would break this.
    QCOMPARE(values(current), QVariantList({0, 0, 1, 2, 0}));
    QCOMPARE(values(texts), QVariantList({QString(), text, QString()}));
    // One notification for the whole pass, however many frames it touched.
    QCOMPARE(timeline.size(), 1);
    QCOMPARE(fx.checker.aboutToReset, resets);
    QCOMPARE(fx.checker.resets, resets);
    QCOMPARE(fx.model.rowCount(), int(fx.model.frames().size()));
    if (action == Ek::ActDelete) {
        QCOMPARE(fx.model.selectedCount(), 0);
        QCOMPARE(fx.model.deletionConfirmed(), false);
    }
}

void TstFramesModelActions::stopPartWay()
{
    Fixture fx(Fixture::plain(5));
    fx.select({0, 1, 2, 3, 4});
    // The stop is asked for from inside the model's own signal, as step index 1 is reported, so it
    // arrives while that step is under way. Steps 0 and 1 therefore complete and three frames are
    // left.
    connect(&fx.model, &FramesModel::progressCurrentChanged, &fx.model, [&fx](int current) {
        if (current == 1)
            fx.model.stopThreadAction();
    });

    fx.model.actionOnSelectedFrames(Ek::ActDelete);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    // The guid list is newest first: g4 and g3 went, the step running at the stop included.
    QCOMPARE(order(fx.model), QStringLiteral("g0 g1 g2"));
    // A stopped pass still closes with its single reset, so views learn of the two frames that are
    // gone.
    QCOMPARE(fx.checker.resets, 1);
    // The list of selected guids is emptied although the remaining frames keep their ingroup flag,
    // so after a stop the two do not say the same.
    QCOMPARE(fx.model.selectedCount(), 0);
    for (const Frame &f : fx.model.frames())
        QVERIFY(f.ingroup);
}

// One frame comes from above the pointed frame and one from below. g7 goes first, right after g5;
// then g3 goes right after g5 and ahead of g7. Taking g3 out shifts g5 from row 5 to row 4, so the
// target has to follow the guid, not a row remembered from the start.
void TstFramesModelActions::moveAfterPointedFrame()
{
    Fixture fx(Fixture::plain(10));
    fx.select({3, 7});
    QCOMPARE(fx.model.selectedGuids(), QList<int>({g0 + 7, g0 + 3}));
    fx.model.setPointedGuid(g0 + 5);
    const int undosBefore = fx.model.undoCount();

    fx.model.actionOnSelectedFrames(Ek::ActMoveFrames);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(order(fx.model), QStringLiteral("g0 g1 g2 g4 g5 g3 g7 g6 g8 g9"));
    // Each moved frame leaves its own undo record, so taking back the whole action needs two
    // undos.
    QCOMPARE(fx.model.undoCount(), undosBefore + 2);
}

void TstFramesModelActions::moveWithoutPointedFrame_data()
{
    QTest::addColumn<bool>("pointedDeleted");
    QTest::newRow("pointedGuid -1") << false;
    QTest::newRow("pointed frame deleted") << true;
}

// With no pointed frame in the list there is no place to move to: the pass must still run through
// its steps and end, leaving the order alone.
void TstFramesModelActions::moveWithoutPointedFrame()
{
    QFETCH(bool, pointedDeleted);

    Fixture fx(Fixture::plain(6));
    QCOMPARE(fx.model.pointedGuid(), -1);
    if (pointedDeleted) {
        fx.model.setPointedGuid(g0 + 5);
        // Frame 5 is the last row, so removing it leaves rows 1 and 3, selected below, on the same
        // frames. The order to compare with is read after this.
        QVERIFY(fx.model.removeSingleFrame(5, true, true));
    }
    fx.select({1, 3});
    const QString before = order(fx.model);
    QSignalSpy current(&fx.model, &FramesModel::progressCurrentChanged);

    fx.model.actionOnSelectedFrames(Ek::ActMoveFrames);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(order(fx.model), before);
    // Still one step per selected frame.
    QVERIFY(current.contains(QVariantList{1}));
}

void TstFramesModelActions::launchesEndIdle_data()
{
    QTest::addColumn<int>("op");
    // Whether the launch itself changes the current action, as against being turned down without a
    // signal.
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("frames");

    QTest::newRow("delete with nothing selected") << 0 << false << 4;
    QTest::newRow("chained action without a step") << 1 << false << 4;
    QTest::newRow("checkImagesMissing") << 2 << true << 4;
    QTest::newRow("dismiss") << 3 << true << 4;
    QTest::newRow("not loaded") << 4 << false << 4;
    QTest::newRow("second launch while busy") << 5 << true << 4;
}

void TstFramesModelActions::launchesEndIdle()
{
    QFETCH(int, op);
    QFETCH(bool, starts);
    QFETCH(int, frames);

    Fixture fx(Fixture::plain(4));
    // These two cases need a selection to work on; case 1 makes its own, and the remaining cases
    // are run with none.
    if (op == 3 || op == 5)
        fx.select({1, 2});
    QSignalSpy action(&fx.model, &FramesModel::currentActionChanged);

    switch (op) {
    case 0: fx.model.actionOnSelectedFrames(Ek::ActDelete); break;
    // A frame is selected here, so it is the action, which has no step in the chain, that gets the
    // launch refused and not an empty selection.
    case 1:
        fx.select({1});
        fx.model.actionOnSelectedFrames(Ek::ActSetGUID);
        break;
    case 2: fx.model.checkImagesMissing(-1, -1); break;
    case 3: fx.model.dismiss(); break;
    case 4:
        fx.model.setLoaded(false);
        fx.model.searchStaticness(-1, -1);
        fx.model.actionOnSelectedFrames(Ek::ActDelete);
        break;
    // The mirror pass is accepted and holds the model, so the three launches after it are turned
    // down. The row count of 4 checked at the end shows that the refused delete did not run later
    // either.
    case 5:
        fx.model.setSelectedMirrored();
        fx.model.actionOnSelectedFrames(Ek::ActDelete);
        fx.model.searchStaticness(-1, -1);
        fx.model.dismiss();
        QCOMPARE(fx.model.currentAction(), int(Ek::ActSetMirrored));
        break;
    }
    // Checked before events are handled, so an accepted launch must have announced its action
    // within the call.
    QCOMPARE(!action.isEmpty(), starts);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    QCOMPARE(fx.model.rowCount(), frames);
    QCOMPARE(fx.checker.resets, 0);
    if (op == 3)
        QCOMPARE(fx.model.selectedCount(), 0);
}

// The pass switches each selected frame instead of setting it: g0, appended mirrored, ends
// unmirrored, g1 ends mirrored, and the unselected g2 is untouched.
void TstFramesModelActions::mirrorSelectedRefusesUndo()
{
    Fixture fx(Fixture::plain(3), {0});
    fx.select({0, 1});
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);

    fx.model.setSelectedMirrored();
    // The announced text is the proof of the refusal: the undo is asked for while the pass is
    // running and must report that instead of changing the history.
    QTest::ignoreMessage(QtDebugMsg, "Unable to perform Undo action - model is being used by the Thread");
    fx.model.undo();
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(fx.model.frames().at(0).mirrored, false);
    QCOMPARE(fx.model.frames().at(1).mirrored, true);
    QCOMPARE(fx.model.frames().at(2).mirrored, false);
    QCOMPARE(timeline.size(), 1);
    QCOMPARE(fx.model.undoCount(), 2);

    // Idle again, the history replays: the newest record is the last frame of the pass, g0.
    fx.model.undo();
    QCOMPARE(fx.model.frames().at(0).mirrored, true);
}

void TstFramesModelActions::duplicateSelectedOnlyReports()
{
    Fixture fx(Fixture::plain(3));
    fx.select({0, 2});
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);
    const QString before = order(fx.model);

    // One announcement covers one message, and the pass prints the text for each of the two
    // selected frames, so it is announced twice.
    QTest::ignoreMessage(QtDebugMsg, "iterateFrames/SelectedFrames: Unknown 'actionType' 9");
    QTest::ignoreMessage(QtDebugMsg, "iterateFrames/SelectedFrames: Unknown 'actionType' 9");
    fx.model.duplicateSelected();
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(order(fx.model), before);
    // The pass ends like one that did something, with its one notification, even though no frame
    // changed.
    QCOMPARE(timeline.size(), 1);
    QCOMPARE(fx.model.progressTotal(), 0);
    QCOMPARE(fx.model.progressCurrent(), 0);
}

void TstFramesModelActions::staticness_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("mirrored");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("expected");

    // Equal neighbours form a run marked 0 at its first frame, 1 in between and 2 at its last; a
    // frame that matches neither neighbour gets -1. So a a a b b c becomes 0 1 2 0 2 -1.
    const QStringList runs{"a", "a", "a", "b", "b", "c"};
    QTest::newRow("runs") << runs << QList<int>() << -1 << -1 << QList<int>{0, 1, 2, 0, 2, -1};
    // Mirroring is part of the comparison: with frame 1 mirrored, frames 0 and 2 each stand next
    // to a frame that differs, so the run of three falls apart into three single frames.
    QTest::newRow("mirrored breaks a run") << runs << QList<int>{1} << -1 << -1 << QList<int>{-1, -1, -1, 0, 2, -1};
    QTest::newRow("frame without picture")
            << QStringList{"a", "", "a", "a", ""} << QList<int>() << -1 << -1 << QList<int>{-1, -1, 0, 2, -1};
    // Untouched frames keep the 0 they were appended with; neighbours outside the range still count.
    QTest::newRow("part of the list") << runs << QList<int>() << 2 << 4 << QList<int>{0, 0, 2, 0, 2, 0};
}

void TstFramesModelActions::staticness()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, mirrored);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, expected);

    Fixture fx(names, mirrored);
    // Gives the dismiss pass that follows the search something to clear.
    fx.select({0, 1});
    QSignalSpy actions(&fx.model, &FramesModel::currentActionChanged);

    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    fx.model.searchStaticness(from, to);
    QCOMPARE(fx.model.currentAction(), int(Ek::ActSearchStaticness));
    QVERIFY(fx.model.taskInFlight());
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);

    QCOMPARE(statics(fx.model), expected);
    // The search is followed by a dismiss pass that empties the selection.
    QCOMPARE(fx.model.selectedCount(), 0);
    QVERIFY(!fx.model.frames().at(0).ingroup);
    QCOMPARE(actions.size(), 4); // search, idle, dismiss, idle
}

void TstFramesModelActions::staticnessMarksMissingFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files are left empty; what counts is which names exist. Frame 0 finds both its pictures
    // and frame 1 finds neither.
    for (const char *name : {"a.jpg", "r.jpg"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The slash is part of the folder entry, because folder and picture name are joined with
    // nothing between them, as the expected messages show.
    const QString folder = dir.path() + QLatin1Char('/');

    FramesModel model;
    model.setLoaded(true);
    model.appendFrame({{"capFull", "a.jpg"}, {"refFull", "r.jpg"}});
    model.appendFrame({{"capFull", "b.jpg"}, {"refFull", "s.jpg"}});
    model.appendFrame({{"capFull", ""}});
    model.setFolderMap({{"capFull", folder}, {"refFull", folder}});

    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Missing Captured: %1b.jpg").arg(folder)));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Missing Reference: %1s.jpg").arg(folder)));
    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    model.searchStaticness(-1, -1);
    QTRY_VERIFY_WITH_TIMEOUT(idle(model), 10000);

    const QList<Frame> &f = model.frames();
    QCOMPARE(f.at(0).capFullMissing, false);
    QCOMPARE(f.at(0).refFullMissing, false);
    QCOMPARE(f.at(1).capFullMissing, true);
    QCOMPARE(f.at(1).refFullMissing, true);
    // No picture names: not probed, the flags from the append stay.
    QCOMPARE(f.at(2).capFullMissing, true);
    QCOMPARE(f.at(2).refFullMissing, true);
}

void TstFramesModelActions::staticnessSeesChangesDuringSearch_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("op");
    QTest::addColumn<QList<int>>("expected");

    // Each edit is made right after the launch: the results reach the model only through the
    // event loop, so the edit always lands while the search is in flight.
    QTest::newRow("mirroring a frame searches again") << QStringList{"a", "a", "a", "a"} << 0 << QList<int>{-1, -1, 0, 2};
    // The edit turns a a a into a x a, where no neighbours match. Marks from the first search, 0 1
    // 2, would be stale.
    QTest::newRow("a new picture searches again") << QStringList{"a", "a", "a"} << 1 << QList<int>{-1, -1, -1};
    QTest::newRow("a refused request searches again")
            << QStringList{"a", "b", "a", "b"} << 2 << QList<int>{0, 2, 0, 2};
    // Without either, the marks follow their frames as if the search had ended first.
    QTest::newRow("a move keeps the marks with their frames") << QStringList{"a", "a", "b"} << 3 << QList<int>{2, -1, 0};
    // The new c matches the frame before it, yet that one keeps -1 and the new one keeps 0, since
    // an append alone does not start another search.
    QTest::newRow("an appended frame keeps 0") << QStringList{"a", "a", "b", "c"} << 4
                                               << QList<int>{0, 2, -1, -1, 0};
    // Replacing row 1 turns a b b into a a b, so the run moves from the last two frames to the
    // first two.
    QTest::newRow("a replace capture searches again") << QStringList{"a", "b", "b"} << 5 << QList<int>{0, 2, -1};
}

void TstFramesModelActions::staticnessSeesChangesDuringSearch()
{
    QFETCH(QStringList, names);
    QFETCH(int, op);
    QFETCH(QList<int>, expected);

    Fixture fx(names);
    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    fx.model.searchStaticness(-1, -1);
    QVERIFY(fx.model.taskInFlight());
    switch (op) {
    case 0: fx.model.switchMirroredOnSingleFrame(1); break;
    case 1: QVERIFY(fx.model.setData(fx.model.index(1), QStringLiteral("x"), Ek::CapFull)); break;
    case 2:
        // The move makes a a b b out of a b a b. A move alone would not bring another search, as
        // case 3 shows; the request refused on the next line does.
        fx.model.moveSingleFrame(1, 2);
        fx.model.searchStaticness(-1, -1);
        break;
    case 3: fx.model.moveSingleFrame(0, 2); break;
    case 4: fx.model.appendFrame({{"capFull", "c"}}); break;
    case 5: fx.model.modifyFrame({{"capFull", "a"}}, 1); break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    QCOMPARE(statics(fx.model), expected);
}

void TstFramesModelActions::replaceCaptureRefreshesMarks()
{
    // A replace capture sends no timelineChanged(); the model searches by itself.
    Fixture fx({"a", "a", "b"});
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);
    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    // The list becomes a b b, hence the marks -1 0 2 below.
    fx.model.modifyFrame({{"capFull", "b"}}, 1);
    QCOMPARE(fx.model.currentAction(), int(Ek::ActSearchStaticness));
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    QCOMPARE(statics(fx.model), QList<int>({-1, 0, 2}));
    QCOMPARE(timeline.size(), 0);

    // The undo replay and edits that keep the picture leave the marks alone.
    fx.model.modifyFrame({{"mirrored", true}}, 0);
    // The first undo takes back the mirroring and the second the replaced picture. Neither may
    // launch a search, so idle() is checked at once, without handling events.
    fx.model.undo();
    fx.model.undo();
    QVERIFY(idle(fx.model));
    QCOMPARE(fx.model.frames().at(1).capFull, QStringLiteral("a"));
    QCOMPARE(statics(fx.model), QList<int>({-1, 0, 2}));
}

void TstFramesModelActions::refusedDuringDismissRunsAfter_data()
{
    QTest::addColumn<bool>("afterSearch");
    QTest::addColumn<QList<int>>("expected");
    // Frame 1 is mirrored while the dismiss pass runs and a search is asked for.
    QTest::newRow("the search's own dismiss pass") << true << QList<int>{-1, -1, -1};
    QTest::newRow("a dismiss on its own") << false << QList<int>{0, 0, 0};
}

void TstFramesModelActions::refusedDuringDismissRunsAfter()
{
    QFETCH(bool, afterSearch);
    QFETCH(QList<int>, expected);

    Fixture fx({"a", "a", "b"});
    fx.select({0});
    bool edited = false;
    connect(&fx.model, &FramesModel::currentActionChanged, &fx.model, [&] {
        // The repeated search ends with a dismiss pass of its own, so without the `edited` guard
        // the edit and the request would be made again there.
        if (fx.model.currentAction() != Ek::ActDismiss || edited)
            return;
        edited = true;
        fx.model.switchMirroredOnSingleFrame(1);
        fx.model.searchStaticness(-1, -1);
    });
    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    // Two searches finish here, the first and the one run for the refused request, so the text is
    // announced a second time. On the other path the single announcement is met by the search at
    // the end of the test.
    if (afterSearch) {
        QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
        fx.model.searchStaticness(-1, -1);
    } else {
        fx.model.dismiss();
    }
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    // After a dismiss on its own the expected zeros would hold even if the handler had not run, so
    // the edit is checked separately.
    QVERIFY(edited);
    QCOMPARE(statics(fx.model), expected);
    if (!afterSearch) {
        // As before: the refused request is gone; the next one runs.
        fx.model.searchStaticness(-1, -1);
        QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    }
}

void TstFramesModelActions::progressTextsTranslated()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translation/FramesModel.ru_RU.qm")));
    QCoreApplication::installTranslator(&translator);
    Fixture fx(Fixture::plain(4));
    fx.select({1, 2});
    QSignalSpy texts(&fx.model, &FramesModel::progressActionChanged);
    fx.model.actionOnSelectedFrames(Ek::ActDelete);
    // Read right after the launch, while the delete is still running; at the end the text is
    // cleared again.
    QCOMPARE(fx.model.progressAction(), QStringLiteral("Удаление"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 10000);
    // Must come before the last check, which expects tr() to fall back to the source text.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(FramesModel::tr("Search for staticness"), QStringLiteral("Search for staticness"));
}

void TstFramesModelActions::largeSearchSignalsInGuiThread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList names;
    // Names come in runs of seven: rows 0 to 6 are n0, rows 7 to 13 are n1, and after n49 the
    // names start over at row 350. That is why row 0 is expected to hold 0 and row 6 to hold 2.
    for (int k = 0; k < 20000; ++k)
        names << QStringLiteral("n%1.jpg").arg(k / 7 % 50);
    for (int k = 0; k < 50; ++k) {
        QFile file(dir.filePath(QStringLiteral("n%1.jpg").arg(k)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Fixture fx(names);
    fx.model.setFolderMap({{"capFull", dir.path() + QLatin1Char('/')}});
    // Selects 2000 frames, so that the dismiss pass after the search has many to clear while
    // signals are being recorded.
    for (int k = 0; k < 20000; k += 10)
        fx.model.switchSelectionOnSingleFrame(k);

    ThreadRecorder recorder;
    const QMetaMethod hit = recorder.metaObject()->method(recorder.metaObject()->indexOfSlot("hit()"));
    const QMetaObject *mo = fx.model.metaObject();
    // Walks all methods in the meta object, inherited ones included, so signals of the base model
    // classes are watched too. The direct connection matters: a queued one would run the slot in
    // the recorder's own thread and hide where the signal was sent.
    for (int k = 0; k < mo->methodCount(); ++k) {
        const QMetaMethod m = mo->method(k);
        if (m.methodType() == QMetaMethod::Signal)
            QVERIFY(connect(&fx.model, m, &recorder, hit, Qt::DirectConnection));
    }

    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    fx.model.searchStaticness(-1, -1);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 60000);

    // With no signals recorded the comparison of counts below would hold as 0 == 0.
    QVERIFY(recorder.threads.size() > 100);
    QThread *gui = QCoreApplication::instance()->thread();
    QCOMPARE(recorder.threads.count(gui), recorder.threads.size());
    QCOMPARE(fx.model.frames().at(0).staticState, 0);
    QCOMPARE(fx.model.frames().at(6).staticState, 2);
    QCOMPARE(fx.model.selectedCount(), 0);
}

void TstFramesModelActions::searchEndsWithPoolBusy()
{
    // Every global pool thread but the search's own is held (as a hung device read holds one):
    // the search still ends, its range split in two parts of which neither finds a free thread.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // Two threads: one for the holder below and one for the search itself.
    pool->setMaxThreadCount(2);
    QSemaphore release;
    QSemaphore holding;
    const QFuture<void> holder = QtConcurrent::run(pool, [&] {
        holding.release();
        // The wait is limited, so the held thread comes back even if it is not released.
        release.tryAcquire(1, 60000);
    });
    // The search may start only once the holder really occupies its thread; otherwise the pool
    // could still have one free.
    QVERIFY(holding.tryAcquire(1, 10000));
    // Runs on each return from here on, a failed check included. The release comes before the
    // wait, which would otherwise last until the holder's time limit, and the wait keeps the
    // holder from using the two semaphores after they are destroyed.
    const auto restore = qScopeGuard([&] {
        release.release();
        QFuture<void>(holder).waitForFinished();
        pool->setMaxThreadCount(threads);
    });

    const int n = 5000;
    Fixture fx(Fixture::plain(n));
    QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
    fx.model.searchStaticness(-1, -1);
    QTRY_VERIFY_WITH_TIMEOUT(idle(fx.model), 20000);
    // All names differ, so each frame stands alone. The first and last rows are probed to see that
    // both ends of the range got their marks.
    QCOMPARE(fx.model.frames().at(0).staticState, -1);
    QCOMPARE(fx.model.frames().at(n - 1).staticState, -1);
}

void TstFramesModelActions::resetDuringAction_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("delete") << 0;
    QTest::newRow("move") << 1;
    QTest::newRow("staticness search") << 2;
    QTest::newRow("mirror pass") << 3;
}

void TstFramesModelActions::resetDuringAction()
{
    QFETCH(int, op);

    Fixture fx(Fixture::plain(op == 2 ? 20000 : 20));
    fx.select({1, 3, 5, 7});
    fx.model.setPointedGuid(g0 + 10);
    switch (op) {
    case 0: fx.model.actionOnSelectedFrames(Ek::ActDelete); break;
    case 1: fx.model.actionOnSelectedFrames(Ek::ActMoveFrames); break;
    case 2:
        // A search that is stopped early must still print this text, or the announcement goes
        // unmet and the test fails.
        QTest::ignoreMessage(QtDebugMsg, "Finished search staticness");
        fx.model.searchStaticness(-1, -1);
        break;
    case 3: fx.model.setSelectedMirrored(); break;
    }
    QVERIFY(fx.model.threading());
    QVERIFY(fx.model.taskInFlight());

    fx.model.stopAndWaitForIdle();
    // A plain check, without QTRY: the model has to be idle by the time the stop returns, since
    // clear() follows directly.
    QVERIFY(idle(fx.model));
    fx.model.clear();
    QCOMPARE(fx.model.rowCount(), 0);
    // Covers both the reset of clear() and one the stopped delete may have sent: whatever was
    // begun has been ended.
    QCOMPARE(fx.checker.aboutToReset, fx.checker.resets);

    // Nothing of the old list comes back once the events left over are handled.
    fx.model.appendFrame({{"capFull", "new.jpg"}});
    // Lets late results of the old action arrive while a new frame sits at row 0. Had they been
    // applied by row, its order, picture or mark would change; the expected g0 also shows that
    // clear() starts the guids over.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(order(fx.model), QStringLiteral("g0"));
    QCOMPARE(fx.model.frames().at(0).capFull, QStringLiteral("new.jpg"));
    QCOMPARE(fx.model.frames().at(0).staticState, 0);
    QVERIFY(idle(fx.model));
}

QTEST_MAIN(TstFramesModelActions)
#include "tst_framesmodel_actions.moc"
