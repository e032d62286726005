#pragma once

#include "project/projectxml.h"

#include <QFuture>
#include <QHash>
#include <QList>

#include <memory>

// Reads the frames of a project file ahead of the GUI thread: the pictures of a batch of frames
// are checked by one pool task, and frame(i) hands out the read of frame i as a future. The
// attributes are copied from the DOM before start(), so the pool never touches it.
// Owned and called by the GUI thread.
class FrameLoader
{
public:
    static constexpr int batchSize = 256;

    FrameLoader() = default;
    FrameLoader(const FrameLoader &) = delete;
    FrameLoader &operator=(const FrameLoader &) = delete;
    ~FrameLoader();

    void start(const QList<AttributeMap> &frames, const FrameFolders &folders);
    // Waits for the batches still running and forgets everything.
    void clear();

    int count() const { return m_frames ? int(m_frames->size()) : 0; }
    AttributeMap attributesAt(int index) const;
    QList<AttributeMap> allAttributes() const { return m_frames ? *m_frames : QList<AttributeMap>(); }
    FrameFolders folders() const { return m_folders; }
    // Ready when the frame's batch is done; the frame's batch and the next one are started.
    QFuture<FrameRead> frame(int index);
    bool isReady(int index);
    // The read of frame `index`, waiting for its batch if it is still running.
    FrameRead read(int index);

private:
    QFuture<QList<FrameRead>> batch(int number);
    QFuture<QList<FrameRead>> batchOf(int index);

    std::shared_ptr<const QList<AttributeMap>> m_frames;
    FrameFolders m_folders;
    QHash<int, QFuture<QList<FrameRead>>> m_batches;
};
