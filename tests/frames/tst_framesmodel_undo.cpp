/*
 * Exercises the undo history of the frames model: real edits or hand-stored records fill it, undo
 * and redo walk it, and the tests read back frame names, mirrored flags, record count and
 * position. Undo applies the record at the current position and then steps down; redo applies the
 * record there and then steps up. The position can therefore rest from -1 up to the record count,
 * and a step first clamps it to a valid record or refuses. Refusals show up as debug messages, so
 * an expected one has to be registered before the call that prints it.
 */
#include "frames/framesmodel.h"
#include "framestestsupport.h"
#include "shell/ek.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Registers the refusal message that the next step must print; a registered message that never
// arrives fails the test. The direction is 0 for undo and 1 for redo. The position is the one
// printed after clamping, which can differ from undoCurrent(): with no records, undo prints -1.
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
    // Runs before each test function and each data row, so a warning from the model fails the row
    // that caused it. The refusals are debug messages and are not covered by this; they are
    // matched by ignoreMessage.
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
    void rowChangesDismissHistory_data();
    void rowChangesDismissHistory();
    void loadedChangeDismisses();
    void refusedWhileThreading();
};

void TstFramesmodelUndo::emptyHistoryRefuses()
{
    Fixture fx("abc");
    QCOMPARE(fx.model.undoCurrent(), 0);
    // With no records the two directions print different positions, -1 for undo and 0 for redo,
    // while undoCurrent() reads 0 before and after the pair.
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
    // The position starts at 1, on the newest record. Undo applies record 1, which puts c back
    // behind b, and steps down to 0.
    QTest::newRow("u") << "u" << "b,c,d,a" << 0 << "";
    QTest::newRow("uu") << "uu" << "a,b,c,d" << -1 << "";
    // The third undo finds the position at -1, below the first record, and is refused without
    // touching the rows.
    QTest::newRow("uuu") << "uuu" << "a,b,c,d" << -1 << "-1,2,0";
    // After one undo the position is 0, so redo applies record 0, whose move of a is still in
    // place. The names stay b,c,d,a and the position goes to 1; it takes a second redo to bring
    // back record 1.
    QTest::newRow("ur: redo half of record 0") << "ur" << "b,c,d,a" << 1 << "";
    QTest::newRow("urr") << "urr" << "c,b,d,a" << 2 << "";
    QTest::newRow("urrr") << "urrr" << "c,b,d,a" << 2 << "2,2,1";
    // From -1 redo clamps to 0, applies record 0 and goes to 1, then applies record 1 and ends at
    // 2, one past the last record.
    QTest::newRow("uurr") << "uurr" << "c,b,d,a" << 2 << "";
    QTest::newRow("r at the top") << "r" << "c,b,d,a" << 2 << "";
    // Redo leaves the position at 2, where there is no record. The undo clamps it to 1, applies
    // record 1 and ends at 0.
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
    // Leaves two records, with the position on the newer one. The data rows start from this state,
    // so changing these moves changes the expected names in all of them.
    fx.model.moveSingleFrame(0, 3, true);
    fx.model.moveSingleFrame(1, 0, true);
    QCOMPARE(fx.model.undoCount(), 2);
    QCOMPARE(fx.model.undoCurrent(), 1);
    // The refusal is registered before the steps run. The refused step is the last one of the row,
    // so the earlier steps print nothing.
    if (!refusal.isEmpty()) {
        const QStringList r = refusal.split(',');
        expectRefusal(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt());
    }
    QSignalSpy timeline(&fx.model, &FramesModel::timelineChanged);
    for (const QChar s : steps)
        s == 'u' ? fx.model.undo() : fx.model.redo();
    QCOMPARE(names(fx.model), after);
    QCOMPARE(fx.model.undoCurrent(), current);
    // Steps move the position but neither add nor drop records. They are also silent on
    // timelineChanged, which the spy checks from after the two setup moves.
    QCOMPARE(fx.model.undoCount(), 2);
    QCOMPARE(timeline.size(), 0);
}

void TstFramesmodelUndo::newEditDropsUndoneRecords_data()
{
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("kept"); // the undo halves' frame names, oldest first

    QTest::newRow("none undone") << 0 << "a,b,c,d";
    // Records a, b, c with the position at 2: one undo takes it to 1, so the new edit cuts
    // everything after record 1 and adds d, which gives a,b,d.
    QTest::newRow("one undone") << 1 << "a,b,d";
    QTest::newRow("two undone") << 2 << "a,d";
    // Three undos take the position to -1, so no old record survives and d becomes record 0.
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
    // The records are listed oldest first, and the name in the undo half tells which frame an edit
    // was made on.
    for (const QVariantMap &record : fx.model.undoRecords())
        recorded << record.value("undo").toMap().value("capFull").toString();
    QCOMPARE(recorded.join(','), kept);
    // After an edit the position points at the record just stored, whatever was dropped before it.
    QCOMPARE(fx.model.undoCurrent(), int(recorded.size()) - 1);
}

void TstFramesmodelUndo::thirtyRecordLimit()
{
    Fixture fx("abc");
    QSignalSpy count(&fx.model, &FramesModel::undoCountChanged);
    // Edits the frames in turn, so k = 0 records index 0 and k = 1 records index 1. The index in
    // the oldest record then tells how many were discarded.
    for (int k = 0; k < 31; ++k)
        fx.model.switchMirroredOnSingleFrame(k % 3, false);
    QCOMPARE(fx.model.undoCount(), 30);
    QCOMPARE(fx.model.undoCurrent(), 29);
    // The signal comes for the 31st edit too, although the count stays at 30 because one record
    // leaves as another arrives.
    QCOMPARE(count.size(), 31);
    // The first record (frame a, index 0) went; the oldest left is frame b's.
    QCOMPARE(fx.model.undoRecords().first().value("undo").toMap().value("frameIndex").toInt(), 1);
}

void TstFramesmodelUndo::recordContents()
{
    Fixture fx("abc");
    fx.model.switchSelectionOnSingleFrame(1);
    fx.model.moveSingleFrame(1, 2, true);
    const QVariantMap record = fx.model.undoRecords().at(0);
    const QVariantMap undoHalf = record.value("undo").toMap();
    const QVariantMap redoHalf = record.value("redo").toMap();
    // A move stores the same content in both halves. The record keeps where the frame was and
    // where it went, and the step direction decides which way to move it.
    QCOMPARE(undoHalf, redoHalf); // both taken before the move
    QCOMPARE(undoHalf.value("frameIndex"), QVariant(1));
    QCOMPARE(undoHalf.value("moveIndex"), QVariant(2));
    QCOMPARE(undoHalf.value("undoAction"), QVariant(int(Ek::ActionMove)));
    // Frame b had its selection switched, but it was moved alone, so the record is not marked as
    // part of a group.
    QCOMPARE(undoHalf.value("ingroup"), QVariant(false));
    QCOMPARE(undoHalf.value("capFull"), QVariant("b"));
    QCOMPARE(undoHalf.value("guid"), QVariant(10000001));
    QVERIFY(undoHalf.contains("static") && undoHalf.contains("phase") && undoHalf.contains("capfullmissing"));

    // Nothing to record on a model that is not loaded.
    Fixture unloaded("ab", false);
    // The single edit prints this message twice, and one ignoreMessage call covers one occurrence.
    // The edit itself still takes effect; the history alone stays empty.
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

    // Undo restores mirrored to 0 and steps to -1. Redo clamps to 0, sets mirrored to 1 again and
    // ends at 1.
    QTest::newRow("modify") << int(Ek::ActionModify) << true << "" << "-1,0" << "1,1";
    // Insert and remove records move the position like a modify record but leave the frame's data
    // alone, so mirrored stays 1 throughout.
    QTest::newRow("insert") << int(Ek::ActionInsert) << true << "" << "-1,1" << "1,1";
    QTest::newRow("remove") << int(Ek::ActionRemove) << true << "" << "-1,1" << "1,1";
    // An unknown kind prints the message in both directions and leaves both position and frame as
    // they were.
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
    // The first argument picks the half: 0 stores the undo half, 1 the redo half. This call has to
    // come before setData so that it captures mirrored = false; the redo half is stored afterwards
    // and captures true.
    fx.model.storeUndoRecord(0, kind, 1, -1);
    fx.model.setData(fx.model.index(1), true, Ek::Mirrored);
    if (withRedo)
        fx.model.storeUndoRecord(1, kind, 1, -1);
    auto now = [&] { return QString("%1,%2").arg(fx.model.undoCurrent()).arg(int(fx.model.frames().at(1).mirrored)); };

    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    fx.model.undo();
    QCOMPARE(now(), afterUndo);
    // A registered message is used up by one occurrence, so the redo needs its own registration.
    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    fx.model.redo();
    QCOMPARE(now(), afterRedo);
}

void TstFramesmodelUndo::rowChangesDismissHistory_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("afterEdit");
    QTest::addColumn<QString>("afterUndo"); // empty: the history is gone and undo is refused

    // After a move of a to the third place: b,c,a,d.
    QTest::newRow("remove in the middle") << "remove 1" << "b,a,d" << "";
    // Removing the last row clears the history too, unlike adding a row at the end.
    QTest::newRow("remove the last") << "remove 3" << "b,c,a" << "";
    QTest::newRow("duplicate in the middle") << "duplicate 0" << "b,b,c,a,d" << "";
    QTest::newRow("insert in the middle") << "insert 0" << "b,x,c,a,d" << "";
    // The copy lands behind row 3, at the very end, so the positions recorded for the move still
    // fit and undo puts a back in front.
    QTest::newRow("duplicate the last") << "duplicate 3" << "b,c,a,d,d" << "a,b,c,d,d";
    QTest::newRow("append") << "append" << "b,c,a,d,x" << "a,b,c,d,x";
}

// Rows that come or go before the end make the recorded positions stale: the history goes.
void TstFramesmodelUndo::rowChangesDismissHistory()
{
    QFETCH(QString, edit);
    QFETCH(QString, afterEdit);
    QFETCH(QString, afterUndo);
    Fixture fx("abcd");
    fx.model.moveSingleFrame(0, 2, true);
    QCOMPARE(names(fx.model), "b,c,a,d");
    const QStringList words = edit.split(' ');
    // "append" has no second word; value(1) then gives an empty string and the index 0, where
    // operator[] would be out of range.
    const int at = words.value(1).toInt();
    if (words[0] == "remove")
        fx.model.removeSingleFrame(at, true, true);
    else if (words[0] == "duplicate")
        fx.model.duplicateSingleFrame(at, at, true);
    else if (words[0] == "insert")
        fx.model.appendFrame({{"capFull", "x"}}, false, at);
    else
        fx.model.appendFrame({{"capFull", "x"}});
    QCOMPARE(names(fx.model), afterEdit);
    // Neither adding nor removing a row stores a record here, so a count of 1 is the earlier move.
    QCOMPARE(fx.model.undoCount(), afterUndo.isEmpty() ? 0 : 1);
    if (afterUndo.isEmpty())
        expectRefusal(-1, 0, 0);
    fx.model.undo();
    QCOMPARE(names(fx.model), afterUndo.isEmpty() ? afterEdit : afterUndo);
}

void TstFramesmodelUndo::loadedChangeDismisses()
{
    Fixture fx("abc");
    fx.model.switchMirroredOnSingleFrame(0);
    fx.model.switchMirroredOnSingleFrame(1);
    QSignalSpy count(&fx.model, &FramesModel::undoCountChanged);
    fx.model.setLoaded(true);
    // Both records go in a single step with one notification, not one for each record.
    QCOMPARE(count.size(), 1);
    QCOMPARE(fx.model.undoCount(), 0);
    QCOMPARE(fx.model.undoCurrent(), 1); // kept; the steps clamp and refuse
    expectRefusal(-1, 0, 0);
    fx.model.undo();

    // The next record starts the history again at 0.
    fx.model.switchMirroredOnSingleFrame(2);
    QCOMPARE(fx.model.undoCount(), 1);
    // The leftover position 1 does not carry over: with the list empty, the new record becomes
    // number 0 and the position follows it.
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
    // The refusals can be observed only while the action is still running, so a run that finishes
    // early is skipped instead of failing on messages that never come.
    if (!fx.model.threading())
        QSKIP("the mirror action finished at once: no running action to test against");
    QTest::ignoreMessage(QtDebugMsg, "Unable to perform Undo action - model is being used by the Thread");
    fx.model.undo();
    QTest::ignoreMessage(QtDebugMsg, "Unable to perform Undo action - model is being used by the Thread");
    fx.model.redo();
    // Lets the event loop run until the action has ended; the flags and records are read only
    // after that.
    QTRY_VERIFY(!fx.model.threading());
    QVERIFY(fx.model.frames().at(0).mirrored && fx.model.frames().at(1).mirrored);
    // One record from the single edit on frame 3 and one for each of the two selected frames. The
    // refused undo and redo changed nothing.
    QCOMPARE(fx.model.undoCount(), 3);

    // The pass's records undo one frame at a time, newest first.
    fx.model.undo();
    // Frame 0 is undone first, so the pass recorded frame 1 before frame 0.
    QVERIFY(!fx.model.frames().at(0).mirrored);
    QVERIFY(fx.model.frames().at(1).mirrored);
}

QTEST_MAIN(TstFramesmodelUndo)
#include "tst_framesmodel_undo.moc"
