#pragma once

#include <opencv2/core/mat.hpp>

#include <functional>
#include <memory>

// A video capture device as the webcam item uses it. Every call comes from the device's own thread
// (WebcamDevice), one at a time; release comes once, after the last of the others.
class WebcamBackend
{
public:
    virtual ~WebcamBackend() = default;

    virtual bool open(int index) = 0;
    // false, or an empty frame, when no frame arrived.
    virtual bool read(cv::Mat &frame) = 0;
    // Capture property ids are OpenCV's (3 frame width, 4 frame height, 37 settings dialog).
    virtual bool set(int propertyId, double value) = 0;
    virtual void release() = 0;
};

using WebcamBackendFactory = std::function<std::unique_ptr<WebcamBackend>()>;
