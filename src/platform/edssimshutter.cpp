#include "platform/edssimshutter.h"

#include "platform/edssimimageprocessor.h"
#include "platform/edssimscene.h"

#include <algorithm>

namespace {

constexpr qint32 rawQuality = 0x0064FF0F;
// Image-quality settings that give a JPEG file only; RAW alone is rawQuality; any other
// setting gives a RAW and a JPEG file of each shot.
constexpr qint32 jpegQualities[] = {0x0010FF0F, 0x0012FF0F, 0x0210FF0F, 0x0212FF0F, 0x0510FF0F,
                                    0x0610FF0F, 0x0013FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F,
                                    0x0E12FF0F, 0x0E13FF0F, 0x0F13FF0F, 0x1013FF0F};

// Whether each file of a shot at `quality` is RAW, in the order the body offers them.
QVector<bool> filesOf(qint32 quality)
{
    if (quality == rawQuality)
        return {true};
    if (std::find(std::begin(jpegQualities), std::end(jpegQualities), quality) != std::end(jpegQualities))
        return {false};
    return {true, false};
}

} // namespace

void EdsSimShutter::takeShot(EdsSimState &s, int camera, bool byHost)
{
    using Clock = EdsSimState::Clock;
    EdsSimState::Body &body = s.bodies[camera];
    const double open = s.timing.shutterTakesTv ? EdsSimScene::tvSeconds(body.camera.values.value(kEdsPropID_Tv)) : 0;
    body.busyUntil = Clock::now() + std::chrono::milliseconds(qint64(open * 1000) + s.timing.shutterExtraMs);
    s.shots += byHost;
    ++body.fileNumber;
    if (s.transfer == EdsSim::Transfer::Never)
        return;
    EdsSimState::Shot shot;
    shot.still = s.still;
    shot.sceneMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.sceneStart).count();
    shot.size = body.camera.sensorSize;
    shot.exposure = EdsSimScene::exposureOf(body.camera.values);
    const QString base = QStringLiteral("IMG_%1").arg(body.fileNumber, 4, 10, QLatin1Char('0'));
    EdsSimState::Job job{{}, shot, body.busyUntil, s.transfer == EdsSim::Transfer::Held, s.heldReleases};
    for (bool raw : filesOf(body.camera.values.value(kEdsPropID_ImageQuality))) {
        quint64 handle = 0;
        EdsSimState::Object *item = s.newObject(EdsSimState::Kind::DirectoryItem, &handle);
        item->owner = nullptr; // handed to the thread the event reaches
        item->camera = camera;
        item->connection = body.connection;
        item->format = raw ? kEdsObjectFormat_Raw : kEdsObjectFormat_Jpeg;
        item->fileName = base + (raw ? QStringLiteral(".CR2") : QStringLiteral(".JPG"));
        item->truncated = s.truncated;
        item->hasShot = true;
        item->shot = shot;
        item->shot.raw = raw;
        job.items.append(handle);
    }
    s.jobs.push_back(job);
    EdsSimImageProcessor::start(s);
    s.changed.notify_all();
}
