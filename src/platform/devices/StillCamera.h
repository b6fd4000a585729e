#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// The device camera, for one still picture at a time.
class StillCamera {
public:
    struct Shot {
        enum class Kind {
            Image,     // the picture, handed over at once
            File,      // the picture is in a file, to be loaded
            Cancelled, // the user gave up
            Failed     // the camera could not take it
        };
        Kind kind = Kind::Cancelled;
        QImage image;
        QString file;

        static Shot of(Kind k) { return Shot{k, {}, {}}; }
        static Shot picture(const QImage& i) { return Shot{Kind::Image, i, {}}; }
        static Shot inFile(const QString& f) { return Shot{Kind::File, {}, f}; }
    };
    virtual ~StillCamera() = default;
    // Whether a picture can be asked for at all.
    virtual bool available() = 0;
    // Takes one picture; `done` is called once, later or at once, on the event thread.
    virtual void capture(std::function<void(const Shot&)> done) = 0;
};

} // namespace platform
