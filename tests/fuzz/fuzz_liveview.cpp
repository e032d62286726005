// The live-view frame path: fuzzer bytes as the live-view JPEG in the shared buffer, handed to the
// display item by the frame-ready event (copy, decode, size, grey copy) and painted; then fuzzer
// values as histogram bins through the histogram item's paint.

#include "fuzzsupport.h"

#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcanoncamcapturewnd.h"
#include "capture/canon/qcanoncamevent.h"
#include "capture/histogram.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>

namespace {

// The parent of both items below; they are created once and reused by every input.
QQuickItem *parent = nullptr;
QCanonCamCaptureWnd *display = nullptr;
Histogram *histogram = nullptr;

// An empty vector is passed on with a size of 0, and storing it has to succeed like any other
// frame.
void putFrame(const std::vector<uint8_t> &bytes)
{
    if (!storeLiveViewFrame(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())))
        fuzz::fail("no memory for the frame");
}

// No event loop runs here, so the posted event is flushed at once. When deliver returns, the
// display has handled it and its result can be checked.
void deliver(int code)
{
    QCanonCamEvent::post(display, code);
    QCoreApplication::sendPostedEvents(display);
}

void frame(FuzzedDataProvider &in)
{
    // Bit 0 selects grey, bit 1 rotation, bit 2 smoothing and bit 3 a stop after painting. A value
    // of 5 turns grey and smoothing on and rotation off. An on or off event is sent for each of
    // the first three, so no setting carries over from the previous input.
    const uint8_t switches = in.ConsumeIntegral<uint8_t>();
    deliver(switches & 1 ? CAMEVENT_GRAYSCALE_ON : CAMEVENT_GRAYSCALE_OFF);
    deliver(switches & 2 ? CAMEVENT_ROTATE_ON : CAMEVENT_ROTATE_OFF);
    deliver(switches & 4 ? CAMEVENT_SMOOTH_ON : CAMEVENT_SMOOTH_OFF);
    // The upper limit is taken before the length uses up bytes of its own, so it can slightly
    // exceed what remains; ConsumeBytes then returns only what is there. Bytes beyond the frame go
    // to bins().
    const size_t frameBytes = in.ConsumeIntegralInRange<size_t>(0, in.remaining_bytes());
    putFrame(in.ConsumeBytes<uint8_t>(frameBytes));
    deliver(CAMEVENT_LV_FRAME_READY);
    // The frame event has been handled by now, whether or not the bytes decoded, so the flag must
    // be back at 0.
    fuzz::check(displayBusy.loadAcquire() == 0, "display stays busy");

    if (display->hasImage()) {
        // Broken frames are normal input, so a null picture is accepted; one that is not null must
        // have a real size.
        const QImage &image = display->image();
        fuzz::check(image.isNull() || (image.width() > 0 && image.height() > 0), "decoded picture without size");
    }
    // The item may have sized itself after the picture; paint into a bounded canvas.
    QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    display->paint(&painter);
    painter.end();
    if (switches & 8)
        deliver(CAMEVENT_LV_STOPPED);
}

void bins(FuzzedDataProvider &in)
{
    QVariantList data;
    // Goes up to 300 so that lists both shorter and longer than a full histogram of 256 bins
    // occur.
    const int count = in.ConsumeIntegralInRange<int>(0, 300);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        // Mixes value types: any int, a small non-negative int up to 65535, any double, and a
        // string that may not be a number.
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: data.append(in.ConsumeIntegral<int>()); break;
        case 1: data.append(int(in.ConsumeIntegral<uint16_t>())); break;
        case 2: data.append(in.ConsumeFloatingPoint<double>()); break;
        default: data.append(QString::fromStdString(in.ConsumeRandomLengthString(8))); break;
        }
    }
    // Either side can be 0, and the maximum matches the 300x100 canvas below.
    histogram->setWidth(in.ConsumeIntegralInRange<int>(0, 300));
    histogram->setHeight(in.ConsumeIntegralInRange<int>(0, 100));
    histogram->setRunning(true);
    histogram->setHistogramData(data);
    QImage canvas(300, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    histogram->paint(&painter);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    fuzz::quietMessages();
    new QGuiApplication(*argc, *argv);
    parent = new QQuickItem();
    display = new QCanonCamCaptureWnd(parent);
    histogram = new Histogram(parent);
    deliver(CAMEVENT_LV_STARTED);
    // Deleting the parent takes the display and the histogram with it as its children. The shared
    // frame buffer is freed last, when the display that reads it is gone.
    std::atexit([] {
        delete parent;
        freeLiveViewBuffer();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The frame goes first and its drawn length decides how much data is left for the histogram,
    // so one input can exercise both items.
    frame(in);
    bins(in);
    return 0;
}
