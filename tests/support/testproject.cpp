/*
 * Writes a project with its pictures to disk and draws sample pictures for it. For each frame the
 * callback gives the main image, then the reference; each is saved in full and as a thumbnail, and
 * the file names collect in XML held in memory. That XML is written last, so a picture that fails
 * to save ends the work before the project file is opened. The drawing functions only return
 * images.
 */
#include "testproject.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

namespace {

bool savePicture(const QImage &image, const QString &path, int quality = -1)
{
    // QVERIFY would expand to a bare return, which a function returning bool can't have; qVerify
    // records the failure and hands the result back.
    return QTest::qVerify(image.save(path, nullptr, quality), "image.save(path)", qPrintable(path), __FILE__, __LINE__);
}

} // namespace

QString writeTestProject(const QString &dir, const QString &name, int frames, const TestFramePicture &picture,
                         const TestProjectFiles &files)
{
    const QString content = dir + "/" + name + "_files/";
    for (const char *sub : {"cap/tmb", "ref/tmb"})
        QDir().mkpath(content + sub);
    // With KeepAspectRatio, 88 x 66 is a bound and not the final size: a 400 x 200 picture becomes
    // 88 x 44.
    const auto thumbnail = [&files](const QImage &image) {
        return image.scaled(88, 66, files.thumbnailAspect, files.thumbnailScaling);
    };
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QString capFull = files.picture.arg(i);
        const QString capTumb = files.thumbnail.arg(i);
        const QImage cap = picture(i, false);
        if (!savePicture(cap, content + "cap/" + capFull, files.pictureQuality)
            || !savePicture(thumbnail(cap), content + "cap/tmb/" + capTumb))
            return QString();
        const QImage ref = picture(i, true);
        // A null reference leaves both names empty, so the frame is still listed but nothing is
        // saved for it under ref/.
        const QString refFull = ref.isNull() ? QString() : files.reference.arg(i);
        const QString refTumb = ref.isNull() ? QString() : files.referenceThumbnail.arg(i);
        if (!ref.isNull()
            && (!savePicture(ref, content + "ref/" + refFull) || !savePicture(thumbnail(ref), content + "ref/tmb/" + refTumb)))
            return QString();
        xml += "    <Frame capFull=\"" + capFull.toUtf8() + "\" capTumb=\"" + capTumb.toUtf8() + "\" refFull=\""
                + refFull.toUtf8() + "\" refTumb=\"" + refTumb.toUtf8() + "\" mirrored=\"0\" static=\"-1\"/>\n";
    }
    xml += "</KelvoraProject>\n";
    QFile f(dir + "/" + name + ".orvx");
    if (!QTest::qVerify(f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size(), "project file written",
                        qPrintable(f.fileName()), __FILE__, __LINE__))
        return QString();
    return f.fileName();
}

QImage plainPicture(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage filmFrame(int n, QSize size, bool reference, bool numbered)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), reference ? QColor(90, 90, 130) : QColor(120, 170, 220));
    p.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), QColor(70, 130, 60));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(reference ? QColor(230, 230, 230) : QColor(220, 60, 40));
    p.setPen(Qt::NoPen);
    const int r = size.height() / 8;
    // The ball rests on the ground and goes from the left edge at n = 0 to the right edge at n =
    // 12. At 400 x 300, r is 37, so frame 6 is centred at x = 37 + 6 * 326 / 12 = 200, y = 200 -
    // 37 = 163.
    p.drawEllipse(QPoint(r + n * (size.width() - 2 * r) / 12, size.height() * 2 / 3 - r), r, r);
    if (numbered) {
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(size.height() / 6);
        p.setFont(font);
        p.drawText(image.rect().adjusted(0, 8, -12, 0), Qt::AlignTop | Qt::AlignRight, QString::number(n));
    }
    return image;
}

QImage quarteredPicture()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 150, Qt::red);
    painter.fillRect(200, 0, 200, 150, Qt::green);
    painter.fillRect(0, 150, 200, 150, Qt::blue);
    painter.fillRect(200, 150, 200, 150, Qt::white);
    return image;
}

QByteArray orientedJpeg(const QImage &picture, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 95) || !jpeg.startsWith("\xFF\xD8"))
        return QByteArray();
    // APP1: "Exif", a big-endian TIFF header and IFD0 with the one orientation entry.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2) // one entry:
            + QByteArray("\x01\x12\0\x03\0\0\0\x01", 8) // the orientation, one SHORT
            + QByteArray(1, '\0') + QByteArray(1, char(orientation)) + QByteArray(2, '\0')
            + QByteArray(4, '\0'); // no further IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker: 32 body bytes give 34, stored high
    // byte first as 00 22.
    const int length = int(body.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
    // The segment goes straight after the two-byte start marker, ahead of everything else the
    // encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}
