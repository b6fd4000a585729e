#include "platform/controls/Backdrop.h"

#include "platform/controls/DevicePixels.h"
#include "platform/drawing/Art.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace platform {

Backdrop::Backdrop(Clip* parent, const QString& name, const QString& art)
    : Picture(parent, name, art) {}

void Backdrop::compose(Picture* above) {
    above->composedInto_ = this;
    above_.push_back(above);
}

void Backdrop::coverWith(Picture* above) {
    covers_.push_back({.picture = above, .element = {}, .scale = 0, .opaque = {}});
}

bool Backdrop::composes(const Picture* picture) const {
    return isVisible() && std::any_of(drawnLayers_.begin(), drawnLayers_.end(),
                                      [&](const Layer& l) { return l.picture == picture; });
}

bool Backdrop::shownAsDrawn(const Picture* p, const QTransform& t) {
    return p->isVisible() && p->effectiveOpacity() >= 1 && upright(t) && !p->bounds().isEmpty();
}

std::vector<Backdrop::Layer> Backdrop::layersUnder(const QTransform& device) const {
    const QTransform view = sceneTransform().inverted() * device;
    std::vector<Layer> layers{{const_cast<Backdrop*>(this), deviceScale(device),
                               device.map(bounds().topLeft()).toPoint()}};
    for (Picture* p : above_) {
        const QTransform t = p->sceneTransform() * view;
        if (!shownAsDrawn(p, t))
            continue;
        layers.push_back({p, deviceScale(t), t.map(p->bounds().topLeft()).toPoint()});
    }
    return layers;
}

void Backdrop::recompose(const std::vector<Layer>& layers, const QRect& area) {
    drawn_ = QPixmap(); // not kept beside the new one while that is made
    turned_ = QPixmap();
    Art& art = Art::shared();
    const Layer& base = layers.front();
    QImage image = art.image(art_, element_, base.scale, area.translated(-base.at));
    // Pictures are laid over an opaque base only: over a transparent one the screen's own
    // fill would show through, which this picture does not hold.
    openBase_ = image.format() != QImage::Format_RGB32;
    drawnLayers_.assign(layers.begin(), openBase_ ? layers.begin() + 1 : layers.end());
    layOver(image, area, drawnLayers_.begin() + 1);
    drawn_ = QPixmap::fromImage(std::move(image));
    drawnArea_ = area;
}

bool Backdrop::addsLayersOnTop(const std::vector<Layer>& layers, const QRect& area) const {
    return !drawn_.isNull() && !openBase_ && area == drawnArea_ &&
           layers.size() > drawnLayers_.size() &&
           std::equal(drawnLayers_.begin(), drawnLayers_.end(), layers.begin());
}

void Backdrop::addOnTop(const std::vector<Layer>& layers) {
    // What is drawn already stays: the base and the layers under the new ones are the same,
    // and each layer is laid over those under it, so only the new ones are drawn, in place.
    turned_ = QPixmap();
    const auto added = drawnLayers_.size();
    drawnLayers_ = layers;
    layOver(drawn_, drawnArea_, drawnLayers_.begin() + qsizetype(added));
}

void Backdrop::layOver(QPaintDevice& target, const QRect& area,
                       std::vector<Layer>::const_iterator from) {
    if (from == drawnLayers_.end())
        return;
    Art& art = Art::shared();
    QPainter p(&target);
    for (auto it = from; it != drawnLayers_.end(); ++it) {
        Picture* pic = it->picture;
        const QRect placed(it->at, art.pixelSize(pic->art_, pic->element_, it->scale));
        const QRect shown = placed & area;
        if (!shown.isEmpty())
            p.drawImage(shown.topLeft() - area.topLeft(),
                        art.image(pic->art_, pic->element_, it->scale, shown.translated(-it->at)));
        pic->releaseDrawn();
    }
}

QRegion Backdrop::uncovered(const QRect& area, const QTransform& device) const {
    const QTransform view = sceneTransform().inverted() * device;
    QRegion shown(area);
    for (Cover& cover : covers_) {
        const Picture* c = cover.picture;
        const QTransform t = c->sceneTransform() * view;
        // A cover away from what is painted (the closed social panel, below the screen) hides
        // nothing of it: its picture is not drawn to find where it is opaque.
        if (c->isClipped() || !shownAsDrawn(c, t) ||
            !shown.intersects(t.mapRect(c->bounds()).toAlignedRect()))
            continue;
        if (const double scale = deviceScale(t);
            scale != cover.scale || c->element_ != cover.element) {
            cover.opaque = Art::shared().opaqueArea(c->art_, c->element_, scale);
            cover.element = c->element_;
            cover.scale = scale;
        }
        // Placed on the device pixel that Picture::paint puts it on.
        shown -= cover.opaque.translated(t.map(c->bounds().topLeft()).toPoint());
    }
    return shown;
}

void Backdrop::paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) {
    const QTransform device = devicePixelTransform(p);
    if (!p->device() || !upright(device) || effectiveOpacity() < 1 || bounds().isEmpty()) {
        drawnLayers_.clear();
        Picture::paint(p, o, w);
        return;
    }
    const std::vector<Layer> layers = layersUnder(device);
    const Layer& base = layers.front();
    const QRect area =
        QRect(base.at, Art::shared().pixelSize(art_, element_, base.scale)) & devicePixelRect(p);
    // The picture is made again only when a layer has moved, changed size, come or gone.
    const bool same =
        openBase_ ? !drawnLayers_.empty() && drawnLayers_.front() == base : drawnLayers_ == layers;
    if (addsLayersOnTop(layers, area))
        addOnTop(layers);
    else if (drawn_.isNull() || area != drawnArea_ || !same)
        recompose(layers, area);
    if (drawn_.isNull())
        return;
    p->save();
    setDevicePixelTransform(p);
    if (drawn_.hasAlphaChannel() || covers_.empty()) {
        drawUpright(p, area.topLeft(), drawn_);
    } else {
        // Opaque: each part left uncovered is one copy.
        for (const QRect& r : uncovered(area, device))
            p->drawPixmap(r.topLeft(), drawn_, r.translated(-area.topLeft()));
    }
    p->restore();
}

} // namespace platform
