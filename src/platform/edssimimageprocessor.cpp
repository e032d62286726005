/*
 * Shots queued as jobs are turned into files by one background thread, which works on copies while
 * the state mutex is released and takes it again to store the files and announce them. A host that
 * asks earlier gets its file through makeFile(), so both paths may render the same item and the
 * first stored result stays. The RAW format is written and read here as a pair, and the two sides
 * must agree on its layout.
 */
#include "platform/edssimimageprocessor.h"

#include "platform/edssimscene.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstring>

namespace {

const QByteArray rawMagic("SIMRAW02");
constexpr int jpegFileQuality = 92;

QByteArray fileOf(const QImage &picture, bool raw)
{
    return raw ? EdsSimImageProcessor::rawFile(picture) : EdsSimImageProcessor::encode(picture, "jpeg", jpegFileQuality);
}

} // namespace

void EdsSimImageProcessor::start(EdsSimState &s)
{
    if (!s.processor.joinable())
        s.processor = std::thread(run);
}

QImage EdsSimImageProcessor::pictureOf(const EdsSimState::Shot &shot)
{
    return EdsSimScene::exposed(EdsSimScene::sceneFor(shot.still, shot.size, shot.sceneMs), shot.exposure);
}

// Does nothing for an unknown item, one without a shot or one whose file exists. The lock must be
// held on entry and is held again on return, but pointers the caller took from the state earlier
// may be stale.
void EdsSimImageProcessor::makeFile(EdsSimState &s, EdsSimState::Lock &lock, EdsBaseRef ref)
{
    EdsSimState::Object *item = s.objects.value(EdsSimState::toHandle(ref));
    if (!item || !item->hasShot || !item->data.isEmpty())
        return;
    // Copied because the item can be deleted while the lock is open.
    const EdsSimState::Shot shot = item->shot;
    lock.unlock();
    QByteArray file = fileOf(pictureOf(shot), shot.raw);
    lock.lock();
    item = s.objects.value(EdsSimState::toHandle(ref));
    if (item && item->data.isEmpty())
        item->data = std::move(file);
}

// Runs until the state's destructor sets stopping; jobs still queued then are dropped.
void EdsSimImageProcessor::run()
{
    EdsSimState &s = EdsSimState::instance();
    EdsSimState::Lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
        if (s.stopping)
            return;
        const EdsSimState::Job job = s.jobs.front();
        s.jobs.pop_front();
        QVector<bool> raws;
        for (quint64 handle : job.items) {
            const EdsSimState::Object *item = s.objects.value(handle);
            // A missing item still adds an entry, which keeps raws and files in step with
            // job.items by index.
            raws.append(item && item->shot.raw);
        }
        lock.unlock();
        // Rendered once per job, so the RAW and JPEG files of one shot show the same picture.
        const QImage picture = pictureOf(job.shot);
        QVector<QByteArray> files;
        for (bool raw : raws)
            files.append(fileOf(picture, raw));
        lock.lock();
        for (int i = 0; i < job.items.size(); ++i) {
            EdsSimState::Object *item = s.objects.value(job.items[i]);
            if (!item)
                continue; // the SDK ended meanwhile
            EdsError error = EDS_ERR_OK;
            if (!s.bodyOf(item, &error)) {
                s.releaseHandle(job.items[i]); // the body went away with its pictures
                continue;
            }
            // makeFile() may have filled the item in the meantime; the host may already be reading
            // that file, so it is kept.
            if (item->data.isEmpty())
                item->data = files[i];
            const EdsSimState::Pending event{EdsSimState::Pending::Object, kEdsObjectEvent_DirItemRequestTransfer, 0, 0,
                                             job.items[i], item->camera, std::max(job.due, EdsSimState::Clock::now())};
            // Held back only if no release has happened since the shot; if the counter has moved
            // on, the event goes straight to the queue.
            if (job.held && job.heldRelease == s.heldReleases)
                s.held.push_back(event);
            else
                s.queueEvent(event);
        }
    }
}

QByteArray EdsSimImageProcessor::encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray EdsSimImageProcessor::rawFile(const QImage &picture)
{
    const QImage rgb = EdsSimScene::rgb32(picture);
    QByteArray bytes = rawMagic;
    const qint32 size[2] = {rgb.width(), rgb.height()};
    bytes.append(reinterpret_cast<const char *>(size), sizeof(size));
    const qsizetype header = bytes.size();
    // The cast makes the product 64-bit on 64-bit platforms. A 6000 x 4000 picture takes 16 header
    // bytes plus 72,000,000 pixel bytes.
    bytes.resize(header + qsizetype(rgb.width()) * rgb.height() * 3);
    char *out = bytes.data() + header;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            *out++ = char(qRed(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qBlue(line[x]));
        }
    }
    return bytes;
}

bool EdsSimImageProcessor::isRaw(const QByteArray &bytes)
{
    return bytes.startsWith(rawMagic);
}

QImage EdsSimImageProcessor::developRaw(const QByteArray &bytes)
{
    const qsizetype header = rawMagic.size() + 8;
    if (!bytes.startsWith(rawMagic) || bytes.size() < header)
        return {};
    qint32 size[2];
    std::memcpy(size, bytes.constData() + rawMagic.size(), sizeof(size));
    // Dimensions are checked before the image is allocated or any pixel is read. Extra bytes at
    // the end are accepted.
    if (size[0] <= 0 || size[1] <= 0 || bytes.size() < header + qsizetype(size[0]) * size[1] * 3)
        return {};
    QImage image(size[0], size[1], QImage::Format_RGB888);
    // Copied row by row because QImage pads its lines to 4 bytes and the file does not: a row 5
    // pixels wide is 15 bytes in the file and 16 in the image.
    for (int y = 0; y < size[1]; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + header + qsizetype(y) * size[0] * 3, size_t(size[0]) * 3);
    return image;
}
