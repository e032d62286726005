#include "platform/edssimscene.h"

#include "platform/edsdk.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Stops of an exposure code difference in the body's eighth steps: 3, 4 and 5 eighths are a
// third, a half and two thirds of a stop.
double stops(int eighths)
{
    const int whole = eighths >= 0 ? eighths / 8 : -((-eighths + 7) / 8);
    const int rest = eighths - whole * 8;
    const double part = rest == 3 ? 1.0 / 3 : rest == 4 ? 0.5 : rest == 5 ? 2.0 / 3 : rest / 8.0;
    return whole + part;
}

} // namespace

QImage EdsSimScene::testScene(const QSize &size, qint64 msSinceStart)
{
    // Drawn on a 640 x 424 plan: a sky, a ground, a red box and a sun that crosses in 4 s.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 640.0, size.height() / 424.0);
    painter.fillRect(QRectF(0, 300, 640, 124), QColor(90, 120, 60));
    const qint64 step = msSinceStart / 40;
    const double x = double(step * 6 % 640); // wraps at the edge: always at least half in view
    const double y = 200 + double(step % 40) - 20;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 200, 60));
    painter.drawEllipse(QPointF(x, y), 50, 50);
    painter.setBrush(QColor(200, 60, 50));
    painter.drawRect(QRectF(260, 220, 120, 80));
    return image;
}

QImage EdsSimScene::sceneFor(const QImage &still, const QSize &size, qint64 ms)
{
    if (still.isNull())
        return testScene(size, ms);
    return scaledTo(still, size);
}

double EdsSimScene::exposureFactor(qint32 iso, qint32 tv, qint32 av)
{
    double total = 0;
    if (iso >= 0x28 && iso <= 0x98)
        total += stops(iso - 0x48); // ISO 100
    if (tv >= 0x10 && tv <= 0xA0)
        total += stops(0x70 - tv); // 1/125 s; longer is brighter
    if (av >= 0x08 && av <= 0x70)
        total += stops(0x30 - av); // f/5.6; wider is brighter
    return std::pow(2.0, total);
}

double EdsSimScene::exposureOf(const QHash<quint32, qint32> &values)
{
    return exposureFactor(values.value(kEdsPropID_ISOSpeed), values.value(kEdsPropID_Tv), values.value(kEdsPropID_Av));
}

double EdsSimScene::tvSeconds(qint32 tv)
{
    if (tv < 0x10 || tv > 0xA0)
        return 0; // bulb or unknown: the host ends it
    return std::pow(2.0, stops(0x38 - tv));
}

QImage EdsSimScene::exposed(QImage image, double factor)
{
    if (std::abs(factor - 1.0) < 1e-9)
        return image;
    image = rgb32(image);
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(std::clamp(std::lround(i * factor), 0L, 255L));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])]);
    }
    return image;
}

QImage EdsSimScene::rgb32(const QImage &image)
{
    if (image.format() == QImage::Format_RGB32 || image.isNull())
        return image;
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = image.pixel(x, y) | 0xFF000000u;
    }
    return out;
}

QImage EdsSimScene::scaledTo(const QImage &source, const QSize &size)
{
    const QImage rgb = rgb32(source);
    if (rgb.size() == size)
        return rgb;
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(qint64(y) * rgb.height() / size.height())));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = from[qint64(x) * rgb.width() / size.width()];
    }
    return out;
}
