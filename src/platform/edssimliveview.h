#pragma once

#include "platform/edssimstate.h"

#include <QByteArray>
#include <QImage>

// The simulated body's live view: a JPEG of the scene at the live-view size, exposed by the
// body's values, with its histograms, made in the time a body takes. Internal to src/platform.
class EdsSimLiveView
{
public:
    struct Frame {
        QByteArray jpeg;
        EdsSimState::Histograms histograms{};
    };

    // Whether body `camera` has a frame for the host: EDS_ERR_OK, which takes the frame, or
    // EDS_ERR_OBJECT_NOTREADY: the output is not on the host, the live view is starting or in a
    // not-ready spell, or the next frame is not made yet (EdsSimTiming). Lock held.
    static EdsError ready(EdsSimState &s, int camera);
    // The next frame of body `camera`, made outside the lock, once the body's time for it has
    // passed. The caller looks its references up again after.
    static Frame nextFrame(EdsSimState &s, EdsSimState::Lock &lock, int camera);
    static EdsSimState::Histograms histogramsOf(const QImage &image);
};
