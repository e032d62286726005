#pragma once

#include "platform/edsdk.h"

// The camera SDK is one per process: started by the first session that needs it and ended by
// the last, so that a session that ends late never ends the SDK under a newer one. Any thread.
class CanonSdk
{
public:
    // EdsInitializeSDK for the first user; the result of that start for every later one.
    static EdsError start();
    // EdsTerminateSDK once the last user has gone; call once for each successful start().
    static void end();
    static int users();
};
