#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Whole-file writes that either complete or leave the target as it was. Every write, the flush
// and the commit are checked: bytes that only reached a buffer do not count as written, so a
// full disk fails a small file as it fails a large one. No state; usable from any thread.
class FileWriter
{
public:
    // Writes `data` to `path` through a temporary file beside it, which replaces `path` only once
    // it is complete. On failure nothing is left behind, `path` is as it was and `error` (when
    // given) gets the system's reason; `opened` (when given) tells whether the file could be
    // opened for writing at all.
    static bool write(const QString &path, const QByteArray &data, QString *error = nullptr,
                      bool *opened = nullptr);

    // `image` in `format` with `quality` (as QImageWriter takes them), in memory; empty when the
    // image cannot be encoded, with the writer's reason in `error` (when given).
    static QByteArray encodeImage(const QImage &image, const QByteArray &format, int quality = -1,
                                  QString *error = nullptr);
};
