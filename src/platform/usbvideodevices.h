#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>

// The video capture devices of the machine, as the QML element "WinSpecific" offers them:
// entries {name, index} read from the video4linux sysfs tree (index N is /dev/videoN, the
// number the webcam capture opens). sysfs sends no change notifications, so the tree is
// polled; a change emits deviceChanged(), and getDevices() refreshes the list.
class UsbVideoDevices : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QVariantList usbCapturingDevicesList READ usbCapturingDevicesList NOTIFY usbCapturingDevicesListChanged)
    Q_PROPERTY(QString sysfsRoot READ sysfsRoot WRITE setSysfsRoot NOTIFY sysfsRootChanged)
    Q_PROPERTY(QString devRoot READ devRoot WRITE setDevRoot NOTIFY devRootChanged)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)
    // clang-format on

public:
    explicit UsbVideoDevices(QObject *parent = nullptr);

    QVariantList usbCapturingDevicesList() const { return m_devices; }
    QString sysfsRoot() const { return m_sysfsRoot; }
    QString devRoot() const { return m_devRoot; }
    int pollInterval() const { return m_pollTimer.interval(); }

    void setSysfsRoot(const QString &path);
    void setDevRoot(const QString &path);
    void setPollInterval(int ms);

    // Reads the tree again and always emits usbCapturingDevicesListChanged().
    Q_INVOKABLE void getDevices();

    // Lists the capture devices under a sysfs folder, in index order; a device whose node in
    // `devFolder` answers the capability query and is no capture device is left out.
    static QVariantList scan(const QString &sysfsFolder, const QString &devFolder);

signals:
    void usbCapturingDevicesListChanged();
    void deviceChanged();
    void sysfsRootChanged();
    void devRootChanged();
    void pollIntervalChanged();

private:
    void poll();

    QVariantList m_devices;
    QVariantList m_lastScan;
    QString m_sysfsRoot = QStringLiteral("/sys/class/video4linux");
    QString m_devRoot = QStringLiteral("/dev");
    QTimer m_pollTimer;
};
