#pragma once

#include "platform/edsdk.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QVector>

// One simulated camera body as a test sets it up.
struct EdsSimCamera {
    QString productName;
    QString firmware;
    bool openFails = false;
    // The coordinate system the body reports for live view, and the size of every shot.
    QSize sensorSize{6000, 4000};
    QSize liveViewSize{640, 424};
    QHash<EdsPropertyID, qint32> values;         // 4-byte properties
    QHash<EdsPropertyID, QVector<qint32>> descs; // allowed values, in the camera's order
};
