// Random sequences of actions run on the model and on a plain reference that follows the
// step-by-step rules literally (one list, linear searches); both must end in the same state.

#include "frames/framesmodel.h"
#include "framestestsupport.h"
#include "shell/ek.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// The keys double as the vocabulary of Reference::modify, which looks up the same names, so a
// record made here can be replayed as an edit. A key renamed on one side only would be skipped
// without an error. The compact form leaves out phase, selection mark and staticness.
QVariantMap frameMap(const Frame &f, bool compact)
{
    QVariantMap m{{"gotCapImage", f.gotCapImage}, {"gotRefImage", f.gotRefImage}, {"capFull", f.capFull},
                  {"capTumb", f.capTumb},         {"refFull", f.refFull},         {"refTumb", f.refTumb},
                  {"guid", f.guid},               {"mirrored", f.mirrored},       {"reffullmissing", f.refFullMissing},
                  {"capfullmissing", f.capFullMissing}};
    if (!compact) {
        m.insert("phase", f.phase);
        m.insert("ingroup", f.ingroup);
        m.insert("static", f.staticState);
    }
    return m;
}

// Compares the stored type and converts nothing: a variant holding the int 1 is no Bool here,
// although toBool() would give true. setField relies on this to ignore values of the wrong type.
bool exactly(const QVariant &v, QMetaType::Type type)
{
    return v.metaType().id() == type;
}

// The model as the rules describe it, step by step.
struct Reference
{
    QList<Frame> frames;
    // Holds guids, not rows, so the entries stay right when frames move or rows come and go.
    QList<int> selected; // newest first
    // Becomes true when a toggle brings the selection to the size of the list. Deselecting a frame
    // afterwards leaves it true; only clearSelection() resets it.
    bool allSelected = false;
    // Each record is a map with an "undo" half, the frame before the edit, and a "redo" half, the
    // frame after it. storeUndo keeps at most 30 records.
    QList<QVariantMap> undos;
    // Must stay parallel to `undos`: whatever adds or drops a record there does the same here, or
    // rebaseMoves would read the flag of another record.
    QList<bool> applied; // per record: its edit is in the frames (recorded or redone last)
    // The record the next step starts from. It can rest one outside the list on either side: -1
    // once the first record is undone, undos.size() once the last one is redone.
    int undoCurrent = 0;
    // Index of the newest record, -1 when a cut has emptied the history.
    int lastUndoIndex = 0;
    int nextGuid = guidMin;
    int currentIndex = 0;
    int rangeStart = 0;
    int rangeEnd = 0;
    int pointedGuid = -1;
    int quantity = 1;
    bool deletionConfirmed = false;
    QStringList progress; // "a:<text>", "c:<n>", "t:<n>" in the order of the signals

    int count() const { return int(frames.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    bool editable() const { return count() > 0; }
    // Returns -1 for a guid out of range or held by no frame. The callers pass that on to
    // functions that check valid(), so a frame that is gone turns an edit into a no-op.
    int indexOf(int guid) const
    {
        if (guid < guidMin || guid > guidMax)
            return -1;
        for (int k = 0; k < count(); ++k)
            if (frames.at(k).guid == guid)
                return k;
        return -1;
    }

    // Pulls the indexes back into the list after its length changed. With 3 rows left, a range of
    // 4 to 4 becomes 0 to 2: each end is repaired by itself, the start to the first row and the
    // end to the last.
    void calculateRange()
    {
        const int n = count();
        // An empty list leaves all three values as they were; they are corrected by the first call
        // that finds rows again.
        if (n <= 0)
            return;
        if (currentIndex < 0 || currentIndex >= n)
            currentIndex = n - 1;
        if (rangeStart < 0 || rangeStart >= n)
            rangeStart = 0;
        if (rangeEnd < 0 || rangeEnd >= n)
            rangeEnd = n - 1;
        // Both ends are in the list by now, so only their order can be wrong. The end wins: 6 to 3
        // becomes 3 to 3.
        if (rangeEnd < rangeStart)
            rangeStart = rangeEnd;
    }
    // Moves only the end; the start stays where calculateRange() left it. Called after it when
    // rows were added, so the range reaches the new last row.
    void maximizeRange() { rangeEnd = qMax(count() - 1, 0); }

    // The three resets belong in this order, since the progress lists are compared entry by entry.
    void finishProgress() { progress << "a:" << "c:0" << "t:0"; }

    // Expects a valid index. A value of the wrong type leaves the frame untouched, and a role
    // without a case does nothing.
    void setField(int i, const QVariant &v, int role)
    {
        Frame &f = frames[i];
        switch (role) {
        case Ek::Ingroup: if (exactly(v, QMetaType::Bool)) f.ingroup = v.toBool(); break;
        case Ek::CapFull:
            if (exactly(v, QMetaType::QString)) {
                // The two flags follow from the name: an empty one gives gotCapImage false and
                // capFullMissing true. An explicit CapFullMissing has to be set after this to have
                // an effect.
                f.capFull = v.toString();
                f.gotCapImage = !f.capFull.isEmpty();
                f.capFullMissing = f.capFull.isEmpty();
            }
            break;
        case Ek::CapTumb: if (exactly(v, QMetaType::QString)) f.capTumb = v.toString(); break;
        case Ek::RefFull:
            if (exactly(v, QMetaType::QString)) {
                f.refFull = v.toString();
                f.gotRefImage = !f.refFull.isEmpty();
                f.refFullMissing = f.refFull.isEmpty();
            }
            break;
        case Ek::RefTumb: if (exactly(v, QMetaType::QString)) f.refTumb = v.toString(); break;
        case Ek::StaticState: if (exactly(v, QMetaType::Int)) f.staticState = v.toInt(); break;
        case Ek::PhaseNumber: if (exactly(v, QMetaType::Int)) f.phase = v.toInt(); break;
        case Ek::Mirrored: if (exactly(v, QMetaType::Bool)) f.mirrored = v.toBool(); break;
        case Ek::CapFullMissing: if (exactly(v, QMetaType::Bool)) f.capFullMissing = v.toBool(); break;
        case Ek::RefFullMissing: if (exactly(v, QMetaType::Bool)) f.refFullMissing = v.toBool(); break;
        }
    }

    // ---- undo history
    void storeUndo(int half, int action, int index, int moveIndex)
    {
        // Takes the whole frame as it is at the moment of the call, so half 0 has to be stored
        // before the edit and half 1 after it. The index must be valid.
        QVariantMap m = frameMap(frames.at(index), false);
        m.insert("frameIndex", index);
        m.insert("moveIndex", moveIndex);
        m.insert("undoAction", action);
        // The selection mark is recorded as off whatever it was, so undoing or redoing a
        // modification leaves the frame unmarked. Its guid stays in `selected` all the same.
        m.insert("ingroup", false);
        if (half == 0) {
            // A new record cuts off the ones after undoCurrent, newest first. With records 0 to 4
            // and undoCurrent 2, records 4 and 3 go and 2 stays; with undoCurrent -1 all of them
            // go.
            for (int j = qMax(lastUndoIndex, 0); undoCurrent < j; --j) {
                if (j >= 0 && j < undos.size()) {
                    undos.removeAt(j);
                    applied.removeAt(j);
                }
                lastUndoIndex = int(undos.size()) - 1;
            }
            undos.append({{"undo", m}});
            applied.append(true);
            // The oldest record makes room, which shifts the others down by one; the two indexes
            // are set from the new size right after.
            if (undos.size() > 30) {
                undos.removeFirst();
                applied.removeFirst();
            }
            lastUndoIndex = int(undos.size()) - 1;
            undoCurrent = qMax(lastUndoIndex, 0);
        } else if (!undos.isEmpty()) {
            // Completes the newest record, so no other record may be opened between the two halves
            // of an edit.
            undos.last().insert("redo", m);
        }
    }
    void undoStep(int direction)
    {
        // Covers both resting places outside the list, -1 and undos.size(), and an empty history.
        if (undoCurrent < 0 || undoCurrent >= undos.size())
            return;
        const QString key = direction == 0 ? "undo" : "redo";
        // Leaves the index alone too, so the history does not move past a record that lacks the
        // half asked for.
        if (!undos.at(undoCurrent).contains(key))
            return;
        const QVariantMap map = undos.at(undoCurrent).value(key).toMap();
        const int guid = map.value("guid").toInt();
        // Replays with recording off, else each undo would add a record and cut off the ones to be
        // redone. The frame is found by guid because its row may have changed since.
        if (map.value("undoAction").toInt() == Ek::ActionModify)
            modify(map, indexOf(guid), false);
        else
            move(indexOf(guid), map.value(direction == 0 ? "frameIndex" : "moveIndex").toInt(), false);
        // Reached even if the frame no longer exists and nothing was edited, so one dead record
        // does not block the older ones behind it.
        applied[undoCurrent] = direction == 1;
        undoCurrent = direction == 0 ? qMax(undoCurrent - 1, -1) : undoCurrent + 1;
    }
    void undo()
    {
        // After the last record was redone the index is one past the end; this brings it back to
        // that record, so the undo reverts it.
        undoCurrent = qMin(undoCurrent, lastUndoIndex);
        undoStep(0);
    }
    void redo()
    {
        // After everything was undone the index is -1, and redoing starts at record 0. The index
        // names the record to apply: with records 0 to 2, one undo from 2 leaves 1, and a redo
        // then applies the redo half of record 1.
        undoCurrent = qMax(undoCurrent, 0);
        undoStep(1);
    }

    // ---- frame operations
    void append(const QString &name, int at = -1)
    {
        Frame f;
        // Guids only count up and are not handed out again after a removal, so a guid in the
        // history or the selection cannot come to mean another frame.
        f.setGuid(nextGuid++);
        f.capFull = name;
        f.gotCapImage = !name.isEmpty();
        f.capFullMissing = name.isEmpty();
        f.refFullMissing = true;
        f.staticState = 0;
        f.phase = 0;
        // A row goes right after `at` if another row follows that one, else to the end. With 5
        // rows, at 2 gives place 3, while at 4 and at -1 both give place 5.
        const int p = at >= 0 && at + 1 < count() ? at + 1 : count();
        // The row has to be in before the range is computed, as both range functions read count().
        insertRows(p, {f});
        calculateRange();
        maximizeRange();
    }
    void remove(int i)
    {
        if (!valid(i))
            return;
        // Runs while the frame is still in the list: the old states are rebuilt with it in place,
        // and its position decides which recorded places shift down.
        rebaseMoves(guidOrder(), {}, frames.at(i).guid);
        frames.removeAt(i);
        calculateRange();
    }
    void insertRows(int p, const QList<Frame> &rows)
    {
        // Works out the order as it will be and hands it to rebaseMoves before the frames change,
        // with the new guids marked so that recorded places can be counted without them.
        QList<int> now = guidOrder();
        QSet<int> fresh;
        for (int k = 0; k < rows.size(); ++k) {
            now.insert(p + k, rows.at(k).guid);
            fresh.insert(rows.at(k).guid);
        }
        rebaseMoves(now, fresh, -1);
        for (int k = 0; k < rows.size(); ++k)
            frames.insert(p + k, rows.at(k));
    }
    QList<int> guidOrder() const
    {
        QList<int> order;
        for (const Frame &f : frames)
            order << f.guid;
        return order;
    }
    // Moves the row at old place `from` (counting only the rows not `fresh`) to old place `to`:
    // right after the old row before that place, or first, so fresh rows at that place follow
    // it. `at` and `landed` get the row's place in the list before and after.
    static QList<int> moveOld(QList<int> list, const QSet<int> &fresh, int from, int to, int &at, int &landed)
    {
        // Finds the list place of the n-th row that is not fresh. In A X B C with X fresh, row 1
        // is B at place 2. If there are too few such rows it returns the list size.
        const auto oldRow = [&](int n) {
            for (int k = 0, seen = 0; k < list.size(); ++k)
                if (!fresh.contains(list.at(k)) && seen++ == n)
                    return k;
            return int(list.size());
        };
        at = oldRow(from);
        const int row = list.takeAt(at);
        // Looked up after the row was taken out, so `to` means the final place, as in QList::move.
        // Moving A from 0 to 1 in A X B C leaves X B C; old row 0 is B at place 1, so A lands at 2
        // and gives X B A C.
        landed = to == 0 ? 0 : oldRow(to - 1) + 1;
        list.insert(landed, row);
        return list;
    }
    // Rows that come or go: every state of the history is rebuilt as a list of guids from the
    // frames as they are (`now`, with the `fresh` rows already in it, the `removed` frame still in
    // it), and each move record takes the places its row has in the states before and after it,
    // the removed frame left out.
    void rebaseMoves(const QList<int> &now, const QSet<int> &fresh, int removed)
    {
        // Only moves shift rows, so modify records are passed over, as are moves of frames that
        // are already gone. The frame being removed still counts here, because its own moves
        // shaped the earlier states.
        const auto takesPart = [&](int j) {
            const QVariantMap m = undos.at(j).value("undo").toMap();
            return m.value("undoAction").toInt() == Ek::ActionMove && indexOf(m.value("guid").toInt()) >= 0;
        };
        // Rows behind the removed frame come up by one. For an insertion `removed` is -1 and the
        // place stays as it is.
        const auto place = [removed](const QList<int> &list, int at) {
            return removed >= 0 && list.indexOf(removed) < at ? at - 1 : at;
        };
        const auto set = [&](int j, int from, int to) {
            QVariantMap &record = undos[j];
            // Moves of the frame being removed keep their old places: undoStep will no longer find
            // its guid, so they are not used again.
            if (record.value("undo").toMap().value("guid").toInt() == removed)
                return;
            // Both halves carry the same pair of places, and undoStep reads frameIndex from one
            // and moveIndex from the other, so they are rewritten together.
            for (const QString key : {"undo", "redo"}) {
                // Writing to an absent half would create one with nothing but places in it, and
                // undoStep would take it for a complete one.
                if (!record.contains(key))
                    continue;
                QVariantMap half = record.value(key).toMap();
                half.insert("frameIndex", from);
                half.insert("moveIndex", to);
                record.insert(key, half);
            }
        };
        const auto positions = [&](int j) {
            const QVariantMap m = undos.at(j).value("undo").toMap();
            return std::pair{m.value("frameIndex").toInt(), m.value("moveIndex").toInt()};
        };
        // `tail` is where the closing run of records not in the frames begins. The records before
        // it are followed back from the present state, those from it on are followed forward as
        // redoing would.
        int tail = int(undos.size());
        while (tail > 0 && !applied.at(tail - 1))
            --tail;
        QList<int> state = now;
        for (int j = tail - 1; j >= 0; --j) {
            if (!takesPart(j))
                continue;
            const auto [from, to] = positions(j);
            int at = 0;
            int landed = 0;
            // The edit is in `state`, so moving the row back gives the order before it. A moved
            // from 0 to 2 leaves B C A; with X inserted after B that is B X C A. Moving A back
            // gives A B X C, and the record becomes 0 to 3.
            if (applied.at(j)) {
                const QList<int> before = moveOld(state, fresh, to, from, at, landed);
                set(j, place(before, landed), place(state, at));
                // The next older record has to be measured against the order that held before this
                // one.
                state = before;
            } else {
                // An undone record among applied ones: its move is not in `state`, so it is only
                // tried out to see where it would lead, and `state` stays as it is.
                const QList<int> after = moveOld(state, fresh, from, to, at, landed);
                set(j, place(state, at), place(after, landed));
            }
        }
        // The walk back has left `state` at the oldest order; the records still to be redone start
        // from the present one.
        state = now;
        for (int j = tail; j < undos.size(); ++j) {
            if (!takesPart(j))
                continue;
            const auto [from, to] = positions(j);
            int at = 0;
            int landed = 0;
            const QList<int> after = moveOld(state, fresh, from, to, at, landed);
            set(j, place(state, at), place(after, landed));
            // Each later record starts from the order its predecessor leaves, so the state is
            // carried on from record to record.
            state = after;
        }
    }
    void move(int from, int to, bool record)
    {
        // A move to its own place or from or to a row outside the list leaves no record, so undo
        // has no empty steps from it.
        if (from == to || !valid(from) || !valid(to))
            return;
        if (record) {
            // Both halves are stored before the move: a move changes nothing in the frame itself,
            // and afterwards another frame would stand at `from`.
            storeUndo(0, Ek::ActionMove, from, to);
            storeUndo(1, Ek::ActionMove, from, to);
        }
        frames.move(from, to);
    }
    void duplicate(int from, int after)
    {
        if (!valid(from))
            return;
        const Frame src = frames.at(from);
        // An invalid `after` means right behind the source.
        const int q = valid(after) ? after : from;
        QList<Frame> copies;
        for (int k = 0; k < quantity; ++k) {
            Frame c;
            c.setGuid(nextGuid++);
            c.capFull = src.capFull;
            c.capTumb = src.capTumb;
            c.refFull = src.refFull;
            c.refTumb = src.refTumb;
            c.gotCapImage = !c.capFull.isEmpty();
            c.capFullMissing = c.capFull.isEmpty();
            c.gotRefImage = !c.refFull.isEmpty();
            c.refFullMissing = c.refFull.isEmpty();
            c.mirrored = src.mirrored;
            c.staticState = 0;
            c.phase = 0;
            // Each new copy goes in front, so the highest guid comes first: with a quantity of 3
            // and nextGuid 100 the rows read 102, 101, 100.
            copies.prepend(c);
        }
        // Unlike moves and modifications, duplicating stores no undo record; it only adjusts the
        // places in the records that exist.
        insertRows(q + 1, copies);
        calculateRange();
        maximizeRange();
    }
    void mirror(int i)
    {
        if (!valid(i))
            return;
        // The -1 fills the place of a move target, which a modification does not have.
        storeUndo(0, Ek::ActionModify, i, -1);
        frames[i].mirrored = !frames[i].mirrored;
        storeUndo(1, Ek::ActionModify, i, -1);
    }
    // Answers whether the captured picture changed.
    bool modify(const QVariantMap &map, int i, bool record)
    {
        // Has to come before the record is opened, since storeUndo reads the frame at this index.
        if (!valid(i))
            return false;
        if (record)
            storeUndo(0, Ek::ActionModify, i, -1);
        const QString before = frames.at(i).capFull;
        // The order matters: setting capFull or refFull derives its missing flag, and an explicit
        // flag in the same map comes later and wins. The guid is not listed, so an edit cannot
        // change the identity of a frame.
        const QList<QPair<QString, int>> fields{{"ingroup", Ek::Ingroup},      {"capFull", Ek::CapFull},
                                                {"capTumb", Ek::CapTumb},      {"refFull", Ek::RefFull},
                                                {"refTumb", Ek::RefTumb},      {"mirrored", Ek::Mirrored},
                                                {"static", Ek::StaticState},   {"phase", Ek::PhaseNumber},
                                                {"capfullmissing", Ek::CapFullMissing},
                                                {"reffullmissing", Ek::RefFullMissing}};
        for (const auto &field : fields) {
            if (map.contains(field.first))
                setField(i, map.value(field.first), field.second);
        }
        if (record)
            storeUndo(1, Ek::ActionModify, i, -1);
        // A replay from the history answers false even when the picture changed, since `record` is
        // off there.
        return record && frames.at(i).capFull != before;
    }
    void clearContents(int i, int what)
    {
        // No check of the index here; pass() calls this with valid rows only.
        storeUndo(0, Ek::ActionModify, i, -1);
        // `what` is 0 for the captured side, 1 for the reference side and 2 for both. A null
        // QString in a variant still has the type QString, so setField accepts it and sets the
        // flags for an empty name.
        if (what == 0 || what == 2) {
            setField(i, QString(), Ek::CapFull);
            setField(i, QString(), Ek::CapTumb);
        }
        if (what == 1 || what == 2) {
            setField(i, QString(), Ek::RefFull);
            setField(i, QString(), Ek::RefTumb);
        }
        frames[i].ingroup = false;
        storeUndo(1, Ek::ActionModify, i, -1);
    }

    // ---- selection
    void clearSelection()
    {
        selected.clear();
        allSelected = false;
    }
    void toggle(int i)
    {
        if (!valid(i))
            return;
        Frame &f = frames[i];
        if (!f.ingroup) {
            // The guid can still be listed although the mark is off, after clearContents or an
            // undo. Taking it out first keeps the list free of duplicates and makes this frame the
            // newest.
            selected.removeAll(f.guid);
            selected.prepend(f.guid);
            f.ingroup = true;
        } else {
            selected.removeAll(f.guid);
            f.ingroup = false;
        }
        if (selected.size() == count())
            allSelected = true;
    }
    void addRange(int a, int b)
    {
        if (!editable() || !valid(a) || !valid(b))
            return;
        // Each frame is toggled, so those already selected drop out. The walk is upwards whichever
        // end comes first: 5 and 2 on an empty selection give 5, 4, 3, 2.
        for (int k = qMin(a, b); k <= qMax(a, b); ++k)
            toggle(k);
    }

    // ---- actions
    // Steps done when a stop comes at progressCurrentChanged(stopAt); 0 never stops.
    void chained(int action, int stopAt)
    {
        // Returns before any progress is reported, so the expected signals stay unchanged as well.
        if (!editable() || selected.isEmpty())
            return;
        const QList<int> guids = selected;
        const int total = int(guids.size());
        const QString text = action == Ek::ActDelete             ? "Delete"
                : action == Ek::ActDuplicateFrames               ? "Duplicate"
                : action == Ek::ActDuplicateAndMoveFrames        ? "Duplicate and move"
                                                                 : "Move";
        finishProgress();
        progress << "c:0" << QString("t:%1").arg(total) << "a:" + text;
        bool keepRunning = true;
        for (int k = 0; k < total; ++k) {
            if (k > 0) {
                // A stop takes effect one step later: with stopAt 1 the value c:1 is reported,
                // step 1 still runs and step 2 does not. So stopAt + 1 steps are done, if there
                // are that many.
                if (!keepRunning)
                    break;
                progress << QString("c:%1").arg(k);
                if (k == stopAt)
                    keepRunning = false;
            }
            // Looked up anew in each step, because earlier steps have shifted the rows.
            const int c = indexOf(guids.at(k));
            if (action == Ek::ActDelete) {
                remove(c);
                continue;
            }
            const int t = action != Ek::ActDuplicateFrames ? indexOf(pointedGuid) : -1;
            if (t >= 0) {
                // Puts the frame right after the pointed one. From row 7 with the pointed frame at
                // 4 it goes to 5. From row 1 it goes to 4, because taking it out brings the
                // pointed frame up to 3.
                if (action == Ek::ActMoveFrames)
                    move(c, c > t ? t + 1 : t, true);
                else
                    duplicate(c, t);
            } else if (action != Ek::ActMoveFrames) {
                // Without a pointed frame the copies go behind their source. A plain move then
                // changes nothing, though its steps still count as progress.
                duplicate(c, c);
            }
        }
        // Done after a stop too: frames not reached lose their place in the selection list but
        // keep their ingroup mark. The other actions leave the selection as it is.
        if (action == Ek::ActDelete) {
            deletionConfirmed = false;
            clearSelection();
        }
        finishProgress();
    }
    void pass(int action)
    {
        // An empty list reports no progress, whereas an empty selection on a filled list still
        // ends with the three resets.
        if (!editable())
            return;
        // Goes through the newest selected frame first, which is also the order in which the undo
        // records are stored.
        for (const int guid : std::as_const(selected)) {
            const int i = indexOf(guid);
            if (!valid(i))
                continue;
            if (action == Ek::ActSetMirrored)
                mirror(i);
            else if (action == Ek::ActDismiss)
                frames[i].ingroup = false;
            else
                clearContents(i, action == Ek::ActClearCaptured ? 0 : action == Ek::ActClearReference ? 1 : 2);
        }
        finishProgress();
        // Only after the loop, which reads this very list.
        if (action == Ek::ActDismiss)
            clearSelection();
    }
    void dismiss()
    {
        // Reset even if the list is empty, where pass() returns at once and leaves the selection
        // alone.
        deletionConfirmed = false;
        pass(Ek::ActDismiss);
    }
    static QList<int> marks(const QList<Frame> &list)
    {
        QList<int> values;
        // Frames belong together when both picture and mirroring agree, so a mirrored copy ends a
        // run.
        const auto same = [&list](int a, int b) {
            return list.at(a).capFull == list.at(b).capFull && list.at(a).mirrored == list.at(b).mirrored;
        };
        for (int i = 0; i < list.size(); ++i) {
            if (!list.at(i).gotCapImage) {
                values << -1;
                continue;
            }
            const bool p = i > 0 && same(i, i - 1);
            const bool n = i < list.size() - 1 && same(i, i + 1);
            // Marks the place in a run of equal neighbours: 0 first, 1 inside, 2 last, -1 alone.
            // Pictures a a a b give 0, 1, 2, -1, and a a b b give 0, 2, 0, 2.
            values << (p ? (n ? 1 : 2) : (n ? 0 : -1));
        }
        return values;
    }
    // The search over the whole list, with the edit made while it runs; then the dismiss pass.
    void search(const std::function<bool(Reference &)> &editDuring)
    {
        if (!editable())
            return;
        // Taken before the edit, because a search that is not repeated delivers marks for the list
        // as it was at launch.
        const QList<Frame> launched = frames;
        const QList<int> launchMarks = marks(launched);
        // The edit answers whether it changed a picture or mirroring, or asked for a search.
        const bool again = editDuring && editDuring(*this);
        if (again) {
            const QList<int> fresh = marks(frames);
            for (int i = 0; i < count(); ++i)
                frames[i].staticState = fresh.at(i);
        } else {
            // The marks follow the guid, not the row: a frame moved meanwhile keeps the mark
            // computed for its old neighbours, and one added meanwhile is left with its own value.
            for (int k = 0; k < launched.size(); ++k) {
                const int i = indexOf(launched.at(k).guid);
                if (i >= 0)
                    frames[i].staticState = launchMarks.at(k);
            }
        }
        // The dismiss pass reports its own resets, so on a filled list the three entries appear
        // twice after a search.
        finishProgress();
        dismiss();
    }
};

} // namespace

class TstFramesModelEquivalence : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row and turns any warning that matches into a failure, even where the
    // final comparison would succeed.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("QAbstractItemModel|FAIL!"))); }
    void randomSequences_data();
    void randomSequences();
    void progressAndStop_data();
    void progressAndStop();

private:
    // Keeps the event loop turning until neither an action nor a task is left. After 20 seconds it
    // gives up and returns false, so the caller can fail with its own message instead of hanging.
    static bool waitIdle(FramesModel &m)
    {
        QElapsedTimer clock;
        clock.start();
        while (m.threading() || m.taskInFlight()) {
            if (clock.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }
};

void TstFramesModelEquivalence::randomSequences_data()
{
    // The weight of each of the 17 kinds of step below.
    QTest::addColumn<QList<int>>("weights");
    // A position in the weights is the case number in the switch of randomSequences, so a new kind
    // of step needs an entry in both rows; pick() cannot choose a step that has none.
    QTest::addColumn<int>("sequences");
    QTest::newRow("every edit alike") << QList<int>(17, 1) << 300;
    // Moves, rows that come and go, and undo and redo in between.
    QTest::newRow("history across rows that come and go")
            << QList<int>{3, 0, 0, 3, 2, 0, 1, 0, 0, 8, 0, 0, 1, 6, 1, 0, 2} << 300;
}

void TstFramesModelEquivalence::randomSequences()
{
    QFETCH(QList<int>, weights);
    QFETCH(int, sequences);
    int totalWeight = 0;
    for (const int w : std::as_const(weights))
        totalWeight += w;
    // Walks along the weights until the draw fits. With weights 3, 0, 0, 3 a draw of 4 becomes 1
    // after the first, passes both zeros and stops at step 3. A weight of 0 is never chosen.
    const auto pick = [&](QRandomGenerator &rng) {
        int r = int(rng.bounded(totalWeight));
        int op = 0;
        while (r >= weights.at(op))
            r -= weights.at(op++);
        return op;
    };
    // The fixed seed makes the sequences repeat from run to run, so the sequence number in a
    // failure message leads back to the same case.
    QRandomGenerator rng(20261219);
    // The empty name stands last on purpose: a draw below 3 always gives a picture, a draw below 4
    // can also give a frame without one.
    const QStringList pictures{"a", "b", "c", ""};
    for (int sequence = 0; sequence < sequences; ++sequence) {
        const int n = 3 + int(rng.bounded(10));
        QString letters;
        // Three letters over 3 to 12 frames make equal neighbours frequent, which the staticness
        // marks need.
        for (int k = 0; k < n; ++k)
            letters += QChar('a' + int(rng.bounded(3)));
        Fixture fx(letters);
        FramesModel &m = fx.model;

        Reference ref;
        // The reference starts from what the model reports, so only the steps that follow are
        // under test. The next guid assumes that the loaded frames took the first n.
        ref.frames = m.frames();
        ref.nextGuid = guidMin + n;
        ref.currentIndex = m.currentIndex();
        ref.rangeStart = m.timelineRangeStart();
        ref.rangeEnd = m.timelineRangeEnd();
        ref.pointedGuid = m.pointedGuid();
        ref.lastUndoIndex = -1; // the history was dismissed when the list was loaded

        QStringList progress;
        // Written with the same tags as Reference::progress, so order and number of the signals
        // are compared along with their values.
        connect(&m, &FramesModel::progressActionChanged, &m, [&](const QString &t) { progress << "a:" + t; });
        connect(&m, &FramesModel::progressCurrentChanged, &m, [&](int c) { progress << QString("c:%1").arg(c); });
        connect(&m, &FramesModel::progressTotalChanged, &m, [&](int t) { progress << QString("t:%1").arg(t); });
        int stopAt = 0;
        // Zero is excluded because the resets report it as well.
        connect(&m, &FramesModel::progressCurrentChanged, &m, [&](int c) {
            if (stopAt > 0 && c == stopAt)
                m.stopThreadAction();
        });

        QStringList log;
        const int steps = 6 + int(rng.bounded(14));
        for (int s = 0; s < steps; ++s) {
            // Rows are drawn from the current length. On an empty list both are 0, which is then
            // an invalid row, so the steps are also tried with nothing to work on.
            const int count = m.rowCount();
            const int i = count > 0 ? int(rng.bounded(count)) : 0;
            const int j = count > 0 ? int(rng.bounded(count)) : 0;
            const int op = pick(rng);
            // Cleared for each step, else the stop chosen for one action would also hit the next.
            stopAt = 0;
            switch (op) {
            case 0:
            case 1:
                log << QString("select %1").arg(i);
                m.switchSelectionOnSingleFrame(i);
                ref.toggle(i);
                break;
            case 2:
                log << QString("range %1 %2").arg(i).arg(j);
                m.addRangeToGroup(i, j);
                ref.addRange(i, j);
                break;
            case 3:
            case 4:
            case 5:
            case 6: {
                static const int actions[] = {Ek::ActDelete, Ek::ActDuplicateFrames, Ek::ActDuplicateAndMoveFrames,
                                              Ek::ActMoveFrames};
                // Steps 3 to 6 share this branch, and their order in `actions` decides which
                // weight belongs to which action.
                const int action = actions[op - 3];
                const int quantity = 1 + int(rng.bounded(3));
                m.setDuplicateQuantity(quantity);
                ref.quantity = m.duplicateQuantity();
                if (rng.bounded(3) == 0 && count > 0) {
                    // One time in four the pointed guid lies far above the first ones handed out,
                    // so the lookup can miss and the branch without a target gets its turn.
                    const int pointed = rng.bounded(4) == 0 ? guidMin + 5000 : m.frames().at(j).guid;
                    m.setPointedGuid(pointed);
                    ref.pointedGuid = m.pointedGuid();
                }
                // Has to be chosen before the action starts, as the connection above reads it when
                // the signals arrive.
                stopAt = rng.bounded(3) == 0 ? 1 + int(rng.bounded(3)) : 0;
                log << QString("action %1 q%2 stop %3 pointed %4").arg(action).arg(quantity).arg(stopAt).arg(ref.pointedGuid);
                m.actionOnSelectedFrames(action);
                ref.chained(action, stopAt);
                break;
            }
            case 7:
                log << "mirror pass";
                m.setSelectedMirrored();
                ref.pass(Ek::ActSetMirrored);
                break;
            case 8: {
                static const int clears[] = {Ek::ActClearCaptured, Ek::ActClearReference, Ek::ActClearFrameContents};
                const int action = clears[rng.bounded(3)];
                log << QString("clear %1").arg(action);
                if (action == Ek::ActClearCaptured)
                    m.cleanSelectedCapFrames();
                else if (action == Ek::ActClearReference)
                    m.cleanSelectedRefFrames();
                else
                    m.cleanSelectedFrames();
                ref.pass(action);
                break;
            }
            case 9: {
                const int times = 1 + int(rng.bounded(3));
                const bool forward = rng.bounded(2) == 0;
                log << QString("%1 x%2").arg(forward ? "redo" : "undo").arg(times);
                for (int k = 0; k < times; ++k) {
                    if (forward) {
                        m.redo();
                        ref.redo();
                    } else {
                        m.undo();
                        ref.undo();
                    }
                }
                break;
            }
            case 10: {
                const int edit = int(rng.bounded(6));
                const QString name = pictures.at(int(rng.bounded(3)));
                log << QString("search, edit %1 at %2 %3 to %4").arg(edit).arg(i).arg(j).arg(name);
                // Asked before the edit, which may itself add the first frame: on an empty list no
                // search starts, and the reference then gets the plain edit alone.
                const bool launched = ref.editable();
                m.searchStaticness(-1, -1);
                // Makes sure the edit below really falls into a running search; otherwise this
                // step would test nothing but an edit after it.
                if (launched)
                    QVERIFY(m.taskInFlight());
                const auto editModel = [&] {
                    switch (edit) {
                    case 0: m.switchMirroredOnSingleFrame(i); break;
                    case 1: m.modifyFrame({{"capFull", name}}, i); break;
                    case 2: m.appendFrame({{"capFull", name}}); break;
                    case 3: m.searchStaticness(-1, -1); break;
                    case 4: m.moveSingleFrame(i, j); break;
                    default: break;
                    }
                };
                editModel();
                // Answers whether the edit changed a picture or mirroring, or asked for a search.
                const auto editReference = [&](Reference &r) {
                    // Appending and moving answer false although they change neighbours, so the
                    // marks from the launch stay in force. Edit 5 changes nothing and checks the
                    // undisturbed search.
                    switch (edit) {
                    case 0: r.mirror(i); return true;
                    case 1: return r.modify({{"capFull", name}}, i, true);
                    case 2: r.append(name); return false;
                    case 3: return true;
                    case 4: r.move(i, j, true); return false;
                    default: return false;
                    }
                };
                if (launched)
                    ref.search(editReference);
                else
                    editReference(ref);
                break;
            }
            case 11:
                log << "dismiss";
                m.dismiss();
                ref.dismiss();
                break;
            case 12:
                log << QString("mirror %1").arg(i);
                m.switchMirroredOnSingleFrame(i);
                ref.mirror(i);
                break;
            case 13:
                log << QString("move %1 %2").arg(i).arg(j);
                m.moveSingleFrame(i, j, true);
                ref.move(i, j, true);
                break;
            case 14: {
                const QString name = pictures.at(int(rng.bounded(4)));
                log << QString("append %1").arg(name);
                m.appendFrame({{"capFull", name}});
                ref.append(name);
                break;
            }
            case 16: {
                const QString name = pictures.at(int(rng.bounded(4)));
                log << QString("insert %1 after %2").arg(name).arg(i);
                // On an empty list `i` is 0 and no row follows it, so the frame goes to the end,
                // which is place 0.
                m.appendFrame({{"capFull", name}}, false, i);
                ref.append(name, i);
                break;
            }
            case 15: {
                // A replace capture searches by itself when it changes the picture.
                const QString name = pictures.at(int(rng.bounded(3)));
                log << QString("replace %1 with %2").arg(i).arg(name);
                m.modifyFrame({{"capFull", name}}, i);
                if (ref.modify({{"capFull", name}}, i, true))
                    ref.search(nullptr);
                break;
            }
            }
            // The reference finishes its step at once, while the model may still be working in the
            // event loop. Without this wait the next step would draw its rows from an unfinished
            // list.
            QVERIFY2(waitIdle(m), qPrintable(log.join(" | ")));
        }

        const QString where = QString("sequence %1: %2").arg(sequence).arg(log.join(" | "));
        const QList<Frame> frames = m.frames();
        // Compared once per sequence, after all steps, so the cause may lie well before the end;
        // the log in the message lists the steps taken.
        QCOMPARE(frames.size(), ref.frames.size());
        for (int k = 0; k < frames.size(); ++k) {
            QVERIFY2(frames.at(k).guid == ref.frames.at(k).guid, qPrintable(where));
            QVERIFY2(state(frames.at(k)) == state(ref.frames.at(k)),
                     qPrintable(where + "\nframe " + QString::number(k) + ": " + state(frames.at(k)) + " vs "
                                + state(ref.frames.at(k))));
        }
        // Element by element: Qt's own operator== hands memcmp a null pointer for some empty lists.
        const QList<int> selected = m.selectedGuids();
        QVERIFY2(selected.size() == ref.selected.size()
                         && std::equal(selected.begin(), selected.end(), ref.selected.begin()),
                 qPrintable(where));
        QVERIFY2(m.allSelected() == ref.allSelected, qPrintable(where));
        // Compares the records whole, so the places rewritten by rebaseMoves count even if no
        // later undo uses them.
        QVERIFY2(m.undoRecords() == ref.undos, qPrintable(where));
        QVERIFY2(m.undoCurrent() == ref.undoCurrent, qPrintable(where));
        QVERIFY2(progress == ref.progress, qPrintable(where + "\n" + progress.join(' ') + "\n" + ref.progress.join(' ')));
        QVERIFY2(m.currentIndex() == ref.currentIndex, qPrintable(where));
        QVERIFY2(m.timelineRangeStart() == ref.rangeStart && m.timelineRangeEnd() == ref.rangeEnd, qPrintable(where));
        QVERIFY2(m.pointedGuid() == ref.pointedGuid, qPrintable(where));
        QCOMPARE(m.deletionConfirmed(), ref.deletionConfirmed);
    }
}

void TstFramesModelEquivalence::progressAndStop_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("stopAt"); // the progressCurrentChanged value that asks to stop; 0: never
    QTest::addColumn<bool>("posted"); // the stop comes as an event, as from the stop button

    const QList<QPair<const char *, int>> actions{{"delete", Ek::ActDelete},
                                                  {"duplicate", Ek::ActDuplicateFrames},
                                                  {"duplicate and move", Ek::ActDuplicateAndMoveFrames},
                                                  {"move", Ek::ActMoveFrames}};
    for (const auto &a : actions) {
        QTest::addRow("%s, to the end", a.first) << a.second << 0 << false;
        QTest::addRow("%s, stop at 1", a.first) << a.second << 1 << false;
        QTest::addRow("%s, stop at 4999", a.first) << a.second << 4999 << false;
        // With 10,000 steps the last value is 9999. A stop there comes too late to save a step, so
        // the result has to equal a full run.
        QTest::addRow("%s, stop at the last step", a.first) << a.second << 9999 << false;
        QTest::addRow("%s, stop from an event", a.first) << a.second << 2000 << true;
    }
}

void TstFramesModelEquivalence::progressAndStop()
{
    QFETCH(int, action);
    QFETCH(int, stopAt);
    QFETCH(bool, posted);

    // 20,000 frames, every second one selected (10,000), pointed frame in the middle.
    FramesModel m;
    m.setLoaded(true);
    for (int k = 0; k < 20000; ++k)
        m.appendFrame({{"capFull", QString::number(k)}});
    // Selects the even rows. The pointed frame at row 10001 is odd and so is not among the frames
    // acted on.
    for (int k = 0; k < 20000; k += 2)
        m.switchSelectionOnSingleFrame(k);
    m.setPointedGuid(guidMin + 10001);
    // Copied before the action, as a delete empties the list and the move check below needs the
    // original order.
    const QList<int> selected = m.selectedGuids();
    const int total = int(selected.size());

    QList<int> currents;
    int stopSeenAt = -1;
    int rowsAtStop = -1;
    bool stopPending = false;
    connect(&m, &FramesModel::progressCurrentChanged, &m, [&](int c) {
        // Skips the resets to 0 that come while no action runs; they would spoil the count of
        // steps.
        if (!m.threading())
            return;
        currents << c;
        // The event lands when the turn it was posted in ends. The steps run so fast that the rest
        // of the action could fit in that turn; slowed down meanwhile, they outlast it.
        if (stopPending)
            QThread::usleep(1000);
        if (c != stopAt)
            return;
        if (posted) {
            stopPending = true;
            QTimer::singleShot(0, &m, [&] {
                stopPending = false;
                // Further steps may run between posting and arrival, so the real stopping point is
                // read here and not taken from stopAt.
                stopSeenAt = m.progressCurrent();
                rowsAtStop = m.rowCount();
                m.stopThreadAction();
            });
        } else {
            m.stopThreadAction();
        }
    });
    // A zero timer ticks only when the event loop turns: the views could repaint meanwhile.
    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &m, [&] { ++turns; });
    ticker.start(0);

    m.actionOnSelectedFrames(action);
    // The call must return with the action still under way, else no stop and no repaint could come
    // in between.
    QVERIFY(m.threading());
    QCOMPARE(m.progressTotal(), total);
    QVERIFY(waitIdle(m));
    ticker.stop();

    // progressCurrentChanged after every step but the last one run, in order.
    int done = total;
    // The step whose value triggered the stop still runs: stop at 1 means 2 steps. At 9999 that is
    // 10,000, the whole selection.
    if (stopAt > 0 && !posted)
        done = qMin(total, stopAt + 1);
    if (posted) {
        // The event may arrive later than step stopAt, but it must arrive before the last step.
        // The step last reported is complete by then, hence the one added.
        QVERIFY(stopSeenAt >= stopAt && stopSeenAt < total);
        done = stopSeenAt + 1;
    }
    QCOMPARE(currents.first(), 0);
    QCOMPARE(currents.size(), done);
    for (int k = 0; k < currents.size(); ++k)
        QCOMPARE(currents.at(k), k);
    // A short run may fit into a single turn, so the event loop is only required to have turned in
    // the long ones.
    if (done > 5000)
        QVERIFY(turns > 0);

    const QList<Frame> frames = m.frames();
    const int quantity = 1;
    switch (action) {
    case Ek::ActDelete: {
        QCOMPARE(frames.size(), 20000 - done);
        // The row count seen at the stop has to be the final one: no frame may be deleted after
        // it.
        if (posted)
            QCOMPARE(rowsAtStop, 20000 - done);
        // The selection list is emptied; frames not reached keep their mark.
        QCOMPARE(m.selectedCount(), 0);
        int marked = 0;
        for (const Frame &f : frames)
            marked += f.ingroup ? 1 : 0;
        QCOMPARE(marked, total - done);
        break;
    }
    case Ek::ActDuplicateFrames:
    case Ek::ActDuplicateAndMoveFrames:
        QCOMPARE(frames.size(), 20000 + done * quantity);
        QCOMPARE(m.selectedCount(), total);
        break;
    case Ek::ActMoveFrames: {
        QCOMPARE(frames.size(), 20000);
        // The frames moved so far sit right after the pointed frame, the last moved first.
        int pointed = -1;
        for (int k = 0; k < frames.size(); ++k)
            if (frames.at(k).guid == guidMin + 10001)
                pointed = k;
        QVERIFY(pointed >= 0);
        // With 2 steps done, the row after the pointed frame holds selected[1] and the next one
        // selected[0]. Checking the first 50 is enough to show the order.
        for (int k = 0; k < done && k < 50; ++k) {
            const int guid = selected.at(done - 1 - k);
            if (guid == guidMin + 10001)
                continue;
            QCOMPARE(frames.at(pointed + 1 + k).guid, guid);
        }
        // The moves are recorded one by one, and the history keeps no more than 30 of them.
        QCOMPARE(m.undoCount(), qMin(30, done));
        break;
    }
    }
    QVERIFY(!m.threading());
    // Whether stopped or run to the end, the action has to leave the progress values reset.
    QCOMPARE(m.progressCurrent(), 0);
    QCOMPARE(m.progressTotal(), 0);
}

QTEST_MAIN(TstFramesModelEquivalence)
#include "tst_framesmodel_equivalence.moc"
