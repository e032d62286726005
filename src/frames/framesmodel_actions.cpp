/*
 * Runs the frame model's bulk actions one at a time, with m_currentAction as the lock: while it is
 * not ActNoAction, the launch methods refuse. Chained actions take one frame per step, selection
 * passes cover the whole selection inside the launching call, and the staticness search works on
 * the thread pool. They normally end in iterateFramesCompleted(), reached through a queued ticket,
 * the turn loop or the search watcher. That method starts the next step, closes the action or
 * starts a follow-up: a finished search leads to a dismiss pass, and that to searches refused
 * meanwhile. Between steps frames are held by guid, because rows shift as the list changes.
 */
#include "frames/framesmodel.h"

#include "shell/ek.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>

#include <climits>

namespace {

// Must name the same actions as the first group of cases in iterateFramesCompleted(): those count
// progress and start the next step, which needs the guid list and total set up by
// actionOnSelectedFrames().
bool isChainedAction(int action)
{
    return action == Ek::ActDelete || action == Ek::ActDuplicateAndMoveFrames
            || action == Ek::ActDuplicateFrames || action == Ek::ActMoveFrames;
}

QString progressText(int action)
{
    switch (action) {
    case Ek::ActDelete: return FramesModel::tr("Delete");
    case Ek::ActSelect: return FramesModel::tr("Select");
    case Ek::ActDismiss: return FramesModel::tr("Dismiss");
    case Ek::ActDuplicateAndMoveFrames: return FramesModel::tr("Duplicate and move");
    case Ek::ActDuplicateFrames: return FramesModel::tr("Duplicate");
    case Ek::ActMoveFrames: return FramesModel::tr("Move");
    case Ek::ActSearchStaticness: return FramesModel::tr("Search for staticness");
    default: return QString();
    }
}

// QDir(folder).filePath(name) without building a QDir per frame.
QString joinPath(const QString &folder, const QString &name)
{
    // An absolute name wins over the folder. A trailing slash is not doubled: "/a/b" and "/a/b/"
    // with "c.png" both give "/a/b/c.png".
    if (folder.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

// Runs on a pool thread and touches no model member. The blocks come by value, so the shared frame
// data stays alive and unchanged while the model goes on being edited; the pointers collected
// below point into that copy. An aborted run returns partly filled marks, which
// staticnessSearchFinished() discards.
QList<FramesModel::StaticMark> FramesModel::computeStaticness(QList<QList<Frame>> blocks, int start, int end,
                                                             QVariantMap folderMap,
                                                             std::shared_ptr<std::atomic<bool>> abort)
{
    const auto capFolder = folderMap.constFind(QStringLiteral("capFull"));
    const auto refFolder = folderMap.constFind(QStringLiteral("refFull"));
    const bool checkCap = capFolder != folderMap.constEnd();
    const bool checkRef = refFolder != folderMap.constEnd();
    const QString capDir = checkCap ? capFolder.value().toString() : QString();
    const QString refDir = checkRef ? refFolder.value().toString() : QString();

    std::vector<const Frame *> frames;
    for (const QList<Frame> &block : std::as_const(blocks)) {
        for (const Frame &f : block)
            frames.push_back(&f);
    }

    QList<StaticMark> marks;
    const int count = int(frames.size());
    end = qMin(end, count - 1);
    if (start > end)
        return marks;
    // Sized once before any chunk starts. Each chunk then writes its own elements through the raw
    // pointer, so no lock is needed and no thread makes the list detach or reallocate.
    marks.resize(end - start + 1);
    StaticMark *out = marks.data();
    const auto same = [&frames](int a, int b) {
        return frames[a]->capFull == frames[b]->capFull && frames[a]->mirrored == frames[b]->mirrored;
    };
    const auto markRange = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            if (abort->load(std::memory_order_relaxed))
                return;
            const Frame &f = *frames[i];
            StaticMark &m = out[i - start];
            m.guid = f.guid;
            m.refFull = f.refFull;
            if (f.gotCapImage) {
                // Neighbours are looked up in the full list, not just in start..end, so the edges
                // of a partial range come out right. For captured pictures A A A B the states are
                // 0, 1, 2 and -1: first of a run, inside it, last of it, and no equal neighbour.
                const bool p = i > 0 && same(i, i - 1);
                const bool n = i < count - 1 && same(i, i + 1);
                m.staticState = p ? (n ? 1 : 2) : (n ? 0 : -1);
            }
            if (checkCap && !f.capFull.isEmpty()) {
                m.capChecked = true;
                m.capPath = joinPath(capDir, f.capFull);
                m.capMissing = !QFileInfo::exists(m.capPath);
            }
            if (checkRef && !f.refFull.isEmpty()) {
                m.refChecked = true;
                m.refPath = joinPath(refDir, f.refFull);
                m.refMissing = !QFileInfo::exists(m.refPath);
            }
        }
    };
    // The file probes dominate; chunks of the range run on the pool side by side. This thread
    // searches the first chunk, and waiting for a chunk that no pool thread has taken yet runs it
    // here, so the search ends even when every other pool thread is held.
    constexpr int chunk = 4096;
    QList<QFuture<void>> others;
    // With start 0 and end 9999 this thread takes 0 to 4095, and the pool gets 4096 to 8191 and
    // 8192 to 9999.
    for (int first = start + chunk; first <= end; first += chunk)
        others.append(QtConcurrent::run(QThreadPool::globalInstance(), markRange, first, qMin(first + chunk - 1, end)));
    markRange(start, qMin(start + chunk - 1, end));
    // markRange holds references to locals of this method, so no chunk may still be running when
    // it returns, even after an abort.
    for (QFuture<void> &f : others)
        f.waitForFinished();
    return marks;
}

// ---- launches

void FramesModel::actionOnSelectedFrames(int action)
{
    if (m_currentAction != Ek::ActNoAction || !isEditable() || taskInFlight())
        return;
    // Only the four chained actions have a step; anything else, or nothing selected, stays idle.
    if (!isChainedAction(action) || m_selectedGuids.isEmpty())
        return;

    finishThreadAction();
    m_actionGuids = m_selectedGuids.toList();
    beginThreadProgress(action, int(m_actionGuids.size()));
    m_keepRunning = true;
    startSelectionStep(action);
}

void FramesModel::cleanSelectedCapFrames()
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActClearCaptured, 0, -1, -1);
}

void FramesModel::cleanSelectedRefFrames()
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActClearReference, 0, -1, -1);
}

void FramesModel::cleanSelectedFrames()
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActClearFrameContents, 0, -1, -1);
}

void FramesModel::setSelectedMirrored()
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActSetMirrored, 0, -1, -1);
}

void FramesModel::duplicateSelected()
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActDuplicateFrames, 0, -1, -1);
}

void FramesModel::dismiss()
{
    // Comes before the guard, so a confirmed deletion is withdrawn even when the dismiss pass
    // itself is refused.
    setDeletionConfirmed(false);
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActDismiss, 0, -1, -1);
}

void FramesModel::searchStaticness(int from, int to)
{
    // A request refused while a search (or the dismiss pass that ends it) runs is run when that
    // ends, so the marks never stay older than the list.
    const bool searching = m_currentAction == Ek::ActSearchStaticness
            || (m_currentAction == Ek::ActDismiss && m_dismissAfterSearch);
    if (searching && !m_stoppingAll)
        m_refusedSearches.append({from, to});
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActSearchStaticness, 2, from, to);
}

void FramesModel::checkImagesMissing(int from, int to)
{
    if (m_currentAction != Ek::ActNoAction || !isEditable())
        return;
    startThreadAction(Ek::ActCheckImageMissing, 2, from, to);
}

// Takes effect between two steps of a chained action: iterateFramesCompleted() reads the flag
// after the current step and then closes the action. Frames already handled stay changed. The
// search watches m_searchAbort instead.
void FramesModel::stopThreadAction()
{
    if (m_currentAction != Ek::ActNoAction)
        m_keepRunning = false;
}

// Ends the work by running its completions here instead of waiting for the event loop, so a
// deletion still closes its reset. Each round settles one thing: a running search is aborted and
// waited for, its completion may queue a dismiss pass, and the next round completes that.
// m_stoppingAll keeps new search requests from being stored meanwhile.
void FramesModel::stopAndWaitForIdle()
{
    m_stoppingAll = true;
    m_keepRunning = false;
    m_refusedSearches.clear();
    m_dismissAfterSearch = false;
    while (m_currentAction != Ek::ActNoAction || taskInFlight()) {
        if (m_searchActive) {
            m_searchAbort->store(true);
            m_searchWatcher.waitForFinished();
            staticnessSearchFinished();
        } else if (m_pendingCompletion != 0) {
            runQueuedCompletion(m_pendingCompletion);
        } else if (m_completionDue) {
            m_completionDue = false;
            iterateFramesCompleted();
        } else {
            // Nothing left that could end the action.
            finishThreadAction();
        }
    }
    m_stoppingAll = false;
    m_keepRunning = true;
}

// Covers the three ways a completion can still be owed: a search on the pool, a posted ticket, or
// a step finished inside the current turn. Starting another action before then would let the old
// completion end the new action.
bool FramesModel::taskInFlight() const
{
    return m_searchActive || m_pendingCompletion != 0 || m_completionDue;
}

// ---- state

void FramesModel::setRunningAction(int action)
{
    m_currentAction = action;
    emit threadingChanged();
    emit currentActionChanged();
}

void FramesModel::beginThreadProgress(int action, int total)
{
    setRunningAction(action);
    m_progressCurrent = 0;
    emit progressCurrentChanged(0);
    m_progressTotal = total;
    emit progressTotalChanged(total);
    m_progressAction = progressText(action);
    emit progressActionChanged(m_progressAction);
}

void FramesModel::finishThreadAction()
{
    setRunningAction(Ek::ActNoAction);
    m_progressAction.clear();
    emit progressActionChanged(QString());
    m_progressCurrent = 0;
    emit progressCurrentChanged(0);
    m_progressTotal = 0;
    emit progressTotalChanged(0);
}

// Scope 0 works through the selection before returning; scope 2 carries a row range. The action
// stays current until its completion runs, even if the selection was empty, so a second launch in
// the same turn is refused.
void FramesModel::startThreadAction(int action, int scope, int from, int to)
{
    if (m_currentAction != Ek::ActNoAction || taskInFlight()) {
        qDebug().noquote() << QStringLiteral("One action still running: %1 or thread is busy: %2")
                                      .arg(m_currentAction)
                                      .arg(taskInFlight() ? 1 : 0);
        return;
    }
    m_keepRunning = true;
    setRunningAction(action);
    switch (scope) {
    case 0:
        runSelectionPass(action);
        break;
    case 1:
        break;
    case 2:
        if (action == Ek::ActSearchStaticness) {
            m_searchRanges = {{from, to}};
            launchStaticnessSearch();
            // Returns without queueing a completion, because the watcher's finished signal ends
            // the search; a queued one would end the action while the pool still works.
            return;
        }
        break;
    default:
        qDebug().noquote() << QStringLiteral("Unknown 'selOnly' type %1").arg(scope);
        break;
    }
    queueCompletion();
}

// ---- steps and passes (GUI thread)

void FramesModel::queueCompletion()
{
    // Zero in m_pendingCompletion means nothing is waiting. If ticket 7 is run early by
    // stopAndWaitForIdle(), the posted call still arrives later, finds 0 or a newer number, and
    // does nothing.
    const quint64 ticket = ++m_lastCompletionTicket;
    m_pendingCompletion = ticket;
    QMetaObject::invokeMethod(this, [this, ticket] { runQueuedCompletion(ticket); }, Qt::QueuedConnection);
}

void FramesModel::runQueuedCompletion(quint64 ticket)
{
    // A completion already run by stopAndWaitForIdle() leaves a stale ticket behind.
    if (ticket != m_pendingCompletion)
        return;
    m_pendingCompletion = 0;
    // A nested call, for example from processEvents() at the end of a deletion, runs its one
    // completion but leaves the clock, the loop and m_inTurn to the outer call.
    const bool outer = !m_inTurn;
    if (outer) {
        m_inTurn = true;
        m_turnClock.start();
    }
    iterateFramesCompleted();
    // Steps are chained by this loop rather than by recursion: stepDone() merely sets the flag and
    // returns, so the stack stays flat however many frames are selected.
    while (outer && m_completionDue) {
        m_completionDue = false;
        iterateFramesCompleted();
    }
    if (outer)
        m_inTurn = false;
}

void FramesModel::stepDone()
{
    // Steps follow each other within one turn of the event loop until its time budget is
    // spent; then the next turn goes on, so the views repaint and a stop from the user lands
    // between two steps.
    if (m_inTurn && m_turnClock.elapsed() < turnBudgetMs) {
        m_completionDue = true;
        return;
    }
    queueCompletion();
}

void FramesModel::startSelectionStep(int action)
{
    const int guid = m_actionGuids.value(m_progressCurrent, -1);
    if (action == Ek::ActDelete) {
        // One reset for the whole action; it is closed by the completion that ends it.
        beginResetOnce();
        // The row is looked up anew for each step, since earlier removals shift the rows behind
        // them. A guid that is no longer in the list is skipped but still counts as a step.
        const int i = indexOfGuid(guid);
        if (checkIndex(i))
            removeSingleFrame(i, true, false);
    } else {
        duplicateOrMoveStep(action, guid);
    }
    stepDone();
}

// Without a pointed frame a move does nothing, while both duplicating actions duplicate the frame
// at its own row.
void FramesModel::duplicateOrMoveStep(int action, int guid)
{
    const int c = indexOfGuid(guid);
    // A pointed frame that no longer exists counts as no pointed frame.
    const int t = action != Ek::ActDuplicateFrames ? indexOfGuid(m_pointedGuid) : -1;
    if (t >= 0) {
        if (action == Ek::ActMoveFrames)
            moveSingleFrame(c, c > t ? t + 1 : t, false, true);
        else
            duplicateSingleFrame(c, t, false);
    } else if (action != Ek::ActMoveFrames) {
        duplicateSingleFrame(c, c, false);
    }
}

void FramesModel::runSelectionPass(int action)
{
    // Loops over its own list, so a call below that changes the selection cannot disturb the
    // iteration.
    const QList<int> guids = m_selectedGuids.toList();
    if (guids.isEmpty())
        return;
    for (const int guid : guids) {
        const int i = indexOfGuid(guid);
        switch (action) {
        case Ek::ActSetMirrored:
            switchMirroredOnSingleFrame(i, false);
            break;
        case Ek::ActDismiss:
            setData(index(i), false, Ek::Ingroup);
            break;
        case Ek::ActSelect:
            toggleSelection(i, false);
            break;
        case Ek::ActClearCaptured:
            if (checkIndex(i))
                clearFrameContents(i, 0);
            break;
        case Ek::ActClearReference:
            if (checkIndex(i))
                clearFrameContents(i, 1);
            break;
        case Ek::ActClearFrameContents:
            if (checkIndex(i))
                clearFrameContents(i, 2);
            break;
        default:
            qDebug().noquote() << QStringLiteral("iterateFrames/SelectedFrames: Unknown 'actionType' %1").arg(action);
            break;
        }
    }
}

// ---- staticness search

void FramesModel::launchStaticnessSearch()
{
    // Several requests (a rerun) search the span that covers all of them.
    int start = INT_MAX;
    int end = -1;
    for (const auto &range : std::as_const(m_searchRanges)) {
        const int from = range.first;
        const int to = range.second;
        // A range whose end is not above its start begins at row 0. So (-1, -1) covers the whole
        // list, (10, 20) covers 10 to 20, and (20, 10) covers 0 to 10. Requests for 10 to 20 and
        // 40 to 50 together search 10 to 50.
        const int s = to <= from ? 0 : qMax(from, 0);
        start = qMin(start, s);
        end = qMax(end, s >= to ? last() : qMin(last(), to));
    }

    m_searchStart = start;
    // The dirty flag and the structure version are set before the frames are shared, so they
    // describe changes made after this snapshot.
    m_searchDirty = false;
    m_searchStructure = m_structureVersion;

    // Every launch gets its own flag, shared with the worker, so resetting the model's pointer
    // cannot pull it away from a running search. A launch during a full stop starts out aborted.
    m_searchAbort = std::make_shared<std::atomic<bool>>(m_stoppingAll);
    m_searchActive = true;
    // Connected before setFuture() so a quick finish is not missed, and unique because reruns pass
    // here again; a second connection would call the handler twice.
    connect(&m_searchWatcher, &QFutureWatcherBase::finished, this, &FramesModel::staticnessSearchFinished,
            Qt::UniqueConnection);
    m_searchBlocks = m_frames.shareBlocks();
    m_searchWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &FramesModel::computeStaticness,
                                                m_searchBlocks, start, end, m_folderMap, m_searchAbort));
}

void FramesModel::staticnessSearchFinished()
{
    // Already handled by stopAndWaitForIdle().
    if (!m_searchActive)
        return;
    // Lets go of the shared blocks before marks are written, as writing to a QList whose data is
    // still shared copies it first.
    m_searchBlocks = {};
    const bool aborted = m_searchAbort->load();
    if (!aborted) {
        // A picture or mirroring that changed, or a request refused meanwhile: search again.
        if (m_searchDirty || !m_refusedSearches.isEmpty()) {
            // The earlier ranges are kept, because their result is dropped here without being
            // applied. m_searchActive stays true, so the action goes on as one search.
            m_searchRanges += m_refusedSearches;
            m_refusedSearches.clear();
            launchStaticnessSearch();
            return;
        }
        applyStaticMarks(m_searchWatcher.future().result());
    }
    // Must be cleared before the completion: the dismiss pass started from there is refused while
    // taskInFlight() is true.
    m_searchActive = false;
    m_searchAbort.reset();
    iterateFramesCompleted();
}

void FramesModel::applyStaticMarks(const QList<StaticMark> &marks)
{
    // Frames moved, came or went meanwhile: the marks follow their frames by guid, as if the
    // search had ended before those edits.
    const bool moved = m_searchStructure != m_structureVersion;
    // The marks are written straight into the frames; the views learn of each run of changed
    // rows with one dataChanged().
    int runFirst = -1;
    int runLast = -1;
    const auto flush = [&] {
        if (runFirst >= 0)
            notifyDataChanged(runFirst, runLast);
        runFirst = runLast = -1;
    };
    for (qsizetype k = 0; k < marks.size(); ++k) {
        const StaticMark &m = marks.at(k);
        // If the list kept its structure, the row follows from the position: with m_searchStart
        // 10, mark 3 belongs to row 13. Otherwise the guid decides, and marks of frames that are
        // gone are skipped.
        const int i = moved ? indexOfGuid(m.guid) : int(m_searchStart + k);
        if (i < 0 || i >= m_frames.size())
            continue;
        const Frame &now = m_frames.at(i);
        // A reference picture replaced meanwhile keeps the mark its replacement gave it.
        const bool refMark = m.refChecked && now.refFull == m.refFull;
        if (m.capChecked && m.capMissing)
            qDebug().noquote() << QStringLiteral("Missing Captured: %1").arg(m.capPath);
        if (refMark && m.refMissing)
            qDebug().noquote() << QStringLiteral("Missing Reference: %1").arg(m.refPath);
        const bool differs = now.staticState != m.staticState || (m.capChecked && now.capFullMissing != m.capMissing)
                || (refMark && now.refFullMissing != m.refMissing);
        if (!differs)
            continue;
        // Write access is taken just for frames whose marks differ, so an unchanged result
        // modifies nothing and notifies no view.
        Frame &f = m_frames.ref(i);
        f.staticState = m.staticState;
        if (m.capChecked)
            f.capFullMissing = m.capMissing;
        if (refMark)
            f.refFullMissing = m.refMissing;
        // Changed rows 4, 5, 6 and 9 are reported as 4 to 6 and 9 to 9. The second test is needed
        // for row 0: with runLast at -1 it would otherwise look like the continuation of a run
        // that was never opened.
        if (i != runLast + 1 || runFirst < 0) {
            flush();
            runFirst = i;
        }
        runLast = i;
    }
    flush();
}

// ---- completion (GUI thread)

void FramesModel::iterateFramesCompleted()
{
    switch (m_currentAction) {
    case Ek::ActDelete:
    case Ek::ActDuplicateAndMoveFrames:
    case Ek::ActDuplicateFrames:
    case Ek::ActMoveFrames:
        // Counts the step that has just ended. With three frames the value goes to 1 and 2, each
        // starting another step, and at 3 the action closes; a cleared m_keepRunning closes it
        // earlier.
        ++m_progressCurrent;
        if (m_progressCurrent < m_progressTotal && m_keepRunning) {
            emit progressCurrentChanged(m_progressCurrent);
            startSelectionStep(m_currentAction);
            return;
        }
        if (m_currentAction == Ek::ActDelete) {
            endResetOnce();
            setDeletionConfirmed(false);
            clearSelection();
            // m_currentAction is still ActDelete while these events are delivered, so an action
            // launched by one of them is refused.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        m_actionGuids.clear();
        emit countChanged(QModelIndex(), 0, 0);
        finishThreadAction();
        emit timelineChanged();
        break;
    case Ek::ActSelect:
    case Ek::ActDismiss:
        finishThreadAction();
        clearSelection();
        m_keepRunning = true;
        m_dismissAfterSearch = false;
        // Runs the searches refused during the search or its dismiss pass. taskInFlight() is asked
        // again because a slot reacting to the signals above may have started work.
        // startThreadAction() is bypassed as it takes a single range.
        if (!m_refusedSearches.isEmpty() && isEditable() && !taskInFlight()) {
            m_searchRanges = m_refusedSearches;
            m_refusedSearches.clear();
            m_keepRunning = true;
            setRunningAction(Ek::ActSearchStaticness);
            launchStaticnessSearch();
        }
        break;
    case Ek::ActClearCaptured:
    case Ek::ActClearReference:
    case Ek::ActClearFrameContents:
    case Ek::ActSetMirrored:
        finishThreadAction();
        emit timelineChanged();
        break;
    case Ek::ActSearchStaticness:
        qDebug().noquote() << "Finished search staticness";
        finishThreadAction();
        // Set before dismiss(), so that search requests arriving during the pass are stored.
        // finishThreadAction() has to come first, since dismiss() needs an idle model.
        m_dismissAfterSearch = true;
        dismiss();
        // If the pass was refused, no dismiss completion will come to clear the flag.
        if (m_currentAction != Ek::ActDismiss)
            m_dismissAfterSearch = false;
        break;
    default:
        // Actions without a completion of their own still end idle.
        finishThreadAction();
        break;
    }
}
