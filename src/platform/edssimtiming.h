#pragma once

#include <QtGlobal>

// How long the simulated body takes. The defaults are a real body's; tests whose point is not
// the timing may shorten them.
struct EdsSimTiming {
    int liveViewMinMs = 5;   // one live-view frame, uniformly between min and max
    int liveViewMaxMs = 15;
    bool shutterTakesTv = true; // the shutter stays open for the Tv set on the body
    int shutterExtraMs = 100;   // mirror, shutter and processing on top of Tv
    qint64 transferBytesPerSecond = 30 * 1000 * 1000; // 0: transfers take no time

    static EdsSimTiming instant() { return {0, 0, false, 0, 0}; }
};
