#include "frames/framesmodel.h"

#include "shell/ek.h"

#include <QCoreApplication>
#include <QDebug>

Frame FramesModel::frameFromMap(const QVariantMap &map)
{
    Frame f;
    f.setGuid(m_nextGuid);
    ++m_nextGuid;
    f.capTumb = typedMapValue(map, QStringLiteral("capTumb"), MapString).toString();
    f.capFull = typedMapValue(map, QStringLiteral("capFull"), MapString).toString();
    f.gotCapImage = !f.capFull.isEmpty();
    f.capFullMissing = f.capFull.isEmpty();
    f.refTumb = typedMapValue(map, QStringLiteral("refTumb"), MapString).toString();
    f.refFull = typedMapValue(map, QStringLiteral("refFull"), MapString).toString();
    f.gotRefImage = !f.refFull.isEmpty();
    f.refFullMissing = f.refFull.isEmpty();
    f.ingroup = typedMapValue(map, QStringLiteral("ingroup"), MapBool).toBool();
    f.mirrored = typedMapValue(map, QStringLiteral("mirrored"), MapBool).toBool();
    f.staticState = typedMapValue(map, QStringLiteral("static"), MapInt).toInt();
    f.phase = typedMapValue(map, QStringLiteral("phase"), MapInt).toInt();
    return f;
}

// The frame appendFrame() makes from the compact map of `source`: new guid, the pictures and
// mirroring, phase and static 0, not selected.
Frame FramesModel::duplicateOf(const Frame &source)
{
    Frame f;
    f.setGuid(m_nextGuid);
    ++m_nextGuid;
    f.capTumb = source.capTumb;
    f.capFull = source.capFull;
    f.gotCapImage = !f.capFull.isEmpty();
    f.capFullMissing = f.capFull.isEmpty();
    f.refTumb = source.refTumb;
    f.refFull = source.refFull;
    f.gotRefImage = !f.refFull.isEmpty();
    f.refFullMissing = f.refFull.isEmpty();
    f.mirrored = source.mirrored;
    f.staticState = 0;
    f.phase = 0;
    return f;
}

// The move records hold positions: rows that come or go re-base them, so that an older record
// still moves its frame between the same neighbours.
bool FramesModel::insertFrameRows(int position, const QList<Frame> &frames, bool notifyRows)
{
    ++m_structureVersion;
    if (!frames.isEmpty() && !m_undos.isEmpty())
        rebaseMovesForInsertion(position, int(frames.size()));
    const bool signalRows = notifyRows && !m_resetOpen && !frames.isEmpty();
    if (signalRows)
        beginInsertRows(QModelIndex(), position, position + int(frames.size()) - 1);
    m_frames.insert(position, frames);
    if (signalRows)
        endInsertRows();
    return signalRows;
}

void FramesModel::removeFrameRows(int first, int last)
{
    ++m_structureVersion;
    if (!m_undos.isEmpty()) {
        QSet<int> gone;
        for (int row = last; row >= first; --row) {
            rebaseMovesForRemoval(row, gone);
            gone.insert(m_frames.at(row).guid);
        }
    }
    if (m_resetOpen) {
        // The open reset tells the views; the count still has to be announced.
        m_frames.remove(first, last - first + 1);
        emit countChanged(QModelIndex(), first, last);
        return;
    }
    beginRemoveRows(QModelIndex(), first, last);
    m_frames.remove(first, last - first + 1);
    endRemoveRows();
}

void FramesModel::moveFrameRow(int from, int to)
{
    ++m_structureVersion;
    if (m_resetOpen) {
        m_frames.move(from, to);
        return;
    }
    // The views number the destination before the row leaves its place.
    const int destination = to > from ? to + 1 : to;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
    m_frames.move(from, to);
    endMoveRows();
    if (qAbs(from - to) == 1) {
        notifyDataChanged(qMin(from, to), qMax(from, to));
        notifyLayoutChanged();
    }
}

void FramesModel::notifyLayoutChanged()
{
    if (m_resetOpen)
        return;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void FramesModel::appendFrame(QVariantMap frame, bool captured, int insertIndex, bool storeForUndo,
                              bool storeModifyUndo, bool awareModel)
{
    Q_UNUSED(storeModifyUndo)
    // Any index past the list appends; computed without int overflow for INT_MAX from QML.
    const qint64 wanted = (insertIndex >= 0 && storeForUndo) ? qint64(insertIndex) + 1 : insertIndex;
    const int p = (wanted >= 0 && wanted < m_frames.size()) ? int(wanted) : int(m_frames.size());

    insertFrameRows(p, {frameFromMap(frame)}, awareModel);
    notifyDataChanged(p, p);
    emit countChanged(QModelIndex(), p, p);
    // The range takes the new frame before a capture is reported, since the report saves the
    // project file.
    if (m_autoMaximizeRange) {
        m_timelineRangeEnd = qMax(int(m_frames.size()) - 1, 0);
        emit timelineRangeEndChanged();
    }
    if (captured)
        emit addedJustCapturedFrame();
    setCurrentImages();
}

bool FramesModel::removeSingleFrame(int targetIndx, bool storeForUndo, bool directCall)
{
    Q_UNUSED(storeForUndo)
    if (directCall && threading())
        return false;

    int t = targetIndx;
    if (targetIndx == -1 && !m_selectedGuids.isEmpty()) {
        // The item of the running delete action; a position past the list names no frame.
        t = (m_progressCurrent >= 0 && m_progressCurrent < m_selectedGuids.size())
                ? indexOfGuid(m_selectedGuids.toList().at(m_progressCurrent))
                : -1;
    } else if (targetIndx == -1) {
        t = m_currentIndex;
    }
    if (!checkIndex(t))
        return true;

    const bool ownReset = directCall && !m_resetOpen;
    if (ownReset)
        beginResetOnce();
    removeFrameRows(t, t);
    if (!directCall)
        return true;

    if (ownReset)
        endResetOnce();
    // The views take the reset before the timeline reacts to the change.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setDeletionConfirmed(false);
    emit timelineChanged();
    return true;
}

void FramesModel::moveSingleFrame(int from, int to, bool directCall, bool storeForUndo)
{
    if (directCall && threading())
        return;
    if (from == to)
        return;
    if (!checkIndex(from) || !checkIndex(to))
        return;
    if (storeForUndo) {
        // Both halves describe the frame before the move.
        storeUndoRecord(0, Ek::ActionMove, from, to);
        storeUndoRecord(1, Ek::ActionMove, from, to);
    }
    moveFrameRow(from, to);
    if (directCall)
        emit timelineChanged();
}

void FramesModel::duplicateSingleFrame(int from, int insAfterIndex, bool directCall)
{
    if (directCall && threading())
        return;
    if (!checkIndex(from))
        return;
    const Frame source = m_frames.at(from);
    const int q = checkIndex(insAfterIndex) ? insAfterIndex : from;

    // Each copy goes right after q, so the last one made ends first.
    QList<Frame> copies;
    for (int k = 0; k < m_duplicateQuantity; ++k)
        copies.prepend(duplicateOf(source));
    if (!insertFrameRows(q + 1, copies, true))
        emit countChanged(QModelIndex(), q + 1, q + int(copies.size()));
    if (m_autoMaximizeRange) {
        m_timelineRangeEnd = qMax(int(m_frames.size()) - 1, 0);
        emit timelineRangeEndChanged();
    }
    setCurrentImages();

    notifyDataChanged(from + 1, from + m_duplicateQuantity);
    notifyLayoutChanged();
    if (directCall)
        emit timelineChanged();
}

void FramesModel::switchMirroredOnSingleFrame(int i, bool directCall)
{
    if (!checkIndex(i))
        return;
    storeUndoRecord(0, Ek::ActionModify, i, -1);
    setFrameValue(i, !m_frames.at(i).mirrored, Ek::Mirrored);
    storeUndoRecord(1, Ek::ActionModify, i, -1);
    if (directCall)
        emit timelineChanged();
}

void FramesModel::modifyFrame(QVariantMap macciB, int modifyIndex, bool saveForUndo)
{
    if (!checkIndex(modifyIndex)) {
        qDebug().noquote()
                << QStringLiteral("Tried to modify frame #%1, but there is no such farme index").arg(modifyIndex);
        return;
    }
    const bool record = saveForUndo && m_loaded;
    if (record)
        storeUndoRecord(0, Ek::ActionModify, modifyIndex, -1);
    const QString capturedBefore = m_frames.at(modifyIndex).capFull;

    struct Field
    {
        const char *key;
        int type;
        int role;
    };
    // Later keys win: the missing flags override what a picture name implies.
    static const Field fields[] = {
        {"ingroup", MapBool, Ek::Ingroup},
        {"capFull", MapString, Ek::CapFull},
        {"capTumb", MapString, Ek::CapTumb},
        {"refFull", MapString, Ek::RefFull},
        {"refTumb", MapString, Ek::RefTumb},
        {"mirrored", MapBool, Ek::Mirrored},
        {"static", MapInt, Ek::StaticState},
        {"phase", MapInt, Ek::PhaseNumber},
        {"capfullmissing", MapBool, Ek::CapFullMissing},
        {"reffullmissing", MapBool, Ek::RefFullMissing},
    };
    for (const Field &field : fields) {
        const QString key = QString::fromLatin1(field.key);
        if (macciB.contains(key))
            setFrameValue(modifyIndex, typedMapValue(macciB, key, field.type), field.role);
    }

    emit changed();
    if (modifyIndex == m_currentIndex)
        setCurrentImages();
    if (record)
        storeUndoRecord(1, Ek::ActionModify, modifyIndex, -1);
    // A replace capture sends no timelineChanged(), so the timeline does not search after it.
    if (record && m_frames.at(modifyIndex).capFull != capturedBefore)
        searchStaticness(-1, -1);
}

void FramesModel::clear()
{
    if (threading()) {
        qDebug().noquote() << "clear()";
        return;
    }
    if (!m_frames.isEmpty()) {
        // The guids start again: an old record would find a new frame.
        if (!m_undos.isEmpty())
            dismissUndos();
        m_nextGuid = guidMin;
        removeFrameRows(0, int(m_frames.size()) - 1);
        emit changed();
    }
    clearSelection();
}

void FramesModel::clearFrameContents(int index, int what)
{
    storeUndoRecord(0, Ek::ActionModify, index, -1);
    if (what == 0 || what == 2) {
        setFrameValue(index, QString(), Ek::CapFull);
        setFrameValue(index, QString(), Ek::CapTumb);
    }
    if (what == 1 || what == 2) {
        setFrameValue(index, QString(), Ek::RefFull);
        setFrameValue(index, QString(), Ek::RefTumb);
    }
    setFrameValue(index, false, Ek::Ingroup);
    storeUndoRecord(1, Ek::ActionModify, index, -1);
}
