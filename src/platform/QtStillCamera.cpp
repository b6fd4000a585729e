#include "platform/QtStillCamera.h"

#include "platform/DeviceAnswers.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

namespace platform {

// One capture: the camera runs only between the request and the picture.
struct QtStillCamera::Session {
    QCamera camera;
    QImageCapture still;
    QMediaCaptureSession session;
    explicit Session(const QCameraDevice& device) : camera(device) {
        session.setCamera(&camera);
        session.setImageCapture(&still);
    }
};

QtStillCamera::QtStillCamera(Clock& clock, DeviceAnswers& answers)
    : answers_(answers), timeout_(clock, captureTimeoutMs) {
    timeout_.onTimeout = [this] { finish(Shot::of(Shot::Kind::Failed)); };
}

QtStillCamera::~QtStillCamera() = default;

bool QtStillCamera::available() {
    if (answers_.waiting(DeviceAnswers::Kind::Camera))
        return true;
    return !answers_.headless() && !QMediaDevices::defaultVideoInput().isNull();
}

void QtStillCamera::capture(std::function<void(const Shot&)> done) {
    if (auto file = answers_.take(DeviceAnswers::Kind::Camera)) {
        done(Shot::inFile(*file));
        return;
    }
    // No one to look through the camera; a second request while one runs is refused.
    if (answers_.headless() || session_) {
        done(Shot::of(answers_.headless() ? Shot::Kind::Cancelled : Shot::Kind::Failed));
        return;
    }
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        done(Shot::of(Shot::Kind::Failed));
        return;
    }
    done_ = std::move(done);
    session_ = std::make_unique<Session>(device);
    QImageCapture& still = session_->still;
    // The still is taken as soon as the camera is ready for it.
    QObject::connect(&still, &QImageCapture::readyForCaptureChanged, &still, [this](bool ready) {
        if (ready && session_)
            session_->still.capture();
    });
    QObject::connect(&still, &QImageCapture::imageCaptured, &still,
                     [this](int, const QImage& image) { finish(Shot::picture(image)); });
    QObject::connect(&still, &QImageCapture::errorOccurred, &still,
                     [this] { finish(Shot::of(Shot::Kind::Failed)); });
    QObject::connect(&session_->camera, &QCamera::errorOccurred, &session_->camera,
                     [this](QCamera::Error error) {
                         if (error != QCamera::NoError)
                             finish(Shot::of(Shot::Kind::Failed));
                     });
    timeout_.start();
    session_->camera.start();
}

void QtStillCamera::finish(const Shot& shot) {
    timeout_.stop();
    if (!done_)
        return;
    auto done = std::exchange(done_, {});
    // The session may be the one signalling: it is let go once its signal has returned.
    if (session_) {
        session_->camera.stop();
        Session* gone = session_.release();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [gone] { delete gone; }, Qt::QueuedConnection);
    }
    done(shot);
}

} // namespace platform
