#pragma once

// One request queued for the camera worker thread; the codes are listed with
// QCameraLiveViewThread's enqueue operations.
struct CameraCommand {
    CameraCommand(int code, int value1, int value2, bool flag)
        : code(code)
        , value1(value1)
        , value2(value2)
        , flag(flag)
    {
    }

    int code;
    int value1;
    int value2;
    bool flag; // always false; nothing reads it
};
