/*
 * Changes a frame's guid, ignoring repeats and values above guidMax.
 */
#include "frames/frame.h"

void Frame::setGuid(int value)
{
    if (value > ::guidMax || value == guid)
        return;
    guid = value;
}
