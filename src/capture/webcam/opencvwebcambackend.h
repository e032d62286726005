#pragma once

#include "capture/webcam/webcambackend.h"

#include <opencv2/videoio.hpp>

// The real device, through cv::VideoCapture: index N below the FireWire key (300) is the V4L2
// device /dev/videoN, an index from 300 on the FireWire camera index - 300.
class OpenCvWebcamBackend : public WebcamBackend
{
public:
    static constexpr int fireWireKey = 300;

    bool open(int index) override;
    bool read(cv::Mat &frame) override;
    bool set(int propertyId, double value) override;
    void release() override;

private:
    cv::VideoCapture m_capture;
};
