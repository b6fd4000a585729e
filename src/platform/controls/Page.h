#pragma once

#include "platform/scene/Clip.h"

namespace platform {

// What an arriving page or pop-up tells the ad placement: the kind of page whose banner is due
// ("FIRST_LEVEL", "POPUP"). The handler of "showAdMobEvent" reads it from the dispatcher.
struct AdSlot {
    explicit AdSlot(QString kind) : page_ad(std::move(kind)) {}
    virtual ~AdSlot() = default;
    QString page_ad;
};

// A screen that slides between an off-screen and an on-screen position along one axis, and
// is hidden whenever it rests off screen. A top-level page reports its arrival and departure
// for the ad placement; a sub-page does not.
class Page : public Clip, public AdSlot {
    Q_OBJECT
public:
    enum class Axis { X, Y };
    Page(Clip* parent, const QString& name, Axis axis, double outPos, double inPos,
         bool adEvents = true);

    // Takes the screen's vertical margin: the page moves the elements that belong to the top
    // and bottom edges into it.
    void setMargin(double margin);
    double deltaH = 0;

    virtual void entra();
    virtual void esci();
    bool isOpen() const { return isOpen_; }
    double inPos() const { return inPos_; }
    double outPos() const { return outPos_; }
    static constexpr double slideSeconds = 0.55;

protected:
    // Places the edge elements for deltaH; pages without any keep the default.
    virtual void placeEdges() {}
    // Runs when a slide-out starts, after "hideAdMobEvent".
    virtual void leaving() {}
    // Runs when a slide-in has ended on screen, after "showAdMobEvent".
    virtual void arrived() {}
    void slideTo(double target);

private:
    void onStep();
    void onArrived(double target);

    Axis axis_;
    double outPos_, inPos_;
    bool adEvents_;
    bool isOpen_ = false;
};

} // namespace platform
