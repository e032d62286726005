/*
 * Exercises the undo history of FramesModel: a list of records, each normally holding an undo half
 * and a redo half, and one position, undoCurrent, that both directions share. An undo applies the
 * undo half of the record at the position and then lowers the position by one; a redo applies the
 * redo half there and raises it by one. The position can thus rest anywhere from -1 to the record
 * count, and a step from either end is first clamped onto a real record or refused. The tests
 * build their own Fixture, make edits, step through the history and compare frame names, flags,
 * position and count. Debug messages that a step must print are registered before the step runs.
 */
#include "frames/framesmodel.h"
#include "framestestsupport.h"
#include "shell/ek.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Has to run before the refused call, because QTest::ignoreMessage covers one later message and
// fails the test if that message does not come. The text must match exactly, so the arguments are
// the values as printed, after clamping, which can differ from undoCurrent(). Direction is 0 for
// undo and 1 for redo.
void expectRefusal(int current, int count, int direction)
{
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Undo not allowed. m_undoCurrent=%1, m_undos.count()=%2, action=%3")
                                                        .arg(current)
                                                        .arg(count)
                                                        .arg(direction)));
}

} // namespace

class TstFramesmodelUndo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and each data row. The pattern has to be set
    // again every time because it is dropped when a test function ends. Debug messages are not
    // warnings, so an unexpected one does not fail a test here.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void emptyHistoryRefuses();
    void stepsApplyTheCurrentRecord_data();
    void stepsApplyTheCurrentRecord();
    void newEditDropsUndoneRecords_data();
    void newEditDropsUndoneRecords();
    void thirtyRecordLimit();
    void recordContents();
    void recordKinds_data();
    void recordKinds();
    void rowChangesKeepHistory_data();
    void rowChangesKeepHistory();
    void deletedFrameReplaysAsNoChange();
    void loadedChangeDismisses();
    void refusedWhileThreading();
};

void TstFramesmodelUndo::emptyHistoryRefuses()
{
    Fixture fx("abc");
    QCOMPARE(fx.model.undoCurrent(), 0);
    // An empty history has position 0 but no record 0, so the undo reports the position clamped to
    // count - 1 = -1. The redo below still reports 0: the refused undo did not store its clamped
    // value.
    expectRefusal(-1, 0, 0);
    fx.model.undo();
    expectRefusal(0, 0, 1);
    fx.model.redo();
    QCOMPARE(fx.model.undoCurrent(), 0);
    QCOMPARE(names(fx.model), "a,b,c");
}

void TstFramesmodelUndo::stepsApplyTheCurrentRecord_data()
{
    QTest::addColumn<QString>("steps"); // u = undo, r = redo
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("refusal"); // current,count,direction of a refused last step

    // Two moves: a to the end (b,c,d,a), then c to the front (c,b,d,a).
    QTest::newRow("none") << "" << "c,b,d,a" << 1 << "";
    // Two records leave the position at 1. This undo applies record 1, which puts c back behind b,
    // and lowers the position to 0.
    QTest::newRow("u") << "u" << "b,c,d,a" << 0 << "";
    QTest::newRow("uu") << "uu" << "a,b,c,d" << -1 << "";
    QTest::newRow("uuu") << "uuu" << "a,b,c,d" << -1 << "-1,2,0";
    // The position after one undo is 0, so redo applies record 0 and not the record just undone.
    // Its frame a is already at the end, so the order stays and only the position rises to 1. A
    // second redo is needed to bring c to the front again.
    QTest::newRow("ur: redo half of record 0") << "ur" << "b,c,d,a" << 1 << "";
    QTest::newRow("urr") << "urr" << "c,b,d,a" << 2 << "";
    QTest::newRow("urrr") << "urrr" << "c,b,d,a" << 2 << "2,2,1";
    // After two undos the position is -1. The first redo clamps it to 0, applies record 0 and ends
    // at 1; the second applies record 1 and ends at 2.
    QTest::newRow("uurr") << "uurr" << "c,b,d,a" << 2 << "";
    QTest::newRow("r at the top") << "r" << "c,b,d,a" << 2 << "";
    // The redo leaves the position at 2, one past the last record. The undo clamps it to 1,
    // applies record 1 and ends at 0, the same place a single undo reaches.
    QTest::newRow("ru: undo after redo at the top") << "ru" << "b,c,d,a" << 0 << "";
    QTest::newRow("uru: undo half of record 1 again") << "uru" << "b,c,d,a" << 0 << "";
}

void TstFramesmodelUndo::stepsApplyTheCurrentRecord()
{
    QFETCH(QString, steps);
    QFETCH(QString, after);
    QFETCH(int, current);
    QFETCH(QString, refusal);
    Fixture fx("abcd");
    fx.model.moveSingleFrame(0, 3, true);
    fx.model.moveSingleFrame(1, 0, true);
    QCOMPARE(fx.model.undoCount(), 2);
    QCOMPARE(fx.model.undoCurrent(), 1);
    if (!refusal.isEmpty()) {
        const QStringList r = refusal.split(',');
        expectRefusal(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt());
    }
    // Created after the two moves, so it counts only what the steps emit: undo and redo of a move
    // must not signal timelineChanged.
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);
    for (const QChar s : steps)
        s == 'u' ? fx.model.undo() : fx.model.redo();
    QCOMPARE(names(fx.model), after);
    QCOMPARE(fx.model.undoCurrent(), current);
    // Stepping moves the position but drops no record, not even when a step is refused.
    QCOMPARE(fx.model.undoCount(), 2);
    QCOMPARE(timeline.size(), 0);
}

void TstFramesmodelUndo::newEditDropsUndoneRecords_data()
{
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("kept"); // the undo halves' frame names, oldest first

    QTest::newRow("none undone") << 0 << "a,b,c,d";
    // Three records put the position at 2 and one undo lowers it to 1. The new edit keeps records
    // 0 to 1, drops c's and adds its own: a,b,d.
    QTest::newRow("one undone") << 1 << "a,b,d";
    QTest::newRow("two undone") << 2 << "a,d";
    // Three undos bring the position to -1, so nothing is kept and d's record becomes record 0.
    QTest::newRow("all undone") << 3 << "d";
}

void TstFramesmodelUndo::newEditDropsUndoneRecords()
{
    QFETCH(int, undos);
    QFETCH(QString, kept);
    Fixture fx("abcdef");
    // Records for a, b and c; some undos; then a new edit on d.
    fx.model.switchMirroredOnSingleFrame(0);
    fx.model.switchMirroredOnSingleFrame(1);
    fx.model.switchMirroredOnSingleFrame(2);
    for (int k = 0; k < undos; ++k)
        fx.model.undo();
    fx.model.switchMirroredOnSingleFrame(3);
    QStringList recorded;
    for (const QVariantMap &record : fx.model.undoRecords())
        recorded << record.value("undo").toMap().value("capFull").toString();
    QCOMPARE(recorded.join(','), kept);
    // A new record becomes the current one, whatever the position was before.
    QCOMPARE(fx.model.undoCurrent(), int(recorded.size()) - 1);
}

void TstFramesmodelUndo::thirtyRecordLimit()
{
    Fixture fx("abc");
    QSignalSpy count(&fx.model, &FramesModel::undoCountChanged);
    for (int k = 0; k < 31; ++k)
        fx.model.switchMirroredOnSingleFrame(k % 3, false);
    QCOMPARE(fx.model.undoCount(), 30);
    QCOMPARE(fx.model.undoCurrent(), 29);
    // The 31st edit signals too, although the count stays at 30 because one record goes as another
    // comes.
    QCOMPARE(count.size(), 31);
    // The first record (frame a, index 0) went; the oldest left is frame b's.
    QCOMPARE(fx.model.undoRecords().first().value("undo").toMap().value("frameIndex").toInt(), 1);
}

void TstFramesmodelUndo::recordContents()
{
    Fixture fx("abc");
    fx.model.switchSelectionOnSingleFrame(1);
    fx.model.moveSingleFrame(1, 2, true);
    // The move is record 0, so the selection switch before it left no record.
    const QVariantMap record = fx.model.undoRecords().at(0);
    const QVariantMap undoHalf = record.value("undo").toMap();
    const QVariantMap redoHalf = record.value("redo").toMap();
    QCOMPARE(undoHalf, redoHalf); // both taken before the move
    QCOMPARE(undoHalf.value("frameIndex"), QVariant(1));
    QCOMPARE(undoHalf.value("moveIndex"), QVariant(2));
    QCOMPARE(undoHalf.value("undoAction"), QVariant(int(Ek::ActionMove)));
    QCOMPARE(undoHalf.value("ingroup"), QVariant(false));
    QCOMPARE(undoHalf.value("capFull"), QVariant("b"));
    QCOMPARE(undoHalf.value("guid"), QVariant(10000001));
    QVERIFY(undoHalf.contains("static") && undoHalf.contains("phase") && undoHalf.contains("capfullmissing"));

    // Nothing to record on a model that is not loaded.
    Fixture unloaded("ab", false);
    // Registered twice because one edit prints the message twice and each registration covers a
    // single message. The edit itself still takes effect; only its record is missing.
    QTest::ignoreMessage(QtDebugMsg, "Error. Frame has no guid. Current action = 0");
    QTest::ignoreMessage(QtDebugMsg, "Error. Frame has no guid. Current action = 0");
    unloaded.model.switchMirroredOnSingleFrame(0);
    QVERIFY(unloaded.model.frames().at(0).mirrored);
    QCOMPARE(unloaded.model.undoCount(), 0);
}

void TstFramesmodelUndo::recordKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withRedo");
    QTest::addColumn<QString>("debug");
    QTest::addColumn<QString>("afterUndo"); // undoCurrent,mirrored
    QTest::addColumn<QString>("afterRedo");

    QTest::newRow("modify") << int(Ek::ActionModify) << true << "" << "-1,0" << "1,1";
    // For insert and remove the position moves as usual, but the frame's mirrored flag is left as
    // it was.
    QTest::newRow("insert") << int(Ek::ActionInsert) << true << "" << "-1,1" << "1,1";
    QTest::newRow("remove") << int(Ek::ActionRemove) << true << "" << "-1,1" << "1,1";
    // An unsupported kind prints its message in both directions and leaves the position at 0.
    QTest::newRow("unsupported") << 7 << true << "Unsupported type of undo 7" << "0,1" << "0,1";
    // Without its redo half a record does nothing on redo, not even move the position.
    QTest::newRow("modify, no redo half") << int(Ek::ActionModify) << false << "" << "-1,0" << "0,0";
}

void TstFramesmodelUndo::recordKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, withRedo);
    QFETCH(QString, debug);
    QFETCH(QString, afterUndo);
    QFETCH(QString, afterRedo);
    Fixture fx("abc");
    // The first argument picks the half, 0 for undo and 1 for redo. The flag is changed between
    // the two calls, so the undo half holds mirrored = false and the redo half true; with both
    // taken at the same moment, undo and redo could not be told apart.
    fx.model.storeUndoRecord(0, kind, 1, -1);
    fx.model.setData(fx.model.index(1), true, Ek::Mirrored);
    if (withRedo)
        fx.model.storeUndoRecord(1, kind, 1, -1);
    auto now = [&] { return QString("%1,%2").arg(fx.model.undoCurrent()).arg(int(fx.model.frames().at(1).mirrored)); };

    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    fx.model.undo();
    QCOMPARE(now(), afterUndo);
    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    // Starts from -1 after a successful undo. The clamp to 0 is kept even if the record has no
    // redo half, which is why that row ends at 0 and not at -1 or 1.
    fx.model.redo();
    QCOMPARE(now(), afterRedo);
}

void TstFramesmodelUndo::rowChangesKeepHistory_data()
{
    // Steps on a,b,c,d,e: "m F T" move, "M I" mirror, "r I" remove, "d I" duplicate after
    // itself, "i I" insert x after I, "a" append x, "u" undo, "y" redo.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("after"); // a mirrored frame with a star
    QTest::addColumn<int>("current");

    QTest::newRow("mirror, remove another, undo") << "M 1 r 3 u" << "a,b,c,e" << -1;
    // The duplicate shifts b from index 1 to 2. The undo must follow the frame there: acting on
    // index 1 would leave b's star in place.
    QTest::newRow("mirror, duplicate another, undo") << "M 1 d 0 u" << "a,a,b,c,d,e" << -1;
    // The move gives b,c,a,d,e and removing index 1 takes out c. The undo then returns a to the
    // front: a,b,d,e. The removal adds no record of its own, so the single undo reaches the move.
    QTest::newRow("remove between the places") << "m 0 2 r 1 u" << "a,b,d,e" << -1;
    QTest::newRow("remove before both places") << "m 0 2 r 0 u" << "a,c,d,e" << -1;
    QTest::newRow("remove after both places") << "m 0 2 r 3 u" << "a,b,c,e" << -1;
    QTest::newRow("remove, undo, redo") << "m 0 2 r 1 u y" << "b,a,d,e" << 1;
    QTest::newRow("duplicate between the places") << "m 0 2 d 0 u" << "a,b,b,c,d,e" << -1;
    QTest::newRow("insert before the moved frame") << "m 0 2 i 1 u" << "a,b,c,x,d,e" << -1;
    QTest::newRow("insert after the moved frame") << "m 0 2 i 2 u" << "a,b,c,x,d,e" << -1;
    QTest::newRow("append") << "m 0 2 a u" << "a,b,c,d,e,x" << -1;
    // The moves give b,c,d,a,e and then d,b,c,a,e; the removals leave d,a,e. Undoing d's move
    // changes nothing visible, since both frames it had stood behind are gone, and undoing a's
    // move gives a,d,e.
    QTest::newRow("two removals, then both moves undone") << "m 0 3 m 2 0 r 1 r 1 u u" << "a,d,e" << -1;
    // Moves undone, then a row removed: the moves redone follow the frames as they are.
    QTest::newRow("remove while a move is undone") << "m 0 3 m 1 0 u r 2 u y y" << "c,b,a,e" << 2;
    QTest::newRow("remove while two moves are undone") << "m 4 0 m 1 4 u u r 1 y y" << "e,c,d,a" << 2;
    // Undo, undo, redo and a new move leave an undone record below the new one.
    QTest::newRow("remove with an undone record below")
            << "m 0 4 m 0 4 u u y m 0 2 r 4 u u u y y" << "c,d,e,b" << 2;
}

// A delete, a duplicate or an insertion keeps the history: the records still act on their
// frames, and an undone move puts its frame back between the same neighbours.
void TstFramesmodelUndo::rowChangesKeepHistory()
{
    QFETCH(QString, steps);
    QFETCH(QString, after);
    QFETCH(int, current);
    Fixture fx("abcde");
    FramesModel &m = fx.model;
    const QStringList words = steps.split(' ');
    for (int k = 0; k < words.size(); ++k) {
        const QString w = words.at(k);
        // Advances the loop's own k, so operands are consumed here and the loop sees only step
        // letters. Each call takes one more word.
        const auto arg = [&] { return words.at(++k).toInt(); };
        if (w == "m") {
            // Read into a variable first because C++ does not fix the order in which function
            // arguments are evaluated; two arg() calls in one argument list could swap the places.
            const int from = arg();
            m.moveSingleFrame(from, arg(), true);
        } else if (w == "M") {
            m.switchMirroredOnSingleFrame(arg());
        } else if (w == "r") {
            m.removeSingleFrame(arg(), true, true);
        } else if (w == "d") {
            // Both parameters need the same operand, and a second arg() would take the next word.
            const int at = arg();
            m.duplicateSingleFrame(at, at, true);
        } else if (w == "i") {
            m.appendFrame({{"capFull", "x"}}, false, arg());
        } else if (w == "a") {
            m.appendFrame({{"capFull", "x"}});
        } else {
            w == "u" ? m.undo() : m.redo();
        }
    }
    QStringList shown;
    for (const Frame &f : m.frames())
        shown << f.capFull + (f.mirrored ? "*" : "");
    QCOMPARE(shown.join(','), after);
    QCOMPARE(m.undoCurrent(), current);
}

// Undo of a move whose frame was deleted since changes nothing and still moves the position.
void TstFramesmodelUndo::deletedFrameReplaysAsNoChange()
{
    Fixture fx("abcd");
    fx.model.switchMirroredOnSingleFrame(0);
    fx.model.moveSingleFrame(1, 3, true); // a*,c,d,b
    fx.model.removeSingleFrame(3, true, true);
    QCOMPARE(names(fx.model), "a,c,d");
    QCOMPARE(fx.model.undoCount(), 2);
    // The lookup of the deleted frame yields -1, and 3 is the number of frames left.
    QTest::ignoreMessage(QtDebugMsg, "Bad index -1, count = 3");
    fx.model.undo();
    QCOMPARE(names(fx.model), "a,c,d");
    QCOMPARE(fx.model.undoCurrent(), 0);
    // The record below still acts on its frame.
    QVERIFY(fx.model.frames().at(0).mirrored);
    fx.model.undo();
    QVERIFY(!fx.model.frames().at(0).mirrored);
    QCOMPARE(fx.model.undoCurrent(), -1);
}

void TstFramesmodelUndo::loadedChangeDismisses()
{
    Fixture fx("abc");
    fx.model.switchMirroredOnSingleFrame(0);
    fx.model.switchMirroredOnSingleFrame(1);
    QSignalSpy count(&fx.model, &FramesModel::undoCountChanged);
    fx.model.setLoaded(true);
    // Both records go with a single signal.
    QCOMPARE(count.size(), 1);
    QCOMPARE(fx.model.undoCount(), 0);
    QCOMPARE(fx.model.undoCurrent(), 1); // kept; the steps clamp and refuse
    expectRefusal(-1, 0, 0);
    fx.model.undo();

    // The next record starts the history again at 0.
    fx.model.switchMirroredOnSingleFrame(2);
    // The position left over from the dismissed history does not count: the new record is number 0
    // and can be undone as usual.
    QCOMPARE(fx.model.undoCount(), 1);
    QCOMPARE(fx.model.undoCurrent(), 0);
    fx.model.undo();
    QVERIFY(!fx.model.frames().at(2).mirrored);
}

void TstFramesmodelUndo::refusedWhileThreading()
{
    Fixture fx("abcd");
    fx.model.switchMirroredOnSingleFrame(3);
    fx.model.switchSelectionOnSingleFrame(0);
    fx.model.switchSelectionOnSingleFrame(1);
    fx.model.setSelectedMirrored();
    // The mirror pass may be over before control returns here, and then there is no busy model to
    // refuse the steps.
    if (!fx.model.threading())
        QSKIP("the mirror action finished at once: no running action to test against");
    QTest::ignoreMessage(QtDebugMsg, "Unable to perform Undo action - model is being used by the Thread");
    fx.model.undo();
    QTest::ignoreMessage(QtDebugMsg, "Unable to perform Undo action - model is being used by the Thread");
    fx.model.redo();
    // Keeps the event loop running while it waits, up to a time limit, so the pass can finish and
    // report back.
    QTRY_VERIFY(!fx.model.threading());
    QVERIFY(fx.model.frames().at(0).mirrored && fx.model.frames().at(1).mirrored);
    // One record from the direct edit of frame 3 and one for each of the two selected frames.
    QCOMPARE(fx.model.undoCount(), 3);

    // The pass's records undo one frame at a time, newest first.
    fx.model.undo();
    // Frame 0 is undone first, so the pass recorded frame 1 before frame 0.
    QVERIFY(!fx.model.frames().at(0).mirrored);
    QVERIFY(fx.model.frames().at(1).mirrored);
}

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TstFramesmodelUndo)
#include "tst_framesmodel_undo.moc"
