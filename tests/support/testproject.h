#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Project files written for the tests that open them in the program.

// How a test project stores its pictures: the file names of frame %1 in its pictures folder
// (cap/) and references folder (ref/), thumbnails in their tmb/ folders, and how the 88 x 66
// thumbnails are scaled.
struct TestProjectFiles
{
    QString picture = QStringLiteral("f%1.png");
    QString thumbnail = QStringLiteral("t%1.jpg");
    QString reference = QStringLiteral("r%1.png");
    QString referenceThumbnail = QStringLiteral("s%1.jpg");
    Qt::AspectRatioMode thumbnailAspect = Qt::KeepAspectRatio;
    Qt::TransformationMode thumbnailScaling = Qt::FastTransformation;
    int pictureQuality = -1; // of the full pictures, as QImage::save takes it
};

// The picture of frame `n`, or with `reference` its reference picture; a null image for none.
using TestFramePicture = std::function<QImage(int n, bool reference)>;

// `name`.orvx in `dir` with `frames` frames drawn by `picture`; returns the file's path. A file
// that cannot be written fails the running test, and the path is then empty.
QString writeTestProject(const QString &dir, const QString &name, int frames, const TestFramePicture &picture,
                         const TestProjectFiles &files = {});

// A picture of one colour.
QImage plainPicture(QSize size, const QColor &colour);

// A frame of a little film: a sky, a ground and a ball that rolls along in twelve frames; the
// reference picture in duller colours. `numbered` writes the frame's number in its top right corner.
QImage filmFrame(int n, QSize size, bool reference, bool numbered = false);

// A 400 x 300 picture of four quarters: red, green over blue, white.
QImage quarteredPicture();

// `picture` as a JPEG file whose Exif orientation tag is `orientation` (1 to 8), as cameras and
// phones store a turned shot: the pixels as stored, the tag saying how to show them.
QByteArray orientedJpeg(const QImage &picture, int orientation);
