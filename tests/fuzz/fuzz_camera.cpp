// The camera value tables and the command processor: property codes from the fuzzer through the
// lookups, the camera's value lists and property events of a simulated camera, and row indices
// through the commands. Every index the worker publishes must be a row of its table.

#include "fuzzsupport.h"

#include "camerasupport.h"
#include "capture/canon/canonvaluetables.h"

#include <QCoreApplication>

#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>

using namespace CanonValueTables;

namespace {

// The event case in camera() picks an entry with % 5, so that divisor has to follow the number of
// entries here.
const EdsPropertyID listProperties[] = {kEdsPropID_Av, kEdsPropID_Tv, kEdsPropID_ISOSpeed, kEdsPropID_Evf_WhiteBalance,
                                        kEdsPropID_ExposureCompensation};
const EdsPropertyID valueProperties[] = {kEdsPropID_Av, kEdsPropID_Tv, kEdsPropID_ISOSpeed, kEdsPropID_Evf_WhiteBalance,
                                         kEdsPropID_WhiteBalance, kEdsPropID_ExposureCompensation, kEdsPropID_AEMode,
                                         kEdsPropID_AFMode, kEdsPropID_BatteryLevel, kEdsPropID_ImageQuality,
                                         kEdsPropID_Evf_OutputDevice};

// One session serves every input: it is created in LLVMFuzzerInitialize, and camera() clears its
// recorded events after each run.
Session *session = nullptr;

// The index goes into the failure report as the detail, so a crash shows which value left the
// table.
void checkIndex(int index, int rows, const char *what)
{
    fuzz::check(validIndex(index, rows), what, QString::number(index));
}

// Tests both directions of the tables with unrelated numbers. A code, known or not, must always
// map to a real row, while an index outside a table must map to an empty text rather than to a
// neighbouring row or a read past the end.
void tables(FuzzedDataProvider &in)
{
    const quint32 code = in.ConsumeIntegral<quint32>();
    checkIndex(avIndexOf(code), avRows, "avIndexOf");
    checkIndex(tvIndexOf(code), tvRows, "tvIndexOf");
    checkIndex(wbIndexOf(code), wbRows, "wbIndexOf");
    checkIndex(expoCompIndexOf(code), expoCompRows, "expoCompIndexOf");
    checkIndex(isoIndexOf(code), isoRows, "isoIndexOf");
    checkIndex(aeModeIndexOf(code), aeModeRows, "aeModeIndexOf");
    // Both indices have just passed checkIndex, so an empty text here means a row without a label,
    // not a bad index.
    fuzz::check(!avText(avIndexOf(code)).isEmpty() && !isoText(isoIndexOf(code)).isEmpty(), "row text");

    const int index = in.ConsumeIntegral<int>();
    const QString texts[] = {avText(index), tvText(index), wbText(index), expoCompText(index), isoText(index),
                             aeModeShortText(index)};
    // Runs parallel to texts: entry t is the row count of the table that texts[t] was read from. A
    // table added to one array needs its partner in the other and a higher loop limit.
    const int rows[] = {avRows, tvRows, wbRows, expoCompRows, isoRows, aeModeRows};
    for (int t = 0; t < 6; ++t) {
        if (!validIndex(index, rows[t]))
            fuzz::check(texts[t].isEmpty(), "text beyond the table", texts[t]);
    }
}

// Sets up the simulated camera first, then drives the worker with commands and events, waits for
// it, and finally checks what it published. The checks cover two routes out of the worker: the
// state it can be asked for and the events it sent to the window.
void camera(FuzzedDataProvider &in)
{
    for (EdsPropertyID property : listProperties) {
        // About half of the values come from -2 to 256 and the rest from the whole 32-bit range. A
        // purely random 32-bit number would hardly ever fall among the small codes, so the lists
        // would seldom get past the lookup of unknown ones.
        QVector<qint32> values(in.ConsumeIntegralInRange<int>(0, 140));
        for (qint32 &v : values)
            v = in.ConsumeBool() ? in.ConsumeIntegralInRange<qint32>(-2, 0x100) : in.ConsumeIntegral<qint32>();
        EdsSim::setPropertyDesc(0, property, values);
    }
    // The reported count is drawn separately from the lists above, so it can disagree with their
    // real lengths and can be negative.
    EdsSim::setReportedDescCount(in.ConsumeBool() ? -1 : in.ConsumeIntegral<int>());
    for (EdsPropertyID property : valueProperties) {
        if (in.ConsumeBool())
            EdsSim::setProperty(0, property, in.ConsumeIntegral<qint32>());
    }

    QCameraLiveViewThread *t = session->thread.get();
    const int commands = in.ConsumeIntegralInRange<int>(0, 32);
    // Once its data runs out, the provider returns the lowest value of a range. Without the
    // remaining_bytes test the loop would then repeat case 0 with a = -3 up to the command limit.
    for (int i = 0; i < commands && in.remaining_bytes() > 0; ++i) {
        // a stays close to the range of row indices, with a few negative values, while b takes any
        // int.
        const int a = in.ConsumeIntegralInRange<int>(-3, 80);
        const int b = in.ConsumeIntegral<int>();
        switch (in.ConsumeIntegralInRange<int>(0, 24)) {
        case 0: t->requestSetWhiteBalance(a, b); break;
        case 1: t->requestSetAv(a, b); break;
        case 2: t->requestAv(); break;
        case 3: t->requestAvList(); break;
        case 4: t->requestSetTv(a); break;
        case 5: t->requestTv(); break;
        case 6: t->requestTvList(); break;
        case 7: t->requestEvfOutputDevice(); break;
        case 8: t->requestAeMode(); break;
        case 9: t->requestAeModeList(); break;
        case 10: t->requestDriveLens(a, b); break;
        case 11: t->requestAfMode(); break;
        case 12: t->requestSetZoom(b); break;
        case 13: t->requestSetZoomPosition(a, b); break;
        case 14: t->requestSetIso(a); break;
        case 15: t->requestIso(); break;
        case 16: t->requestIsoList(); break;
        case 17: t->requestBatteryLevel(); break;
        case 18: t->requestWhiteBalance(); break;
        case 19: t->requestWbList(); break;
        case 20: t->requestExpoComp(); break;
        case 21: t->requestExpoCompList(); break;
        case 22: t->requestImageQuality(); break;
        case 23: t->requestSetTimerInterval(b); break;
        // Only 24 gets here. The cast to quint32 keeps the array index from going negative: b = -1
        // becomes 4294967295, and % 5 gives 0. Otherwise b itself serves as the property, known or
        // not.
        default:
            // The camera reports a change of a property or of its list.
            EdsSim::fireProperty(in.ConsumeBool() ? kEdsPropertyEvent_PropertyChanged : kEdsPropertyEvent_PropertyDescChanged,
                                 in.ConsumeBool() ? listProperties[quint32(b) % 5] : EdsPropertyID(b), EdsUInt32(a));
            break;
        }
    }
    // Ticks stay fast whatever interval the input set.
    t->requestSetTimerInterval(1);
    // The queue has to be empty before the state is read, or the checks would look at a
    // half-processed input. sendPostedEvents then delivers the events waiting for objects of this
    // thread, so that the payloads below are complete.
    fuzz::check(session->drained(), "queue not drained");
    QCoreApplication::sendPostedEvents();

    const QCameraLiveViewThread::PublishedState state = t->publishedState();
    // The entries refer to the vectors inside state instead of copying them, so state must live as
    // long as this array.
    const struct {
        const QVector<int> &list;
        int rows;
    } lists[] = {{state.avList, avRows},   {state.tvList, tvRows},           {state.wbList, wbRows},
                 {state.isoList, isoRows}, {state.expoCompList, expoCompRows}, {state.aeModeList, aeModeRows}};
    for (const auto &l : lists) {
        for (int index : l.list)
            checkIndex(index, l.rows, "published list");
    }
    // Each of these events carries a row index as its payload, held to the same table limit as the
    // matching list.
    const struct {
        int code;
        int rows;
    } changes[] = {{CAMEVENT_AV_CHANGED, avRows},   {CAMEVENT_TV_CHANGED, tvRows},
                   {CAMEVENT_WB_CHANGED, wbRows},   {CAMEVENT_ISO_CHANGED, isoRows},
                   {CAMEVENT_EXPOCOMP_CHANGED, expoCompRows}, {CAMEVENT_AEMODE_CHANGED, aeModeRows}};
    for (const auto &c : changes) {
        for (const QVariant &v : session->window.payloads(c.code))
            checkIndex(v.toInt(), c.rows, "changed event");
    }
    // The recorders keep growing over the run. Left uncleared, they would make each input check
    // the events of all earlier ones again and blame the wrong input for a failure.
    session->window.events.clear();
    session->display.events.clear();
    EdsSim::clearCallLog();
}

} // namespace

// Runs once before the first input. The simulated camera is reset and configured before the
// session starts on it, and live view then stays up for all inputs, which spares each of them a
// start and a stop.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fuzz::quietMessages();
    new QCoreApplication(*argc, *argv);
    EdsSim::reset();
    EdsSim::setEchoHostChanges(false);
    // Inputs, not the body's pace, are the point here.
    EdsSim::setTiming(EdsSimTiming::instant());
    session = new Session();
    if (!session->startLive())
        fuzz::fail("live view did not start");
    session->thread->requestSetTimerInterval(1);
    // libFuzzer ends with exit(): the worker stops before the simulated camera goes.
    std::atexit([] { session->finish(); });
    return 0;
}

// tables() takes two 32-bit numbers from the provider and camera() spends what is left, so their
// order decides how an existing corpus file is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    tables(in);
    camera(in);
    return 0;
}
