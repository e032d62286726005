#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Facts about files for the QML: one file's facts as a map, and the video files of a folder.
// GUI thread; both return at once.
class FileFacts
{
public:
    // Always holds every key; a missing file has `exists` false, an empty path an empty text.
    static QVariantMap fileInfo(const QString &path, bool isImage = false);
    // The facts of the readable video files of `path`, except the "-uncompressed" renders, in
    // the order the file system gives.
    static QVariantList listDir(const QString &path);
};
