/*
 * Keeps edits of the frame list as before and after states and replays them in either direction.
 * storeUndoRecord() takes half 0 and then half 1 of an edit, and performUndoStep() turns one half
 * into a map and passes it to modifyFrame() or moveSingleFrame() with recording off. Frames are
 * found again by guid, but move records also hold row positions, so rebaseMoves() must adjust them
 * before rows come or go. It relies on the applied flag of each record to know which state the
 * frames are in.
 */
#include "frames/framesmodel.h"

#include "shell/ek.h"
#include "shell/globalconstants.h"

#include <QDebug>

namespace {

// Where the row at `p` ends when the row at `from` moves to `to`.
int rowAfterMove(int p, int from, int to)
{
    // For a move from 1 to 4, row 1 ends at 4, rows 2 to 4 become 1 to 3, and the others stay.
    // Swapping from and to gives the inverse.
    if (p == from)
        return to;
    if (from < to && p > from && p <= to)
        return p - 1;
    if (from > to && p >= to && p < from)
        return p + 1;
    return p;
}

// A gap (the number of rows before it) across a move from `from` to `to`, the moved row taken
// out first. A row put back right at the gap goes before it, so that a gap at the end stays there.
int gapAfterMove(int gap, int from, int to)
{
    // With gap 3 and a move from 1 to 2, rest is 2 and the row returns at 2, so the gap is 3
    // again. With a move from 1 to 4 the gap becomes 2.
    const int rest = gap - (from < gap ? 1 : 0);
    return rest + (to <= rest ? 1 : 0);
}

// Both halves of a move record hold the same positions.
template<typename Record>
void shiftMove(Record &r, int fromBy, int toBy)
{
    r.undo.frameIndex += fromBy;
    r.undo.moveIndex += toBy;
    if (r.hasRedo) {
        r.redo.frameIndex += fromBy;
        r.redo.moveIndex += toBy;
    }
}

} // namespace

// Half 1 completes the newest record, so it must follow its own half 0 with no other half 0 in
// between.
void FramesModel::storeUndoRecord(int half, int action, int index, int moveIndex)
{
    // get() gives no map (so no guid) for an empty or unloaded list.
    if (!m_loaded || m_frames.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Error. Frame has no guid. Current action = %1").arg(m_currentAction);
        return;
    }
    UndoHalf h;
    h.placeholder = !checkIndex(index, false);
    if (!h.placeholder)
        h.frame = m_frames.at(index);
    h.frameIndex = index;
    h.moveIndex = moveIndex;
    h.action = action;

    if (half == 0) {
        // A new edit drops the records that were undone.
        bool dropped = false;
        // With five records, m_lastUndoIndex 4 and m_undoCurrent 2, records 4 and 3 go and 0 to 2
        // stay. Going downwards keeps the lower indexes valid.
        for (int j = qMax(m_lastUndoIndex, 0); m_undoCurrent < j; --j) {
            if (j >= 0 && j < m_undos.size())
                m_undos.removeAt(j);
            dropped = true;
        }
        if (dropped)
            emit undoCountChanged();

        m_undos.append(UndoRecord{h, false, UndoHalf(), true});
        if (m_undos.size() > undoRecordsMax)
            m_undos.removeFirst();
        emit undoCountChanged();
        // m_lastUndoIndex must already count the new record here, or the position would stay on an
        // older one.
        m_undoCurrent = qMax(m_lastUndoIndex, 0);
        emit undoCurrentChanged();
    } else if (half == 1) {
        if (!m_undos.isEmpty()) {
            m_undos.last().redo = h;
            m_undos.last().hasRedo = true;
        }
    }
}

QVariantMap FramesModel::undoHalfMap(const UndoHalf &half) const
{
    QVariantMap m = half.placeholder ? placeholderMap() : frameMap(half.frame, false);
    m.insert(QStringLiteral("frameIndex"), half.frameIndex);
    m.insert(QStringLiteral("moveIndex"), half.moveIndex);
    m.insert(QStringLiteral("undoAction"), half.action);
    // modifyFrame() applies the keys it finds, so a replayed change takes the frame out of the
    // group whatever was recorded.
    m.insert(QStringLiteral("ingroup"), false);
    return m;
}

QList<QVariantMap> FramesModel::undoRecords() const
{
    QList<QVariantMap> records;
    records.reserve(m_undos.size());
    for (const UndoRecord &r : m_undos) {
        QVariantMap record{{undoKey, undoHalfMap(r.undo)}};
        if (r.hasRedo)
            record.insert(redoKey, undoHalfMap(r.redo));
        records.append(record);
    }
    return records;
}

QList<Frame> FramesModel::framesInHistory() const
{
    QList<Frame> frames;
    for (const UndoRecord &r : m_undos) {
        if (!r.undo.placeholder)
            frames.append(r.undo.frame);
        if (r.hasRedo && !r.redo.placeholder)
            frames.append(r.redo.frame);
    }
    return frames;
}

void FramesModel::undo()
{
    if (threading()) {
        qDebug().noquote() << "Unable to perform Undo action - model is being used by the Thread";
        return;
    }
    // Redoing the last record leaves the position one past the end; this brings it back onto a
    // record.
    m_undoCurrent = qMin(m_undoCurrent, m_lastUndoIndex);
    performUndoStep(0);
}

void FramesModel::redo()
{
    if (threading()) {
        qDebug().noquote() << "Unable to perform Undo action - model is being used by the Thread";
        return;
    }
    // Undoing the first record leaves the position at -1, which names no record.
    m_undoCurrent = qMax(m_undoCurrent, 0);
    performUndoStep(1);
}

// Applies the record at the current position, then moves the position.
void FramesModel::performUndoStep(int direction)
{
    if (m_undoCurrent < 0 || m_undoCurrent >= m_undos.size() || m_undos.size() < 1
        || (direction != 0 && direction != 1)) {
        qDebug().noquote() << QStringLiteral("Undo not allowed. m_undoCurrent=%1, m_undos.count()=%2, action=%3")
                                      .arg(m_undoCurrent)
                                      .arg(m_undos.size())
                                      .arg(direction);
        return;
    }
    const UndoRecord &record = m_undos.at(m_undoCurrent);
    if (direction == 1 && !record.hasRedo)
        return;
    const QVariantMap map = undoHalfMap(direction == 0 ? record.undo : record.redo);
    if (!map.contains(QStringLiteral("undoAction"))) {
        qDebug().noquote() << "Error: Undo object has no undo type";
        return;
    }
    if (!map.contains(QStringLiteral("guid"))) {
        qDebug().noquote() << "Error: Undo object has no guid";
        return;
    }
    bool okAction = false, okGuid = false, okFrame = false, okMove = false;
    const int action = map.value(QStringLiteral("undoAction")).toInt(&okAction);
    const int guid = map.value(QStringLiteral("guid")).toInt(&okGuid);
    const int frameIndex = map.value(QStringLiteral("frameIndex")).toInt(&okFrame);
    const int moveIndex = map.value(QStringLiteral("moveIndex")).toInt(&okMove);
    if (!okAction || !okGuid || !okFrame || !okMove) {
        qDebug().noquote() << "Error converting variant to int";
        return;
    }

    switch (action) {
    case Ek::ActionModify:
        // The row may have shifted since the edit, so the guid picks the frame. Passing false
        // keeps the replay from storing a record, which would drop the undone ones.
        modifyFrame(map, indexOfGuid(guid), false);
        break;
    // Nothing is replayed for these, yet the position still moves past them.
    case Ek::ActionInsert:
    case Ek::ActionRemove:
        break;
    case Ek::ActionMove:
        moveSingleFrame(indexOfGuid(guid), direction == 0 ? frameIndex : moveIndex, false, false);
        break;
    default:
        qDebug().noquote() << QStringLiteral("Unsupported type of undo %1").arg(action);
        return;
    }

    // Must come before the position changes, since it marks the record just replayed.
    m_undos[m_undoCurrent].applied = direction == 1;
    m_undoCurrent = direction == 0 ? qMax(m_undoCurrent - 1, -1) : m_undoCurrent + 1;
    emit undoCurrentChanged();
}

// The records applied last describe the frames as they are: walking down through them undoes
// their moves one by one; a record undone below them was made on the state it sits in. The
// undone records above them follow the frames as they are, redone one by one.
void FramesModel::rebaseMoves(const QSet<int> &goneGuids, int start, const std::function<int(int, int, int)> &before,
                              const std::function<int(int, int, int)> &after,
                              const std::function<void(UndoRecord &, int, int)> &rebase)
{
    // Only moves whose frame is still in the list count. The others replay as no change, so they
    // must not alter the tracked position either.
    const auto takesPart = [&](const UndoRecord &r) {
        const int guid = r.undo.frame.guid;
        return r.undo.action == Ek::ActionMove && !r.undo.placeholder && !goneGuids.contains(guid)
                && indexOfGuid(guid) >= 0;
    };
    // tail ends just after the last applied record. For the flags applied, undone, applied, undone
    // it is 3: the first loop visits 2, 1 and 0, the second visits 3.
    int tail = int(m_undos.size());
    while (tail > 0 && !m_undos.at(tail - 1).applied)
        --tail;
    int p = start;
    for (int j = tail - 1; j >= 0; --j) {
        UndoRecord &r = m_undos[j];
        if (!takesPart(r))
            continue;
        const int from = r.undo.frameIndex;
        const int to = r.undo.moveIndex;
        // p is the position after this move, so the inverse gives the one before it, where the
        // next lower record continues.
        if (r.applied) {
            const int q = before(p, from, to);
            rebase(r, q, p);
            p = q;
        } else {
            rebase(r, p, after(p, from, to));
        }
    }
    p = start;
    for (int j = tail; j < m_undos.size(); ++j) {
        UndoRecord &r = m_undos[j];
        if (!takesPart(r))
            continue;
        const int q = after(p, r.undo.frameIndex, r.undo.moveIndex);
        rebase(r, p, q);
        p = q;
    }
}

// Must run while the row is still in m_frames, because its guid is read there. goneGuids holds the
// frames already handled in the same removal.
void FramesModel::rebaseMovesForRemoval(int row, const QSet<int> &goneGuids)
{
    const int removed = m_frames.at(row).guid;
    rebaseMoves(
            goneGuids, row, [](int p, int from, int to) { return rowAfterMove(p, to, from); }, rowAfterMove,
            [removed](UndoRecord &r, int before, int after) {
                // The removed frame's own records replay as no change.
                if (r.undo.frame.guid == removed)
                    return;
                // Say A B C D became B C D A by a move from 0 to 3. Removing B at row 0 gives
                // before 1 and after 0, so the record becomes 0 to 2, which fits A C D.
                shiftMove(r, before < r.undo.frameIndex ? -1 : 0, after < r.undo.moveIndex ? -1 : 0);
            });
}

void FramesModel::rebaseMovesForInsertion(int row, int count)
{
    rebaseMoves(
            {}, row, [](int gap, int from, int to) { return gapAfterMove(gap, to, from); }, gapAfterMove,
            [count](UndoRecord &r, int before, int after) {
                // For the same move, two rows inserted at gap 1 of B C D A give before 2 and after
                // 1: frameIndex stays 0 and moveIndex goes from 3 to 5.
                shiftMove(r, r.undo.frameIndex >= before ? count : 0, r.undo.moveIndex >= after ? count : 0);
            });
}

// Gives -1 when there are no records.
void FramesModel::calcLastUndoIndex()
{
    m_lastUndoIndex = int(m_undos.size()) - 1;
}

void FramesModel::dismissUndos(const QModelIndex &, int, int)
{
    m_undos.clear();
    emit undoCountChanged();
}
