/*
 * Counts the SDK's users under one mutex, held through initialisation and termination too, so
 * these never overlap.
 */
#include "capture/canon/canonsdk.h"

#include <mutex>

namespace {

std::mutex sdkMutex;
int sdkUsers = 0;

} // namespace

EdsError CanonSdk::start()
{
    std::lock_guard<std::mutex> lock(sdkMutex);
    if (sdkUsers == 0) {
        const EdsError error = EdsInitializeSDK();
        if (error != EDS_ERR_OK)
            return error;
    }
    // Reached only without an error: a failed start leaves the count at 0 and the next one tries
    // again.
    ++sdkUsers;
    return EDS_ERR_OK;
}

void CanonSdk::end()
{
    std::lock_guard<std::mutex> lock(sdkMutex);
    if (sdkUsers == 0)
        return;
    if (--sdkUsers == 0)
        EdsTerminateSDK();
}

int CanonSdk::users()
{
    std::lock_guard<std::mutex> lock(sdkMutex);
    return sdkUsers;
}
