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
    Pending handle;
    handle.state_ = std::make_shared<Pending::State>(Pending::State{std::move(done)});
    const std::weak_ptr<Pending::State> weak = handle.state_;
    // On the GUI thread: the waiter may replace its handle from inside the answer, so the
    // callback is moved out first and the state kept alive until it returns.
    auto deliver = [weak](Result result) {
        const auto state = weak.lock();
        if (!state)
            return;
        state->finished = true;
        const Done answer = std::move(state->done);
        answer(std::move(result));
    };
    if (runs_ == Runs::InPlace) {
        clock_.post([deliver, result = work()]() mutable { deliver(std::move(result)); });
        return handle;
    }
    // The worker only asks whether the load is still wanted; it never owns the state, so the
    // waiter's callback is never destroyed off the GUI thread.
    worker_.start([this, weak, work = std::move(work), deliver]() {
        if (weak.expired())
            return;
        Result result = work();
        QMetaObject::invokeMethod(
            &gui_, [deliver, result = std::move(result)]() mutable { deliver(std::move(result)); },
            Qt::QueuedConnection);
    });
    return handle;
}

bool PhotoLoader::waitForWorker(int boundMs) {
    return worker_.waitForDone(boundMs);
}

} // namespace platform
