#include "server/Lista.h"

#include "model/Model.h"
#include "model/ReadReply.h"
#include "platform/scene/Stage.h"
#include "server/MeteoDB.h"
#include "widgets/UpdateData.h"

#include <QJsonObject>
#include <QPainterPath>

using platform::Clip;

namespace {

// A reading's field as text: servers send numbers either as JSON numbers or as text.
QString textOf(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

// The rows start at the panel's left edge although the list itself stands at x -10.
constexpr double rowX = -Lista::listX;

} // namespace

Lista::Lista(Clip* parent)
    : Clip(parent, QStringLiteral("lista")), batchTimer_(stage().clock(), batchMs, true) {
    // The window is fixed in the panel, so the list's own outline moves against its position.
    setFlag(ItemClipsChildrenToShape);
    // With contents of its own (none are drawn), the view skips the rows whenever the window
    // is not among what it repaints: a list of a hundred items is otherwise walked at every
    // frame of anything else that moves.
    setFlag(ItemHasNoContents, false);
    setFlag(ItemSendsGeometryChanges);
    setPos(listX, yDefault);
    updata = new UpdateData(this, QStringLiteral("updata"));
    updata->setX(rowX);
    updata->setTouchTransparent();
    batchTimer_.onTimeout = [this] { fillBatch(); };
    on(QStringLiteral("press"), this, &Lista::onPress);
    updateRectangle();
}

void Lista::buildRows() {
    if (rows[0])
        return;
    // Under the refresh header, as they were laid before it when the list was made with them.
    for (int i = 0; i < numMax; ++i) {
        rows[i] = new MeteoDB(this, i + 1);
        rows[i]->setPos(rowX, i * rowPitch);
        rows[i]->setTouchTransparent();
        rows[i]->stackBefore(updata);
    }
}

bool Lista::populateData(const ReadReply& reply) {
    if (!reply.isObject)
        return false;
    buildRows();
    hLista = rowPitch * (numMax - 1);
    updateRectangle();
    if (stage().dragged() == this) {
        // The new rows take over from the finger.
        stage().stopDrag();
        stage().removeReleaseListener({this, "listRelease"});
    }
    stopTween(Prop::Y);
    slideTo(yDefault);
    pending_ = reply.righe;
    next_ = 0;
    batchTimer_.stop();
    fillBatch();
    if (next_ < std::min<qsizetype>(numMax, pending_.size()))
        batchTimer_.start();
    return true;
}

void Lista::fillBatch() {
    const int end = int(std::min<qsizetype>(numMax, pending_.size()));
    for (int k = 0; k < batchSize && next_ < end; ++k, ++next_) {
        const QJsonValue v = pending_.at(next_);
        // A row that is not a reading leaves its line as it was.
        if (!v.isObject())
            continue;
        const QJsonObject r = v.toObject();
        rows[next_]->populateData(textOf(r.value("conditions")), textOf(r.value("location")),
                                  textOf(r.value("temperature")), textOf(r.value("humidity")),
                                  textOf(r.value("ts")), next_ + 1);
    }
    if (next_ >= end) {
        batchTimer_.stop();
        pending_ = {};
    }
}

void Lista::refreshFailed() {
    if (!updata->updateNow || stage().dragged() == this)
        return;
    stopTween(Prop::Y);
    slideTo(yDefault);
}

void Lista::setLang(const QDomElement& node) {
    updata->setLang(node);
}

void Lista::updateUnits() {
    if (!rows[0])
        return; // none filled yet
    for (MeteoDB* row : rows)
        row->updateUnits();
}

void Lista::setShown(bool shown) {
    setVisible(shown);
    if (shown && rows[0])
        for (MeteoDB* row : rows)
            row->settle();
}

void Lista::updateRectangle() {
    const double top = windowBottom_ - fadeHeight - rowPitch - hLista;
    const double bottom = bannerShown ? 167 : 242;
    dragRect_ = QRectF(listX, top, 0, bottom - top);
    if (stage().dragged() != this && !tweening(Prop::Y))
        setY(std::clamp(y(), dragRect_.top(), dragRect_.bottom()));
}

void Lista::onPress(platform::Event&) {
    updata->settle(); // a pull reveals it
    stopTween(Prop::Y);
    stage().startDrag(this, dragRect_);
    stage().addReleaseListener({this, "listRelease"}, [this](QPointF) { onRelease(); });
}

void Lista::onRelease() {
    stage().removeReleaseListener({this, "listRelease"});
    if (stage().dragged() == this)
        stage().stopDrag();
    if (y() > yUpdate) {
        slideTo(yUpdate);
        updata->aggiorna();
        dispatch(QStringLiteral("refreshDataDBEvent"));
    } else if (y() > yDefault) {
        slideTo(yDefault);
    }
    // Above its resting place the list stays where it was let go: it has been scrolled.
}

void Lista::slideTo(double target) {
    tween(Prop::Y, target, slideSeconds, platform::Ease::Strong, [this, target] {
        if (target == yDefault)
            updata->stoppa();
    });
}

QRectF Lista::boundingRect() const {
    return window().translated(-pos());
}

QRectF Lista::hitArea() const {
    return area().translated(-pos());
}

void Lista::setWindowBottom(double y) {
    if (y != windowBottom_) {
        prepareGeometryChange();
        windowBottom_ = y;
    }
    updateRectangle();
}

QPainterPath Lista::shape() const {
    QPainterPath p;
    p.addRect(boundingRect());
    return p;
}

QVariant Lista::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange)
        prepareGeometryChange();
    return Clip::itemChange(change, value);
}
