#pragma once

#include "platform/devices/PhotoFile.h"
#include "platform/io/Pending.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Clock;

// Reads and decodes the pictures the user picks or shoots away from the GUI thread: a large PNG
// takes a second, and the screen must keep moving meanwhile. The answer always comes later, on
// the GUI thread, and only to whoever still holds the load's handle.
class PhotoLoader {
public:
    using Result = std::optional<PhotoFile::Decoded>;
    using Done = std::function<void(Result)>;
    using Work = std::function<Result()>;

    // Where the work runs: on a worker thread of the loader, or (for tests on virtual time) at
    // once, with the answer posted on the clock.
    enum class Runs { OnWorker, InPlace };

    // A load under way, owned by whoever waits for it.
    using Pending = platform::Pending<Result>;

    PhotoLoader(Clock& clock, Runs runs);
    // Drops the loads not started and waits for the one being decoded.
    ~PhotoLoader();
    PhotoLoader(const PhotoLoader&) = delete;
    PhotoLoader& operator=(const PhotoLoader&) = delete;

    // PhotoFile::read of a file, as a load.
    [[nodiscard]] Pending read(const QString& path, int shorterSide, Done done);
    // PhotoFile::fit of a picture already in memory, as a load.
    [[nodiscard]] Pending fit(const QImage& image, int shorterSide, Done done);
    // Any work of the kind, as a load.
    [[nodiscard]] Pending run(Work work, Done done);

    // Waits at most this long for the worker to finish what it holds; whether it did. The
    // answers are then waiting on the GUI thread's event loop.
    bool waitForWorker(int boundMs);

private:
    Clock& clock_;
    Runs runs_;
    QObject gui_; // on the GUI thread: answers from the worker are queued to it
    QThreadPool worker_;
};

} // namespace platform
