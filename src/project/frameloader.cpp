/*
 * Checks the pictures of the frames in batches on the global thread pool and keeps each batch's
 * future under its number. Asking for a frame starts its batch and the next, and drops the one
 * before if it is finished. The tasks share one constant frame list, so start() can set a new list
 * without changing theirs. Before start() the count is 0 and requests give empty values.
 */
#include "project/frameloader.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace {

QList<FrameRead> readBatch(std::shared_ptr<const QList<AttributeMap>> frames, FrameFolders folders, int first,
                           int last)
{
    QList<FrameRead> reads;
    reads.reserve(last - first);
    for (int i = first; i < last; ++i)
        reads.append(ProjectXml::readFrame(frames->at(i), folders));
    return reads;
}

} // namespace

FrameLoader::~FrameLoader()
{
    clear();
}

void FrameLoader::start(const QList<AttributeMap> &frames, const FrameFolders &folders)
{
    clear();
    m_frames = std::make_shared<const QList<AttributeMap>>(frames);
    m_folders = folders;
}

void FrameLoader::clear()
{
    for (QFuture<QList<FrameRead>> &f : m_batches)
        f.waitForFinished();
    m_batches.clear();
    m_frames.reset();
}

AttributeMap FrameLoader::attributesAt(int index) const
{
    if (!m_frames || index < 0 || index >= m_frames->size())
        return {};
    return m_frames->at(index);
}

QFuture<QList<FrameRead>> FrameLoader::batch(int number)
{
    auto it = m_batches.find(number);
    if (it != m_batches.end())
        return it.value();
    const int first = number * batchSize;
    // With 600 frames, batch 2 covers frames 512 to 599: 512 + 256 = 768 is cut to 600.
    const int last = qMin(first + batchSize, count());
    QFuture<QList<FrameRead>> f =
            QtConcurrent::run(QThreadPool::globalInstance(), readBatch, m_frames, m_folders, first, last);
    m_batches.insert(number, f);
    return f;
}

QFuture<QList<FrameRead>> FrameLoader::batchOf(int index)
{
    const int number = index / batchSize;
    // Batches behind the cursor are done with.
    auto done = m_batches.find(number - 1);
    // A batch still running stays in the hash so that clear() can wait for it. Going back to a
    // dropped batch reads it again.
    if (done != m_batches.end() && done->isFinished())
        m_batches.erase(done);
    QFuture<QList<FrameRead>> current = batch(number);
    if ((number + 1) * batchSize < count())
        batch(number + 1);
    return current;
}

bool FrameLoader::isReady(int index)
{
    return index >= 0 && index < count() && batchOf(index).isFinished();
}

FrameRead FrameLoader::read(int index)
{
    if (index < 0 || index >= count())
        return {};
    // Frame 300 is entry 44 of batch 1.
    return batchOf(index).result().at(index % batchSize);
}

QFuture<FrameRead> FrameLoader::frame(int index)
{
    if (index < 0 || index >= count())
        return QtFuture::makeReadyFuture(FrameRead{});
    const int offset = index % batchSize;
    QFuture<QList<FrameRead>> current = batchOf(index);
    if (current.isFinished())
        return QtFuture::makeReadyFuture(current.result().at(offset));
    return current.then([offset](const QList<FrameRead> &reads) { return reads.at(offset); });
}
