/*
 * Passes device calls on to one cv::VideoCapture. In open(), read() and set() a cv::Exception is
 * logged and becomes false, so a caller sees a thrown error and an ordinary failure the same way.
 */
#include "capture/webcam/opencvwebcambackend.h"

#include <QDebug>

bool OpenCvWebcamBackend::open(int index)
{
    try {
        // Index 301 opens FireWire camera 1, while 299 goes to V4L2 unchanged.
        if (index >= fireWireKey)
            return m_capture.open(index - fireWireKey, cv::CAP_FIREWIRE);
        return m_capture.open(index, cv::CAP_V4L2);
    } catch (const cv::Exception &e) {
        qDebug().noquote() << QStringLiteral("OpenCV: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
}

bool OpenCvWebcamBackend::read(cv::Mat &frame)
{
    try {
        return m_capture.read(frame);
    } catch (const cv::Exception &e) {
        qDebug().noquote() << QStringLiteral("OpenCV: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
}

bool OpenCvWebcamBackend::set(int propertyId, double value)
{
    try {
        return m_capture.set(propertyId, value);
    } catch (const cv::Exception &e) {
        qDebug().noquote() << QStringLiteral("OpenCV: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
}

void OpenCvWebcamBackend::release()
{
    m_capture.release();
}
