#pragma once

#include <opencv2/core/mat.hpp>

#include <functional>
#include <memory>

// A video capture device as the webcam item uses it. open and set are called from the GUI thread
// only while no read runs; read is called from one pool task at a time; release comes once, after
// the last read, from the GUI thread or from a grab that outlived a disconnect.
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
