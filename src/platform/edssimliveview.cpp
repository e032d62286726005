/*
 * A live-view download has two steps: ready() decides whether the body would give a frame now, and
 * nextFrame() produces it. Both use the timing and counters in the shared state under its mutex,
 * which nextFrame() opens while it draws and while it waits out the body's delay. Frames set up by
 * a test take the place of the drawn scene.
 */
#include "platform/edssimliveview.h"

#include "platform/edssimimageprocessor.h"
#include "platform/edssimscene.h"

#include <QRandomGenerator>

namespace {

constexpr int liveViewQuality = 80;

} // namespace

// The order of the checks matters, as an early refusal leaves the later counters untouched. The
// camera index must be valid.
EdsError EdsSimLiveView::ready(EdsSimState &s, int camera)
{
    using Clock = EdsSimState::Clock;
    EdsSimState::Body &body = s.bodies[camera];
    if (!(body.camera.values.value(kEdsPropID_Evf_OutputDevice) & kEdsEvfOutputDevice_PC))
        return EDS_ERR_OBJECT_NOTREADY;
    if (s.notReady > 0) {
        --s.notReady;
        return EDS_ERR_OBJECT_NOTREADY;
    }
    const EdsSimTiming &timing = s.timing;
    // Counts refused calls as well: with a setting of 3, the first three calls to get this far
    // fail and the fourth goes on.
    if (body.liveViewDownloads++ < timing.liveViewStartNotReady)
        return EDS_ERR_OBJECT_NOTREADY;
    const Clock::time_point now = Clock::now();
    if (timing.liveViewSpellEveryMs > 0 && timing.liveViewSpellMs > 0) {
        const qint64 on = std::chrono::duration_cast<std::chrono::milliseconds>(now - body.liveViewOn).count();
        // The spell is the end of each period: with 200 ms in every 1000 ms, calls from 800 to 999
        // ms are refused.
        if (on % timing.liveViewSpellEveryMs >= timing.liveViewSpellEveryMs - timing.liveViewSpellMs)
            return EDS_ERR_OBJECT_NOTREADY;
    }
    // No new frame yet.
    if (body.liveViewFrame != Clock::time_point() && now < body.liveViewFrame + std::chrono::milliseconds(timing.liveViewFrameMs))
        return EDS_ERR_OBJECT_NOTREADY;
    body.liveViewFrame = now;
    return EDS_ERR_OK;
}

EdsSimLiveView::Frame EdsSimLiveView::nextFrame(EdsSimState &s, EdsSimState::Lock &lock, int camera)
{
    using Clock = EdsSimState::Clock;
    const EdsSimTiming &timing = s.timing;
    // Fixed before the drawing starts, so drawing time counts towards the delay. bounded()
    // excludes its upper limit, hence the + 1.
    const Clock::time_point until =
        Clock::now()
        + std::chrono::milliseconds(timing.liveViewMaxMs > timing.liveViewMinMs
                                        ? QRandomGenerator::global()->bounded(timing.liveViewMinMs, timing.liveViewMaxMs + 1)
                                        : timing.liveViewMinMs);
    Frame frame;
    frame.histograms = s.histograms;
    if (!s.frames.isEmpty()) {
        // The last frame repeats once the list is used up: three frames give 0, 1, 2, 2 and so on.
        frame.jpeg = s.frames.at(std::min<int>(s.frameIndex, int(s.frames.size()) - 1));
        ++s.frameIndex;
    } else {
        const EdsSimState::Body &body = s.bodies[camera];
        // Everything the drawing needs is copied first, since a reset may replace the bodies while
        // the lock is open.
        const QImage still = s.still;
        const QSize size = body.camera.liveViewSize;
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.sceneStart).count();
        const double exposure = EdsSimScene::exposureOf(body.camera.values);
        const bool custom = s.customHistograms;
        lock.unlock();
        const QImage scene = EdsSimScene::exposed(EdsSimScene::sceneFor(still, size, ms), exposure);
        frame.jpeg = EdsSimImageProcessor::encode(scene, "jpeg", liveViewQuality);
        if (!custom)
            frame.histograms = histogramsOf(scene);
        lock.lock();
    }
    s.sleepUnlocked(lock, until);
    return frame;
}

EdsSimState::Histograms EdsSimLiveView::histogramsOf(const QImage &image)
{
    EdsSimState::Histograms h{};
    const QImage rgb = EdsSimScene::rgb32(image);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // The weights add up to 1000, so the index stays within 0 to 255. Red 200, green 60,
            // blue 50 gives 100720 / 1000 = 100.
            ++h[0][(r * 299 + g * 587 + b * 114) / 1000];
            ++h[1][r];
            ++h[2][g];
            ++h[3][b];
        }
    }
    return h;
}
