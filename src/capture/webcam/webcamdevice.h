#pragma once

#include "capture/webcam/webcambackend.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <type_traits>

// One connection's capture device with the one thread that calls it: open, reads, sets and the
// release run there one after the other, in the order asked. A call that hangs in the driver
// holds this thread and this device only; nothing waits for the thread, which ends by itself
// once the device is released, also after its owner and the program's other threads are gone.
// Made, used and closed by one owner thread.
class WebcamDevice
{
public:
    explicit WebcamDevice(std::unique_ptr<WebcamBackend> backend);
    // Closes without waiting.
    ~WebcamDevice();
    WebcamDevice(const WebcamDevice &) = delete;
    WebcamDevice &operator=(const WebcamDevice &) = delete;

    // Runs `call` with the device on its thread after the calls asked before; the future gets
    // its result. Nothing runs once the device is closed.
    template<typename Call>
    auto run(Call call) -> QFuture<std::invoke_result_t<Call &, WebcamBackend &>>
    {
        using Result = std::invoke_result_t<Call &, WebcamBackend &>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        post([promise, call = std::move(call)](WebcamBackend &backend) mutable {
            promise->start();
            promise->addResult(call(backend));
            promise->finish();
        });
        return future;
    }

    // The device is released after the calls asked before; whether that has happened by `deadline`.
    bool close(const QDeadlineTimer &deadline);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared> &shared);
    void post(std::function<void(WebcamBackend &)> call);

    std::shared_ptr<Shared> m_shared;
    bool m_closed = false;
};
