/*
 * Turns the video4linux sysfs tree into a sorted list of capture devices and watches it for
 * changes on a timer. scan() does the reading and keeps no state. The object holds two results of
 * it: the list that readers see, replaced only by getDevices(), and the last scan, which poll()
 * compares with a new one. A listener therefore hears deviceChanged() and must call getDevices()
 * to see the new list.
 */
#include "platform/usbvideodevices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// -1: the node cannot be queried; 0: no capture device; 1: a capture device.
int queryCapture(const QString &node)
{
    // A node that is missing or may not be opened gives -1, which scan() treats like a capture
    // device: only a clear "no" drops an entry.
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    v4l2_capability caps{};
    int result = -1;
    if (::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0) {
        // One physical device can have several nodes, and `capabilities` describes them all
        // together. Where the driver fills in `device_caps`, that describes the opened node alone,
        // so a camera's metadata node is not taken for a second camera.
        const quint32 flags = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
        result = (flags & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) ? 1 : 0;
    }
    ::close(fd);
    return result;
}

} // namespace

UsbVideoDevices::UsbVideoDevices(QObject *parent) : QObject(parent)
{
    m_pollTimer.setInterval(2000);
    connect(&m_pollTimer, &QTimer::timeout, this, &UsbVideoDevices::poll);
    // The scan before the timer starts is the baseline: devices already present raise no
    // deviceChanged(). The public list stays empty until getDevices() is called.
    m_lastScan = scan(m_sysfsRoot, m_devRoot);
    m_pollTimer.start();
}

void UsbVideoDevices::setSysfsRoot(const QString &path)
{
    if (path == m_sysfsRoot)
        return;
    m_sysfsRoot = path;
    // A new baseline from the new tree, so that the switch itself is not reported as a device
    // change by the next poll.
    m_lastScan = scan(m_sysfsRoot, m_devRoot);
    emit sysfsRootChanged();
}

void UsbVideoDevices::setDevRoot(const QString &path)
{
    if (path == m_devRoot)
        return;
    m_devRoot = path;
    emit devRootChanged();
}

void UsbVideoDevices::setPollInterval(int ms)
{
    // Zero would make the timer fire on each pass of the event loop, so values below 1 are
    // ignored.
    if (ms <= 0 || ms == m_pollTimer.interval())
        return;
    m_pollTimer.setInterval(ms);
    emit pollIntervalChanged();
}

void UsbVideoDevices::getDevices()
{
    m_devices = scan(m_sysfsRoot, m_devRoot);
    // The list just handed out becomes the baseline too, otherwise the next poll would announce
    // the same change again.
    m_lastScan = m_devices;
    emit usbCapturingDevicesListChanged();
}

void UsbVideoDevices::poll()
{
    const QVariantList now = scan(m_sysfsRoot, m_devRoot);
    if (now == m_lastScan)
        return;
    m_lastScan = now;
    emit deviceChanged();
}

QVariantList UsbVideoDevices::scan(const QString &sysfsFolder, const QString &devFolder)
{
    static const QRegularExpression videoNode(QStringLiteral("^video(\\d+)$"));
    QList<QPair<int, QString>> found;
    const QStringList entries = QDir(sysfsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = videoNode.match(entry);
        if (!match.hasMatch())
            continue;
        const int index = match.captured(1).toInt();
        // An empty `devFolder` skips the query and lists every videoN entry.
        if (!devFolder.isEmpty() && queryCapture(QDir(devFolder).filePath(entry)) == 0)
            continue;
        QFile nameFile(QDir(QDir(sysfsFolder).filePath(entry)).filePath(QStringLiteral("name")));
        QString name;
        if (nameFile.open(QIODevice::ReadOnly))
            name = QString::fromUtf8(nameFile.readAll()).trimmed();
        // A missing, unreadable or blank name file leaves the node's own name, such as "video3".
        if (name.isEmpty())
            name = entry;
        found.append({index, name});
    }
    // Sorted by number, because the directory listing sorts by text and would put video10 before
    // video2.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVariantList list;
    for (const auto &[index, name] : found)
        list.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("index"), index}});
    return list;
}
