#pragma once

#include <functional>

namespace platform {

// Runs `paint`, which draws into a QImage, on a thread of Qt's global pool and waits for it.
// Drawn from any other thread, the raster engine hands each fill of more than about a hundred
// spans out between the pool's threads and waits for them all; for pictures of the sizes we
// draw, those wake-ups cost more than the split saves (a fifth of the app's time at start).
// On one of the pool's own threads a fill is done where it is, and the caller waits once.
// Only image painting belongs here: pixmaps and widgets are for the GUI thread.
void paintInPool(const std::function<void()>& paint);

} // namespace platform
