#include "platform/devices/PhotoLoader.h"

#include "platform/io/Clock.h"

namespace platform {

PhotoLoader::PhotoLoader(Clock& clock, Runs runs) : clock_(clock), runs_(runs) {
    // One picture at a time: two large ones decoded together would double the memory.
    worker_.setMaxThreadCount(1);
}

PhotoLoader::~PhotoLoader() {
    worker_.clear();
    worker_.waitForDone();
}

PhotoLoader::Pending PhotoLoader::read(const QString& path, int shorterSide, Done done) {
    return run([path, shorterSide] { return PhotoFile::read(path, shorterSide); }, std::move(done));
}

PhotoLoader::Pending PhotoLoader::fit(const QImage& image, int shorterSide, Done done) {
    return run([image, shorterSide] { return PhotoFile::fit(image, shorterSide); },
               std::move(done));
}

PhotoLoader::Pending PhotoLoader::run(Work work, Done done) {
    auto [handle, deliver] = Pending::waitingWith(std::move(done));
    if (runs_ == Runs::InPlace) {
        clock_.post([deliver, result = work()]() mutable { deliver(std::move(result)); });
        return std::move(handle);
    }
    // The worker only asks whether the load is still wanted; it never owns the state, so the
    // waiter's callback is never destroyed off the GUI thread.
    worker_.start([this, work = std::move(work), deliver]() {
        if (!deliver.wanted())
            return;
        Result result = work();
        QMetaObject::invokeMethod(
            &gui_, [deliver, result = std::move(result)]() mutable { deliver(std::move(result)); },
            Qt::QueuedConnection);
    });
    return std::move(handle);
}

bool PhotoLoader::waitForWorker(int boundMs) {
    return worker_.waitForDone(boundMs);
}

} // namespace platform
