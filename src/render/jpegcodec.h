#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// JPEG straight through libjpeg-turbo, decoding into and encoding from 32-bit RGB without the
// per-line conversions of Qt's image handler. Thread-safe; callers fall back to QImage on a
// null or empty result (a format libjpeg cannot turn into RGB, such as CMYK), but not on a
// refused picture.
class JpegCodec
{
public:
    static bool isJpegName(const QString &path);
    // A Format_RGB32 picture, or a null image. With `scratch` the picture lives in that buffer
    // (valid until the buffer is used again), so that a thread decoding many large pictures
    // does not map and unmap fresh memory for each one. `refused` is set for a picture not worth a
    // second try with Qt's reader: one whose data ends early (cut short, or an end marker inside
    // the picture), or one beyond Qt's image allocation limit.
    // With a valid `atLeast` the picture is decoded at the smallest size libjpeg's scaling gives
    // (1/8 to 8/8) that still covers it, for a caller that scales it down to that size anyway.
    static QImage decode(const QString &path, std::vector<uchar> *scratch = nullptr, bool *refused = nullptr,
                         QSize atLeast = QSize());
    // The size decode() gives a picture of `source` for `atLeast`.
    static QSize decodedSize(QSize source, QSize atLeast);
    // The picture as a JFIF file at `quality` (Qt's default 75 for -1); empty on failure.
    static QByteArray encode(const QImage &picture, int quality = -1);
};
