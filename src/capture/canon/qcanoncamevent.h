#pragma once

#include <QEvent>
#include <QVariant>

// Camera event codes: the event type of a QCanonCamEvent, 1000 + n.
enum CanonCamEventCode {
    CAMEVENT_LV_STARTED = 1001,
    CAMEVENT_LV_NOTSTARTED = 1002,
    CAMEVENT_NOCAMERA = 1003,
    CAMEVENT_LV_FRAME_READY = 1004,
    CAMEVENT_AV_CHANGED = 1005,
    CAMEVENT_TV_CHANGED = 1006,
    CAMEVENT_AVLIST_CHANGED = 1007,
    CAMEVENT_TVLIST_CHANGED = 1008,
    CAMEVENT_FPS = 1009,
    CAMEVENT_AEMODE_CHANGED = 1010,
    CAMEVENT_AEMODELIST_CHANGED = 1011,
    CAMEVENT_AFMODE_CHANGED = 1012,
    CAMEVENT_ZOOMRECT_CHANGED = 1013,
    CAMEVENT_ZOOM_CHANGED_STOP = 1014,
    CAMEVENT_ZOOMPOS_NEEDCHANGE = 1015,
    CAMEVENT_ISO_CHANGED = 1019,
    CAMEVENT_ISOLIST_CHANGED = 1020,
    CAMEVENT_UPDATE_COUNTERS = 1022,
    CAMEVENT_WB_CHANGED = 1023,
    CAMEVENT_SHOWMSG = 1099,
    CAMEVENT_SHUTDOWN = 1100,
    CAMEVENT_WILLSHUTDOWNSOON = 1101,
    CAMEVENT_BATTERY_LEVEL = 1102,
    CAMEVENT_LV_PAUSE = 1103,
    CAMEVENT_LV_RESUME = 1104,
    CAMEVENT_ROTATE_ON = 1105,
    CAMEVENT_ROTATE_OFF = 1106,
    CAMEVENT_EXPOCOMP_CHANGED = 1107,
    CAMEVENT_EXPOCOM_LIST_CHANGED = 1108,
    CAMEVENT_HISTOGRAM_Y = 1109,
    CAMEVENT_HISTOGRAM_R = 1110,
    CAMEVENT_HISTOGRAM_G = 1111,
    CAMEVENT_HISTOGRAM_B = 1112,
    CAMEVENT_CAMLIST = 1113,
    CAMEVENT_SMOOTH_ON = 1114,
    CAMEVENT_SMOOTH_OFF = 1115,
    CAMEVENT_GRAYSCALE_ON = 1116,
    CAMEVENT_GRAYSCALE_OFF = 1117,
    CAMEVENT_PROGRESS_CURRENT = 1119,
    CAMEVENT_PROGRESS_TOTAL = 1120,
    CAMEVENT_PROGRESS_ACTION = 1121,
    CAMEVENT_CAPTURE_ERROR = 1122,
    CAMEVENT_LV_STOPPED = 1123,
    CAMEVENT_FRAME_SAVED = 1124,
    CAMEVENT_FRAME_SAVE_ERROR = 1125,
    CAMEVENT_DOWNLOAD_STARTED = 1126,
    CAMEVENT_ZOOM_FACTOR = 1130,
    CAMEVENT_WBLIST_CHANGED = 1133,
    CAMEVENT_IMAGE_QUALITY = 1135,
    CAMEVENT_FIRMWARE_VERSION = 1136,
    CAMEVENT_COORDSYSTEM_SIZE = 1137,
};

// What the camera worker tells the camera items; posted, never sent, and owning a copy of its
// payload.
class QCanonCamEvent : public QEvent
{
public:
    QCanonCamEvent(int code, const QVariant &payload);
    ~QCanonCamEvent() override;

    // Posts a new event to `receiver`; `high` uses Qt's high event priority.
    static void post(QObject *receiver, int code, const QVariant &payload = QVariant(), bool high = false);
    // The receiving side of post(): call it first in customEvent. It marks the hand-over for
    // ThreadSanitizer, which cannot see inside Debian's uninstrumented Qt.
    static const QCanonCamEvent *received(const QEvent *event);

    QVariant payload;
};
