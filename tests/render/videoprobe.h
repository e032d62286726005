#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

// What FFmpeg reads back from a written video file; every video frame is decoded and counted.
struct VideoProbe
{
    bool opened = false;
    QString container; // demuxer name, e.g. "avi" or "matroska,webm"
    QString videoCodec; // codec name, e.g. "mpeg4"
    int width = 0;
    int height = 0;
    int decodedFrames = 0;
    QList<QColor> centreColours; // of each decoded frame, in order
    double frameRate = 0; // frames per second as the demuxer reads it
    double duration = 0; // seconds, as the container tells it
    double videoEnd = 0; // seconds: the end of the last video packet (its time stamp plus duration)
    QString audioCodec; // "" without an audio stream
    int audioChannels = 0;
    int audioSampleRate = 0;
    QMap<QString, QString> metadata; // format and stream tags, keys in lower case
};

VideoProbe probeVideo(const QString &path);
