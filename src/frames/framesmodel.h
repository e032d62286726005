#pragma once

#include "frames/frame.h"
#include "frames/framelist.h"
#include "frames/selectionlist.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

// The list of the animation's frames with the current frame, the selection, the play range
// and playback, the progress of a background action and the undo history.
// Lives in the GUI thread; every change to it and every signal it sends happens there.
//
// The class is split over several files by concern:
//   framesmodel.cpp            list model, frame maps, current frame, selection
//   framesmodel_operations.cpp append, remove, move, duplicate, mirror, modify, clear
//   framesmodel_undo.cpp       undo and redo history
//   framesmodel_actions.cpp    actions on selected frames and the staticness search
//   framesmodel_playback.cpp   playback timing and flip-flop
class FramesModel : public QAbstractListModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY startIndexChanged)
    Q_PROPERTY(int currentAction READ currentAction NOTIFY currentActionChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int pointedGuid READ pointedGuid WRITE setPointedGuid NOTIFY currentGuidChanged)
    Q_PROPERTY(QString currentCaptured READ currentCaptured NOTIFY currentCapturedChanged)
    Q_PROPERTY(QString currentReference READ currentReference NOTIFY currentReferenceChanged)
    Q_PROPERTY(bool currentMirrored READ currentMirrored NOTIFY currentMirroredChanged)
    Q_PROPERTY(bool hasCaptured READ hasCaptured NOTIFY hasCapturedChanged)
    Q_PROPERTY(bool hasReference READ hasReference NOTIFY hasReferenceChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedCountChanged)
    Q_PROPERTY(bool doubleDecker READ doubleDecker WRITE setDoubleDecker NOTIFY doubleDeckerChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY allSelectedChanged)
    Q_PROPERTY(QString progressAction READ progressAction NOTIFY progressActionChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressTotalChanged)
    Q_PROPERTY(int progressCurrent READ progressCurrent NOTIFY progressCurrentChanged)
    Q_PROPERTY(int timelineRangeStart READ timelineRangeStart WRITE setTimelineRangeStart NOTIFY timelineRangeStartChanged)
    Q_PROPERTY(int timelineRangeEnd READ timelineRangeEnd WRITE setTimelineRangeEnd NOTIFY timelineRangeEndChanged)
    Q_PROPERTY(int timelineRangeSize READ timelineRangeSize NOTIFY timelineRangeSizeChanged)
    Q_PROPERTY(int timelineFps READ timelineFps WRITE setTimelineFps NOTIFY timelineFpsChanged)
    Q_PROPERTY(int actualFps READ actualFps NOTIFY actualFpsChanged)
    Q_PROPERTY(qreal duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qreal interval READ interval NOTIFY intervalChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool playingCaptured READ playingCaptured WRITE setPlayingCaptured NOTIFY playingCapturedChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(int playDirection READ playDirection WRITE setPlayDirection NOTIFY playDirectionChanged)
    Q_PROPERTY(bool pendulum READ pendulum WRITE setPendulum NOTIFY pendulumChanged)
    Q_PROPERTY(int framesCount READ framesCount NOTIFY countChanged)
    Q_PROPERTY(int last READ last NOTIFY lastChanged)
    Q_PROPERTY(int flipFlop READ flipFlop WRITE setFlipFlop NOTIFY flipFlopTypeChanged)
    Q_PROPERTY(double flipFlopDuartion READ flipFlopDuartion WRITE setFlipFlopDuartion NOTIFY flipFlopDuartionChanged)
    Q_PROPERTY(bool flipFlopRunning READ flipFlopRunning NOTIFY flipFlopRunningChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loop READ loop WRITE setLoop NOTIFY loopChanged)
    Q_PROPERTY(int undoCount READ undoCount NOTIFY undoCountChanged)
    Q_PROPERTY(int undoCurrent READ undoCurrent NOTIFY undoCurrentChanged)
    Q_PROPERTY(bool deletionConfirmed READ deletionConfirmed WRITE setDeletionConfirmed NOTIFY deletionConfirmedChanged)
    Q_PROPERTY(int duplicateQuantity READ duplicateQuantity WRITE setDuplicateQuantity NOTIFY duplicateQuantityChanged)
    Q_PROPERTY(bool autoMaximizeRange READ autoMaximizeRange WRITE setAutoMaximizeRange NOTIFY autoMaximizeRangeChanged)
    Q_PROPERTY(bool threading READ threading NOTIFY threadingChanged)
    // clang-format on

public:
    // Types of typedMapValue().
    enum MapValueType { MapBool = 0, MapString = 1, MapInt = 2 };

    explicit FramesModel(QObject *parent = nullptr);
    ~FramesModel() override;

    // ---- framesmodel.cpp: properties
    int startIndex() const { return m_startIndex; }
    int currentAction() const { return m_currentAction; }
    int currentIndex() const { return m_currentIndex; }
    int pointedGuid() const { return m_pointedGuid; }
    QString currentCaptured() const { return m_currentCaptured; }
    QString currentReference() const { return m_currentReference; }
    bool currentMirrored() const { return m_currentMirrored; }
    bool hasCaptured() const { return m_hasCaptured; }
    bool hasReference() const { return m_hasReference; }
    int selectedCount() const { return int(m_selectedGuids.size()); }
    bool doubleDecker() const { return m_doubleDecker; }
    bool allSelected() const { return m_allSelected; }
    QString progressAction() const { return m_progressAction; }
    int progressTotal() const { return m_progressTotal; }
    int progressCurrent() const { return m_progressCurrent; }
    int timelineRangeStart() const { return m_timelineRangeStart; }
    int timelineRangeEnd() const { return m_timelineRangeEnd; }
    int timelineRangeSize() const { return m_timelineRangeSize; }
    int timelineFps() const { return m_timelineFps; }
    int actualFps() const { return m_actualFps; }
    qreal duration() const { return m_duration; }
    qreal interval() const { return m_interval; }
    bool playing() const { return m_playing; }
    bool playingCaptured() const { return m_playingCaptured; }
    bool paused() const { return m_paused; }
    int playDirection() const { return m_playDirection; }
    bool pendulum() const { return m_pendulum; }
    int framesCount() const { return int(m_frames.size()); }
    int last() const;
    int flipFlop() const { return m_flipFlop; }
    double flipFlopDuartion() const { return m_flipFlopDuartion; }
    bool flipFlopRunning() const { return m_flipFlopRunning; }
    bool loaded() const { return m_loaded; }
    bool loop() const { return m_loop; }
    int undoCount() const { return int(m_undos.size()); }
    int undoCurrent() const { return m_undoCurrent; }
    bool deletionConfirmed() const { return m_deletionConfirmed; }
    int duplicateQuantity() const { return m_duplicateQuantity; }
    bool autoMaximizeRange() const { return m_autoMaximizeRange; }
    bool threading() const { return m_currentAction != 0; }

    void setStartIndex(int value);
    void setCurrentIndex(int i);
    void setPointedGuid(int g);
    void setDoubleDecker(bool value);
    void setTimelineRangeStart(int value);
    void setTimelineRangeEnd(int value);
    void setPlayingCaptured(bool value);
    void setLoop(bool value);
    void setDeletionConfirmed(bool value);
    void setDuplicateQuantity(int value);
    void setAutoMaximizeRange(bool value);

    // ---- framesmodel.cpp: list model
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap get(int indx, bool compact = true) const;
    Q_INVOKABLE QString role(int enumValue) const;
    Q_INVOKABLE void setValue(int row, int role, QVariant value);
    Q_INVOKABLE void refresh(int a, int b);
    Q_INVOKABLE void switchSelectionOnSingleFrame(int i, bool forceSelect = false);
    Q_INVOKABLE void addRangeToGroup(int start, int end);
    Q_INVOKABLE void selectAll();

    // Native interface for the other subsystems (GUI thread only).
    void setLoaded(bool value);
    void clearCurrentImages();
    void clearSelection();
    QHash<int, QByteArray> roleNamesHash() const { return m_roleNames; }
    // A copy of the rows (implicitly shared, kept until the next change).
    QList<Frame> frames() const { return m_frames.toList(); }
    QVariantMap folderMap() const { return m_folderMap; }
    void setFolderMap(const QVariantMap &map) { m_folderMap = map; }
    QList<int> selectedGuids() const { return m_selectedGuids.toList(); }
    // Brackets changes made without row signals; nested calls open one reset only.
    void beginReset() { beginResetOnce(); }
    void endReset() { endResetOnce(); }
    void emitTimelineChanged() { emit timelineChanged(); }

    // Reads a frame map's value by exact value type (bool, QString, int); see MapValueType.
    static QVariant typedMapValue(const QVariantMap &map, const QString &key, int type);
    bool checkIndex(int index, bool report = true) const;
    int indexOfGuid(int guid) const;
    bool isEditable() const;

    // ---- framesmodel_operations.cpp
    Q_INVOKABLE void appendFrame(QVariantMap frame, bool captured = false, int insertIndex = -1,
                                 bool storeForUndo = true, bool storeModifyUndo = true,
                                 bool awareModel = true);
    Q_INVOKABLE bool removeSingleFrame(int targetIndx = -1, bool storeForUndo = true, bool directCall = false);
    Q_INVOKABLE void moveSingleFrame(int from, int to, bool directCall = false, bool storeForUndo = true);
    Q_INVOKABLE void duplicateSingleFrame(int from, int insAfterIndex = -1, bool directCall = false);
    Q_INVOKABLE void switchMirroredOnSingleFrame(int i, bool directCall = true);
    Q_INVOKABLE void modifyFrame(QVariantMap macciB, int modifyIndex, bool saveForUndo = true);
    Q_INVOKABLE void clear();
    void clearFrameContents(int index, int what); // what: 0 captured, 1 reference, 2 both

    // ---- framesmodel_undo.cpp
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    void storeUndoRecord(int half, int action, int index, int moveIndex);
    // The history as frame maps keyed "undo" and "redo", oldest first.
    QList<QVariantMap> undoRecords() const;
    // The frames that the undo and redo records hold: their pictures may come back.
    QList<Frame> framesInHistory() const;

    // ---- framesmodel_actions.cpp
    Q_INVOKABLE void actionOnSelectedFrames(int action);
    Q_INVOKABLE void cleanSelectedCapFrames();
    Q_INVOKABLE void cleanSelectedRefFrames();
    Q_INVOKABLE void cleanSelectedFrames();
    Q_INVOKABLE void setSelectedMirrored();
    Q_INVOKABLE void duplicateSelected();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void searchStaticness(int from, int to);
    Q_INVOKABLE void checkImagesMissing(int from, int to);
    Q_INVOKABLE void stopThreadAction();
    // Stops a running action and returns once the model is idle (project reset).
    void stopAndWaitForIdle();
    bool taskInFlight() const;

    // ---- framesmodel_playback.cpp
    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();
    void setTimelineFps(int value);
    void setPlayDirection(int value);
    void setPendulum(bool value);
    void setFlipFlop(int value);
    void setFlipFlopDuartion(double value);

public slots:
    // framesmodel.cpp
    void setCurrentImages();
    void calculateRange(const QModelIndex &parent = QModelIndex(), int first = 0, int last = 0);
    void cleanSelectedList(const QModelIndex &parent = QModelIndex(), int first = 0, int last = 0);
    void selectLastFrame(const QModelIndex &parent = QModelIndex(), int first = 0, int last = 0);
    // framesmodel_undo.cpp
    void calcLastUndoIndex();
    void dismissUndos(const QModelIndex &parent = QModelIndex(), int first = 0, int last = 0);
    // framesmodel_actions.cpp
    void iterateFramesCompleted();
    // framesmodel_playback.cpp
    void moveIndex();
    void rewind();
    void setActualFps();
    void calcTimelineRangeSize();
    void updateDuration();

signals:
    void startIndexChanged();
    void currentActionChanged();
    void currentIndexChanged();
    void currentGuidChanged();
    void currentCapturedChanged();
    void currentReferenceChanged();
    void currentMirroredChanged();
    void hasCapturedChanged();
    void hasReferenceChanged();
    void selectedCountChanged();
    void doubleDeckerChanged();
    void allSelectedChanged();
    void progressActionChanged(QString text);
    void progressTotalChanged(int total);
    void progressCurrentChanged(int current);
    void timelineRangeStartChanged();
    void timelineRangeEndChanged();
    void timelineRangeSizeChanged();
    void timelineFpsChanged();
    void actualFpsChanged();
    void durationChanged();
    void intervalChanged();
    void playingChanged();
    void playingCapturedChanged();
    void pausedChanged();
    void playDirectionChanged();
    void pendulumChanged();
    void countChanged(const QModelIndex &parent, int first, int last);
    void lastChanged(const QModelIndex &parent, int first, int last);
    void flipFlopTypeChanged();
    void flipFlopDuartionChanged();
    void flipFlopRunningChanged();
    void loadedChanged(const QModelIndex &parent, int first, int last);
    void loopChanged();
    void undoCountChanged();
    void undoCurrentChanged();
    void deletionConfirmedChanged();
    void duplicateQuantityChanged();
    void autoMaximizeRangeChanged();
    void threadingChanged();

    void addedJustCapturedFrame();
    void timelineChanged();
    void changed();
    void delayTrigger();

private:
    // ---- framesmodel.cpp helpers
    // Selection toggle without the refusal that guards the QML entry points while an action runs.
    void toggleSelection(int i, bool forceSelect);
    // One model reset at a time: rows removed while it is open are removed without row signals.
    void beginResetOnce();
    void endResetOnce();
    // setData by row, so that a bad row is reported with its number.
    bool setFrameValue(int row, const QVariant &value, int role);
    // dataChanged for rows first..last, unless a reset is open.
    void notifyDataChanged(int first, int last);
    // The maps of get(): a frame's, and the placeholder for an index past the list.
    static QVariantMap frameMap(const Frame &f, bool compact);
    static QVariantMap placeholderMap();

    // ---- framesmodel_operations.cpp helpers
    // A new frame from a frame map, with the next guid.
    Frame frameFromMap(const QVariantMap &map);
    Frame duplicateOf(const Frame &source);
    // The only places that change the rows; inside an open reset they send no row signals.
    // insertFrameRows answers whether it sent them.
    bool insertFrameRows(int position, const QList<Frame> &frames, bool notifyRows);
    void removeFrameRows(int first, int last);
    void moveFrameRow(int from, int to);
    void notifyLayoutChanged();

    // ---- framesmodel_undo.cpp helpers
    void performUndoStep(int direction);
    // Rows that come or go keep the history: the positions of the move records are re-based as
    // if removed rows had never been there and inserted rows had always been there, unmoved.
    // Called before the rows change.
    void rebaseMovesForRemoval(int row, const QSet<int> &goneGuids);
    void rebaseMovesForInsertion(int row, int count);

    // ---- framesmodel_actions.cpp helpers
    // The search's outcome for one frame of the searched range, applied in the GUI thread.
    struct StaticMark
    {
        int guid = -1;
        int staticState = -1;
        bool capChecked = false;
        bool capMissing = false;
        bool refChecked = false;
        bool refMissing = false;
        QString refFull; // the reference picture the mark was made for
        QString capPath;
        QString refPath;
    };

    void startThreadAction(int action, int scope, int from, int to);
    void beginThreadProgress(int action, int total);
    void finishThreadAction();
    void setRunningAction(int action);
    void startSelectionStep(int action);
    void duplicateOrMoveStep(int action, int guid);
    void runSelectionPass(int action);
    void launchStaticnessSearch();
    void staticnessSearchFinished();
    void applyStaticMarks(const QList<StaticMark> &marks);
    // Runs on the pool over shared copies of the blocks; touches nothing of the model. The model
    // holds the copies until it takes the result, so a block is written in place only after the
    // search's last look at it (a write while the search runs copies the block).
    static QList<StaticMark> computeStaticness(QList<QList<Frame>> blocks, int start, int end,
                                               QVariantMap folderMap, std::shared_ptr<std::atomic<bool>> abort);
    // Steps run in the GUI thread, several per turn of the event loop within turnBudgetMs;
    // the completion that starts the next turn is queued, so the views repaint in between.
    void queueCompletion();
    void runQueuedCompletion(quint64 ticket);
    void stepDone();

    static constexpr int turnBudgetMs = 4; // steps of a chained action per turn of the event loop
    QElapsedTimer m_turnClock;
    bool m_inTurn = false;
    bool m_completionDue = false; // the next completion runs in the current turn

    QList<int> m_actionGuids; // the selection as the running chained action found it
    quint64 m_pendingCompletion = 0; // ticket of the queued completion, 0 when none
    quint64 m_lastCompletionTicket = 0;
    bool m_stoppingAll = false;
    QFutureWatcher<QList<StaticMark>> m_searchWatcher;
    std::shared_ptr<std::atomic<bool>> m_searchAbort;
    QList<QList<Frame>> m_searchBlocks; // what the running search reads
    bool m_searchActive = false;
    QList<QPair<int, int>> m_searchRanges; // (from, to) requests the running search covers
    QList<QPair<int, int>> m_refusedSearches; // requests refused while a search ran
    bool m_dismissAfterSearch = false; // the running dismiss pass is the search's last part
    int m_searchStart = 0;
    bool m_searchDirty = false; // a picture or mirroring changed while the search ran
    quint64 m_searchStructure = 0; // m_structureVersion at the search's launch
    quint64 m_structureVersion = 0; // grows with every insertion, removal and move of rows

    // ---- framesmodel_playback.cpp helpers
    void initTiming();
    void recalcInterval();
    int playStart() const;
    int playEnd() const;

    // The loop's rewind is done by the tick after the one that reached the range bound.
    bool m_rewindPending = false;

    // ---- state
    FrameList m_frames;
    SelectionList m_selectedGuids; // newest first
    QVariantMap m_folderMap;
    QHash<int, QByteArray> m_roleNames;

    int m_startIndex = 0;
    int m_currentAction = 0;
    int m_currentIndex = 0;
    int m_pointedGuid = -1;
    QString m_currentCaptured;
    QString m_currentReference;
    bool m_currentMirrored = false;
    bool m_hasCaptured = false;
    bool m_hasReference = false;
    bool m_doubleDecker = true;
    bool m_allSelected = false;
    QString m_progressAction;
    int m_progressTotal = 0;
    int m_progressCurrent = 0;
    int m_timelineRangeStart = 0;
    int m_timelineRangeEnd = 0;
    int m_timelineRangeSize = 0;
    int m_timelineFps = 25;
    int m_actualFps = 0;
    qreal m_duration = 0;
    qreal m_interval = 0;
    bool m_playing = false;
    bool m_playingCaptured = true;
    bool m_paused = false;
    int m_playDirection = 0;
    bool m_pendulum = false;
    int m_flipFlop = 2;
    double m_flipFlopDuartion = 1000.0;
    bool m_flipFlopRunning = false;
    bool m_loaded = false;
    bool m_loop = true;
    bool m_deletionConfirmed = false;
    int m_duplicateQuantity = 1;
    bool m_autoMaximizeRange = true;

    int m_nextGuid = guidMin;
    std::atomic<bool> m_keepRunning{true};

    // One half of an undo record: the frame's fields when it was recorded. The frame map of the
    // record is made from it when the record is read or replayed.
    struct UndoHalf
    {
        Frame frame;
        bool placeholder = false; // the index named no frame: the map of get() past the list
        int frameIndex = 0;
        int moveIndex = -1;
        int action = 0;
    };
    struct UndoRecord
    {
        UndoHalf undo;
        bool hasRedo = false;
        UndoHalf redo;
        // Its edit is in the frames: recorded or redone last, not undone.
        bool applied = true;
    };
    QVariantMap undoHalfMap(const UndoHalf &half) const;
    // Follows one row (a position, or a gap between rows) from the frames as they are through the
    // states of the history: `before` and `after` map it across a move from `from` to `to`, and
    // `rebase` gets each move record of a frame still in the list (none of `goneGuids`) with the
    // row's place before and after its move.
    void rebaseMoves(const QSet<int> &goneGuids, int start, const std::function<int(int, int, int)> &before,
                     const std::function<int(int, int, int)> &after,
                     const std::function<void(UndoRecord &, int, int)> &rebase);
    QList<UndoRecord> m_undos;
    int m_undoCurrent = 0;
    int m_lastUndoIndex = 0;

    bool m_resetOpen = false;

    QTimer *m_fpsTimer = nullptr;
    QTimer *m_stepTimer = nullptr;
    int m_stepsCounted = 0;
};
