// The camera module: the machine's default camera through Qt Multimedia.
#include "platform/devices/CameraDevice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <memory>

namespace {

// One capture: the camera runs only between the request and the picture.
struct Session {
    // Members are destroyed in reverse order, so the capture session goes before the camera and
    // the still capture it points to.
    QCamera camera;
    QImageCapture still;
    QMediaCaptureSession session;
    explicit Session(const QCameraDevice& device) : camera(device) {
        session.setCamera(&camera);
        session.setImageCapture(&still);
    }
};

// Each shot gets a Session of its own, and session_ being set is what marks one as running, while
// done_ holds whom to answer. Pictures and errors go through finish(); stop() on its own abandons
// the shot without an answer.
class QtCameraDevice : public platform::CameraDevice {
public:
    ~QtCameraDevice() override { stop(); }

    bool present() override { return !QMediaDevices::defaultVideoInput().isNull(); }

    void shoot(std::function<void(const QImage&)> done) override {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // With no camera, or with a shot already running, the answer is a null image, queued so
        // that it arrives after shoot() has returned.
        if (device.isNull() || session_) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [done] { done(QImage()); }, Qt::QueuedConnection);
            return;
        }
        done_ = std::move(done);
        session_ = std::make_unique<Session>(device);
        QImageCapture& still = session_->still;
        // The still is taken as soon as the camera is ready for it.
        QObject::connect(&still, &QImageCapture::readyForCaptureChanged, &still,
                         [this](bool ready) {
                             if (ready && session_)
                                 session_->still.capture();
                         });
        QObject::connect(&still, &QImageCapture::imageCaptured, &still,
                         [this](int, const QImage& image) { finish(image); });
        QObject::connect(&still, &QImageCapture::errorOccurred, &still,
                         [this] { finish(QImage()); });
        QObject::connect(&session_->camera, &QCamera::errorOccurred, &session_->camera,
                         [this](QCamera::Error error) {
                             if (error != QCamera::NoError)
                                 finish(QImage());
                         });
        // Started last, once the handlers are connected, so that no readiness or error signal from
        // starting is missed.
        session_->camera.start();
    }

    void stop() override {
        done_ = {};
        if (!session_)
            return;
        session_->camera.stop();
        // The session may be the one signalling: it is let go once its signal has returned.
        Session* gone = session_.release();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [gone] { delete gone; }, Qt::QueuedConnection);
    }

private:
    void finish(const QImage& image) {
        // Taken out first because stop() clears done_; a second signal from the same session then
        // finds it empty and answers nobody.
        auto done = std::exchange(done_, {});
        stop();
        if (done)
            done(image);
    }

    std::unique_ptr<Session> session_;
    std::function<void(const QImage&)> done_;
};

} // namespace

// C linkage keeps the exported name unmangled, so that QLibrary::resolve can find it by plain
// text; the caller owns the returned object.
extern "C" Q_DECL_EXPORT platform::CameraDevice* brevantMakeCameraDevice() {
    return new QtCameraDevice;
}
