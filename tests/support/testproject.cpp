/*
 * Builds small projects on disk for tests, and draws simple pictures to fill them. The writer
 * makes the folders first, then asks the callback for each frame's pictures, saves them with their
 * thumbnails and adds a matching XML element as it goes. The XML is written last, so a picture
 * that fails to save leaves no new project file, though pictures already saved stay on disk.
 */
#include "testproject.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

namespace {

// Calls qVerify directly because the QVERIFY macro returns without a value on failure, which a
// function returning bool or QString cannot do. The failure is still recorded, and the caller must
// stop on false.
bool savePicture(const QImage &image, const QString &path, int quality = -1)
{
    return QTest::qVerify(image.save(path, nullptr, quality), "image.save(path)", qPrintable(path), __FILE__, __LINE__);
}

} // namespace

QString writeTestProject(const QString &dir, const QString &name, int frames, const TestFramePicture &picture,
                         const TestProjectFiles &files)
{
    const QString content = dir + "/" + name + "_files/";
    // mkpath also creates the parents, so cap/ and ref/ need no call of their own.
    for (const char *sub : {"cap/tmb", "ref/tmb"})
        QDir().mkpath(content + sub);
    const auto thumbnail = [&files](const QImage &image) {
        // With the default KeepAspectRatio, 88 x 66 is a bounding box: a 200 x 100 picture becomes
        // 88 x 44.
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
        // A frame without a reference keeps its element, with both reference names empty.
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
    // The centre moves from r to width - r as n goes from 0 to 12, resting on the ground line. At
    // 160 x 120, r is 15 and frame 6 puts it at (80, 65).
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
