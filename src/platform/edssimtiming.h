#pragma once

#include <QtGlobal>

// How long the simulated body takes and when its live view has a frame for the host. The
// defaults are a real body's; tests whose point is not the timing may shorten them.
struct EdsSimTiming {
    int liveViewMinMs = 5;   // one live-view download, uniformly between min and max
    int liveViewMaxMs = 15;
    bool shutterTakesTv = true; // the shutter stays open for the Tv set on the body
    int shutterExtraMs = 100;   // mirror, shutter and processing on top of Tv
    qint64 transferBytesPerSecond = 30 * 1000 * 1000; // 0: transfers take no time
    // The body makes a live-view frame this often; a download before the next one is not ready.
    int liveViewFrameMs = 33;
    // Downloads answered not ready after the live-view output turned to the host.
    int liveViewStartNotReady = 1;
    // Of every liveViewSpellEveryMs of live view, the last liveViewSpellMs answer not ready
    // (the body busy metering or focusing); 0: no spells.
    int liveViewSpellEveryMs = 0;
    int liveViewSpellMs = 0;

    static EdsSimTiming instant() { return {0, 0, false, 0, 0, 0, 0, 0, 0}; }
    // A slow body: 10 live-view frames a second from downloads of 20 to 40 ms, three not-ready
    // answers at the start and a not-ready spell of 400 ms every 1.5 s.
    static EdsSimTiming slow()
    {
        EdsSimTiming timing;
        timing.liveViewMinMs = 20;
        timing.liveViewMaxMs = 40;
        timing.liveViewFrameMs = 100;
        timing.liveViewStartNotReady = 3;
        timing.liveViewSpellEveryMs = 1500;
        timing.liveViewSpellMs = 400;
        return timing;
    }
};
