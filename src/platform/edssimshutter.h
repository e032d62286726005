#pragma once

#include "platform/edssimstate.h"

// The simulated body's shutter: a shot is what the scene shows at the press, exposed by the
// body's values, and keeps the body busy for its Tv and the mechanism's own time. Its files are
// then the image processor's. Internal to src/platform.
class EdsSimShutter
{
public:
    // The shutter of body `camera` is pressed, by the host or on the body itself. Lock held.
    static void takeShot(EdsSimState &s, int camera, bool byHost = true);
};
