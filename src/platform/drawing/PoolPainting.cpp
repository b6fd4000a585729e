#include "platform/drawing/PoolPainting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace platform {

void paintInPool(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // Already there (and a task waiting for its own pool could wait for ever), or the pool is
    // gone at exit.
    if (!pool || pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    pool->start([&] {
        paint();
        done.release();
    });
    done.acquire();
}

} // namespace platform
