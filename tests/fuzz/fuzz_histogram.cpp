// The live-view histograms: fuzzer counts as the camera's four 256-bin histograms through the
// worker's QCameraLiveViewThread::histogramList, and a fuzzer picture (format, size, pixels)
// through the webcam's QOpenCVWidget::histogramLists. Every list has 256 bins and their largest
// value last; the camera's counts are never negative, the webcam's shares add up to one.

#include "fuzzsupport.h"

#include "capture/canon/qcameraliveviewthread.h"
#include "capture/webcam/qopencvwidget.h"

#include <QGuiApplication>
#include <QImage>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

namespace {

// Expects 257 entries: bins 0 to 255, then the largest at index 256. The comparison of doubles is
// exact because the last entry should repeat one of the bins, not be a newly computed value. The
// search starts at 0, so a list of negative bins would fail too.
void checkLargest(const QVariantList &list, const char *what)
{
    fuzz::check(list.size() == 257, what, QString::number(list.size()));
    double largest = 0;
    for (int i = 0; i < 256; ++i)
        largest = std::max(largest, list.at(i).toDouble());
    fuzz::check(list.at(256).toDouble() == largest, what, QStringLiteral("largest"));
}

void camera(FuzzedDataProvider &in)
{
    std::array<quint32, 256> counts{};
    // The counts cover the full unsigned range, beyond what an int can hold. A plain conversion
    // would turn 4294967295 into -1, which the bin check below catches.
    for (quint32 &count : counts)
        count = in.ConsumeIntegral<quint32>();
    const QVariantList list = QCameraLiveViewThread::histogramList(counts);
    checkLargest(list, "camera histogram");
    for (int i = 0; i < 257; ++i) {
        bool ok = false;
        // ok also rejects an entry that does not convert to an int at all; index 256, the largest
        // value, is included.
        fuzz::check(list.at(i).toInt(&ok) >= 0 && ok, "camera histogram bin", list.at(i).toString());
    }
}

void webcam(FuzzedDataProvider &in)
{
    static const QImage::Format formats[] = {
        QImage::Format_Mono,       QImage::Format_Indexed8,  QImage::Format_RGB32,
        QImage::Format_ARGB32,     QImage::Format_RGB16,     QImage::Format_RGB888,
        QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_RGBA64,
        QImage::Format_RGBA8888_Premultiplied, QImage::Format_BGR30};
    const QImage::Format format = in.PickValueInArray(formats);
    // A width or height of 0 makes a null QImage, which is how the case of no picture is reached.
    const int width = in.ConsumeIntegralInRange<int>(0, 64);
    const int height = in.ConsumeIntegralInRange<int>(0, 64);
    QImage image(width, height, format);
    if (!image.isNull()) {
        if (format == QImage::Format_Indexed8) {
            QList<QRgb> table;
            // The table may have fewer entries than the pixel bytes can address, so pixels can
            // point past its end.
            const int colors = in.ConsumeIntegralInRange<int>(0, 256);
            for (int i = 0; i < colors; ++i)
                table.append(in.ConsumeIntegral<QRgb>());
            image.setColorTable(table);
        }
        // sizeInBytes counts the padding at the end of each scan line as well. ConsumeBytes
        // returns at most that many bytes, so the copy stays within the image.
        const std::vector<uint8_t> pixels = in.ConsumeBytes<uint8_t>(size_t(image.sizeInBytes()));
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!pixels.empty())
            std::memcpy(image.bits(), pixels.data(), pixels.size());
    }
    const QOpenCVWidget::HistogramLists lists = QOpenCVWidget::histogramLists(image);
    // No picture must give empty lists; the length and sum checks below would fail on them, hence
    // the early return.
    if (image.isNull()) {
        fuzz::check(lists.y.isEmpty() && lists.r.isEmpty(), "histogram of no picture");
        return;
    }
    for (const QVariantList *list : {&lists.y, &lists.r, &lists.g, &lists.b}) {
        checkLargest(*list, "webcam histogram");
        double sum = 0;
        for (int i = 0; i < 256; ++i) {
            const double share = list->at(i).toDouble();
            fuzz::check(share >= 0 && share <= 1, "webcam share", QString::number(share));
            sum += share;
        }
        // Adding 256 rounded shares rarely gives exactly 1, so a small tolerance is allowed.
        fuzz::check(std::fabs(sum - 1) < 1e-6, "webcam shares", QString::number(sum));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fuzz::quietMessages();
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // One drawn bit selects the path, so each input exercises a single histogram and spends all
    // its remaining data on it.
    if (in.ConsumeBool())
        camera(in);
    else
        webcam(in);
    return 0;
}
