/*
 * Maps list positions to frames in blocks and keeps three views of the same data in step: the
 * frames, each block's copy of their guids and the guid index. Access by position goes through
 * locate(), which relies on the blocks' start values, so insert() and remove() correct the later
 * starts before they go on. Changes mark the cached flat list as stale, and toList() rebuilds it
 * on the next call.
 */
#include "frames/framelist.h"

#include <algorithm>

std::pair<int, int> FrameList::locate(int i) const
{
    // insert() may pass the end position; this needs at least one block, which insert() adds to an
    // empty list first.
    if (i >= m_size)
        return {int(m_blocks.size()) - 1, int(m_blocks.back()->frames.size())};
    // The last block whose start is not past i.
    const auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                                     [](int pos, const std::unique_ptr<Block> &b) { return pos < b->start; });
    // With starts 0, 200 and 400, position 250 stops the search at slot 2, so slot 1 holds it at
    // offset 50.
    const int slot = int(it - m_blocks.begin()) - 1;
    return {slot, i - m_blocks[slot]->start};
}

const Frame &FrameList::at(int i) const
{
    const auto [slot, offset] = locate(i);
    return m_blocks[slot]->frames.at(offset);
}

Frame &FrameList::ref(int i)
{
    // The caller writes after this returns, so the cached list is dropped now.
    changed();
    const auto [slot, offset] = locate(i);
    return m_blocks[slot]->frames[offset];
}

void FrameList::setGuid(int i, int guid)
{
    const auto [slot, offset] = locate(i);
    Block *block = m_blocks[slot].get();
    Frame &f = block->frames[offset];
    const int old = f.guid;
    // Frame::setGuid() may refuse the value, so comparing the old and new guids decides whether
    // the index changes.
    f.setGuid(guid);
    if (f.guid == old)
        return;
    changed();
    unindexGuid(old);
    block->guids[offset] = f.guid;
    indexGuid(f.guid, block);
}

void FrameList::indexGuid(int guid, Block *block)
{
    if (guid < guidMin || guid > guidMax || m_sharedGuids.contains(guid))
        return;
    const auto it = m_guidBlock.constFind(guid);
    if (it != m_guidBlock.constEnd()) {
        // A second holder: one block pointer no longer suffices, so the guid stays in the shared
        // set until clear().
        m_sharedGuids.insert(guid);
        m_guidBlock.remove(guid);
        return;
    }
    m_guidBlock.insert(guid, block);
}

void FrameList::unindexGuid(int guid)
{
    // A shared guid stays marked, since other frames may still hold it.
    if (guid < guidMin || guid > guidMax || m_sharedGuids.contains(guid))
        return;
    m_guidBlock.remove(guid);
}

void FrameList::shiftStarts(int fromSlot, int delta)
{
    for (size_t s = size_t(fromSlot); s < m_blocks.size(); ++s)
        m_blocks[s]->start += delta;
}

void FrameList::splitIfFull(int slot)
{
    Block *block = m_blocks[slot].get();
    const int n = int(block->frames.size());
    if (n <= blockMax)
        return;
    const int keep = n / 2;
    auto tail = std::make_unique<Block>();
    tail->frames = block->frames.mid(keep);
    tail->guids.assign(block->guids.begin() + keep, block->guids.end());
    tail->start = block->start + keep;
    block->frames.remove(keep, n - keep);
    block->guids.resize(size_t(keep));
    // The index still points these guids at the old block. The Block objects are on the heap, so
    // the pointers stay valid when m_blocks moves its entries.
    for (const int guid : tail->guids) {
        if (guid >= guidMin && guid <= guidMax && !m_sharedGuids.contains(guid))
            m_guidBlock.insert(guid, tail.get());
    }
    m_blocks.insert(m_blocks.begin() + slot + 1, std::move(tail));
}

void FrameList::insert(int position, const QList<Frame> &frames)
{
    if (frames.isEmpty())
        return;
    changed();
    if (m_blocks.empty())
        m_blocks.push_back(std::make_unique<Block>());
    const auto [slot, offset] = locate(position);
    Block *block = m_blocks[slot].get();
    const int n = int(frames.size());
    block->frames.insert(offset, n, Frame());
    for (int k = 0; k < n; ++k)
        block->frames[offset + k] = frames.at(k);
    block->guids.insert(block->guids.begin() + offset, size_t(n), -1);
    for (int k = 0; k < n; ++k) {
        block->guids[size_t(offset + k)] = frames.at(k).guid;
        indexGuid(frames.at(k).guid, block);
    }
    m_size += n;
    shiftStarts(slot + 1, n);
    splitIfFull(slot);
}

// first + count must not pass size() unless first is 0.
void FrameList::remove(int first, int count)
{
    if (count <= 0)
        return;
    if (first == 0 && count >= m_size) {
        clear();
        return;
    }
    changed();
    while (count > 0) {
        // Removing 100 frames from position 150, with blocks of 200 at 0 and 200, takes 50 from
        // the first block; the second then starts at 150, where the next round finds it.
        const auto [slot, offset] = locate(first);
        Block *block = m_blocks[slot].get();
        const int n = qMin(count, int(block->frames.size()) - offset);
        for (int k = 0; k < n; ++k)
            unindexGuid(block->guids[size_t(offset + k)]);
        block->frames.remove(offset, n);
        block->guids.erase(block->guids.begin() + offset, block->guids.begin() + offset + n);
        m_size -= n;
        count -= n;
        shiftStarts(slot + 1, -n);
        if (block->frames.isEmpty())
            m_blocks.erase(m_blocks.begin() + slot);
    }
}

void FrameList::move(int from, int to)
{
    if (from == to)
        return;
    // A copy, since at() refers into the block that remove() changes. The target counts after the
    // removal: in A B C, move(0, 2) gives B C A.
    const Frame f = at(from);
    remove(from, 1);
    insert(to, {f});
}

void FrameList::clear()
{
    changed();
    m_blocks.clear();
    m_guidBlock.clear();
    m_sharedGuids.clear();
    m_size = 0;
}

int FrameList::indexOfGuid(int guid) const
{
    if (guid < guidMin || guid > guidMax)
        return -1;
    if (m_sharedGuids.contains(guid)) {
        // Blocks are scanned in order, so the first holder wins.
        for (const auto &block : m_blocks) {
            const auto it = std::find(block->guids.begin(), block->guids.end(), guid);
            if (it != block->guids.end())
                return block->start + int(it - block->guids.begin());
        }
        return -1;
    }
    const Block *block = m_guidBlock.value(guid, nullptr);
    if (!block)
        return -1;
    const auto it = std::find(block->guids.begin(), block->guids.end(), guid);
    return it == block->guids.end() ? -1 : block->start + int(it - block->guids.begin());
}

QList<Frame> FrameList::toList() const
{
    if (!m_flatValid) {
        m_flat.clear();
        m_flat.reserve(m_size);
        for (const auto &block : m_blocks)
            m_flat.append(block->frames);
        m_flatValid = true;
    }
    return m_flat;
}

QList<QList<Frame>> FrameList::shareBlocks() const
{
    QList<QList<Frame>> blocks;
    blocks.reserve(qsizetype(m_blocks.size()));
    for (const auto &block : m_blocks)
        blocks.append(block->frames);
    return blocks;
}
