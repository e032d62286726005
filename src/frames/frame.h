#pragma once

#include "shell/globalconstants.h"

#include <QMetaType>
#include <QTypeInfo>
#include <QString>

// One frame of the animation. File names are bare names; readers prefix the project folder.
struct Frame
{
    bool ingroup = false;
    int phase = 0;
    int guid = -1;
    int staticState = -1; // -1 none, 0 first, 1 inside, 2 last of a run of identical frames
    QString capFull;
    QString capTumb;
    QString refFull;
    QString refTumb;
    bool gotCapImage = false;
    bool gotRefImage = false;
    bool mirrored = false;
    bool capFullMissing = false;
    bool refFullMissing = false;

    // Takes effect only up to guidMax and when different; callers pass values >= guidMin.
    void setGuid(int value);

    // Frames are the same frame when their guids match; nothing else is compared.
    bool operator==(const Frame &other) const { return guid == other.guid; }
    bool operator!=(const Frame &other) const { return guid != other.guid; }
};

// Every member moves by memcpy, so lists of frames shift their records in bulk.
Q_DECLARE_TYPEINFO(Frame, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Frame)
