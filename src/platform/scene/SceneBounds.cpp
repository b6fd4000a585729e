/*
 * Finds a clip's scene rectangle by descending through its visible children until something drawn
 * or touchable turns up, once postponed layouts have run.
 */
#include "platform/scene/SceneBounds.h"

#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

namespace platform {

namespace {

QRectF drawnOrTouched(const Clip& clip) {
    // A clip that draws ends the descent, so children reaching beyond its bounds do not widen the
    // result.
    if (!clip.boundingRect().isEmpty())
        return clip.sceneBoundingRect();
    QRectF r;
    if (const QRectF hit = clip.hitArea(); !hit.isEmpty())
        r = clip.sceneTransform().mapRect(hit);
    for (Clip* c : clip.children()) {
        if (!c->visible())
            continue;
        if (const QRectF k = drawnOrTouched(*c); !k.isEmpty())
            r = r.isEmpty() ? k : r.united(k);
    }
    return r;
}

} // namespace

QRectF sceneBounds(const Clip& clip) {
    clip.stage().settleLayouts();
    const QRectF r = drawnOrTouched(clip);
    return r.isEmpty() ? QRectF(clip.toStage({0, 0}), QSizeF(0, 0)) : r;
}

} // namespace platform
