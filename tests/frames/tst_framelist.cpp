/*
 * Checks a block-based frame list against a plain QList that receives the same edits. One test
 * applies thousands of random edits to both and compares sizes, guid lookups and, at intervals,
 * every frame. The other takes the list's blocks, edits the list and checks that the blocks taken
 * earlier are unchanged.
 */
#include "frames/framelist.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The guid is also written as the captured picture name, so a test can tell from that name whether
// a frame's contents were altered.
Frame frame(int guid)
{
    Frame f;
    f.setGuid(guid);
    f.capFull = QString::number(guid);
    return f;
}

// The reference answer for a guid lookup: the first match wins when a guid occurs twice, and a
// guid outside the valid range gives -1 before the scan.
int plainIndexOf(const QList<Frame> &list, int guid)
{
    if (guid < guidMin || guid > guidMax)
        return -1;
    for (int k = 0; k < list.size(); ++k)
        if (list.at(k).guid == guid)
            return k;
    return -1;
}

} // namespace

class TstFrameList : public QObject
{
    Q_OBJECT

private slots:
    void randomEditsMatchAPlainList();
    void sharedBlocksKeepTheirFrames();
};

// Thousands of edits over many blocks: the blocks, their positions and the guid index must
// always give what one plain list gives.
void TstFrameList::randomEditsMatchAPlainList()
{
    // The fixed seed replays the same edits on each run, so a failure can be reproduced.
    QRandomGenerator rng(7);
    FrameList list;
    QList<Frame> plain;
    // Counts up and is never reused, so new frames get distinct guids; duplicates come only from
    // the setGuid case below.
    int next = guidMin;
    for (int k = 0; k < 3000; ++k) {
        const Frame f = frame(next++);
        list.insert(list.size(), {f});
        plain.append(f);
    }
    for (int round = 0; round < 6000; ++round) {
        const int n = int(plain.size());
        const int op = int(rng.bounded(8));
        const int a = n > 0 ? int(rng.bounded(n)) : 0;
        const int b = n > 0 ? int(rng.bounded(n)) : 0;
        switch (op) {
        case 0:
        case 1: {
            // Up to nine frames at once, as a duplicate does.
            QList<Frame> frames;
            // bounded(9) yields 0 to 8 and the loop includes 0, so one to nine frames are made.
            for (int k = int(rng.bounded(9)); k >= 0; --k)
                frames << frame(next++);
            const int at = int(rng.bounded(n + 1));
            list.insert(at, frames);
            for (int k = 0; k < frames.size(); ++k)
                plain.insert(at + k, frames.at(k));
            break;
        }
        case 2:
            if (n > 0) {
                // Mostly a few frames, now and then a span over several blocks.
                const int most = rng.bounded(50) == 0 ? 600 : 8;
                // Cuts the span at the end of the list: with 3000 frames and a = 2995, a draw of 8
                // removes only 5.
                const int count = qMin(int(rng.bounded(most)) + 1, n - a);
                list.remove(a, count);
                plain.remove(a, count);
            }
            break;
        case 3:
        case 4:
            if (n > 0) {
                list.move(a, b);
                plain.move(a, b);
            }
            break;
        case 5:
            // Guids taken twice (or past the valid range) are still found first to last.
            if (n > 0) {
                // Copying the guid of row b makes a duplicate whenever a and b differ. About one
                // time in four the guid lies just past the valid range instead.
                const int guid = rng.bounded(4) == 0 ? guidMax + 1 : plain.at(b).guid;
                list.setGuid(a, guid);
                plain[a].setGuid(guid);
            }
            break;
        case 6:
            if (n > 0) {
                list.ref(a).staticState = int(rng.bounded(3));
                // Copied from the list, not drawn again, so both sides get the same number.
                plain[a].staticState = list.at(a).staticState;
            }
            break;
        case 7:
            if (round > 5000 && rng.bounded(100) == 0) {
                list.clear();
                plain.clear();
                // Refills at once, so the size check further down still finds more than 1000
                // frames.
                for (int k = 0; k < 1500; ++k) {
                    const Frame f = frame(next++);
                    list.insert(list.size(), {f});
                    plain.append(f);
                }
            }
            break;
        }
        QCOMPARE(list.size(), int(plain.size()));
        if (n > 0) {
            // n was taken before the edit, which may have emptied the list, so the probe needs its
            // own check.
            const int probe = plain.isEmpty() ? guidMin : plain.at(int(rng.bounded(int(plain.size())))).guid;
            QCOMPARE(list.indexOfGuid(probe), plainIndexOf(plain, probe));
            // This guid has not been handed out yet, so the index must not find it.
            QCOMPARE(list.indexOfGuid(next + 5), -1);
        }
        // The full comparison scans the plain list once per frame, so it runs only on every 500th
        // round, the first included.
        if (round % 500 == 0) {
            QVERIFY(plain.size() > 1000); // many blocks throughout
            const QList<Frame> all = list.toList();
            QCOMPARE(all.size(), plain.size());
            for (int k = 0; k < plain.size(); ++k) {
                QCOMPARE(all.at(k).guid, plain.at(k).guid);
                QCOMPARE(list.at(k).guid, plain.at(k).guid);
                QCOMPARE(list.at(k).staticState, plain.at(k).staticState);
                QCOMPARE(list.indexOfGuid(plain.at(k).guid), plainIndexOf(plain, plain.at(k).guid));
            }
        }
    }
}

void TstFrameList::sharedBlocksKeepTheirFrames()
{
    FrameList list;
    for (int k = 0; k < 2000; ++k)
        list.insert(k, {frame(guidMin + k)});
    const QList<QList<Frame>> shared = list.shareBlocks();
    // With a single block the removal below could not cross a block border.
    QVERIFY(shared.size() > 1);

    // These edits touch frames that the shared blocks also hold, so the list must separate its own
    // data before writing.
    list.ref(5).capFull = QStringLiteral("changed");
    list.remove(0, 700);
    list.insert(0, {frame(guidMax)});

    // The copies a reader holds still show the list as it was.
    QList<Frame> seen;
    for (const QList<Frame> &block : shared)
        seen << block;
    QCOMPARE(seen.size(), 2000);
    for (int k = 0; k < 2000; ++k)
        QCOMPARE(seen.at(k).guid, guidMin + k);
    QCOMPARE(seen.at(5).capFull, QString::number(guidMin + 5));
    QCOMPARE(list.at(0).guid, guidMax);
    // Removing 700 frames brings this one to row 0, and the insert at the front pushes it to row
    // 1.
    QCOMPARE(list.indexOfGuid(guidMin + 700), 1);
}

QTEST_APPLESS_MAIN(TstFrameList)
#include "tst_framelist.moc"
