#pragma once

#include "frames/frame.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <utility>
#include <vector>

// The frame rows, held in blocks of a few hundred frames so that inserting, removing or moving
// a frame shifts one block instead of the whole list, with a guid index kept in step.
// Owned and used by the GUI thread. shareBlocks() hands out implicitly shared copies of the
// blocks that another thread may read while this list goes on changing its own.
class FrameList
{
public:
    FrameList() = default;
    FrameList(const FrameList &) = delete;
    FrameList &operator=(const FrameList &) = delete;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Positions must lie within 0 ..< size().
    const Frame &at(int i) const;
    // Write access to one frame; its guid changes only through setGuid().
    Frame &ref(int i);
    void setGuid(int i, int guid);

    // Inserts the frames in their order so that the first lands at `position` (0 ..= size()).
    void insert(int position, const QList<Frame> &frames);
    void remove(int first, int count);
    // The frame at `from` ends at `to`, as QList::move does.
    void move(int from, int to);
    void clear();

    // Position of the first frame holding this guid, -1 when there is none.
    int indexOfGuid(int guid) const;

    // All frames in order; built on demand and kept until the next change.
    QList<Frame> toList() const;
    // The blocks in order, as shared copies for a reader on another thread.
    QList<QList<Frame>> shareBlocks() const;

private:
    static constexpr int blockMax = 256; // a fuller block is split in two halves

    struct Block
    {
        QList<Frame> frames;
        std::vector<int> guids; // the frames' guids, scanned by indexOfGuid
        int start = 0; // position of the block's first frame
    };

    // Block slot and offset of position i; i == size() gives the end of the last block.
    std::pair<int, int> locate(int i) const;
    void shiftStarts(int fromSlot, int delta);
    void splitIfFull(int slot);
    void indexGuid(int guid, Block *block);
    void unindexGuid(int guid);
    void changed() { m_flatValid = false; }

    std::vector<std::unique_ptr<Block>> m_blocks;
    QHash<int, Block *> m_guidBlock; // valid guids held by exactly one frame
    QSet<int> m_sharedGuids; // guids that more than one frame took: found by a full scan
    int m_size = 0;
    mutable QList<Frame> m_flat;
    mutable bool m_flatValid = true;
};
