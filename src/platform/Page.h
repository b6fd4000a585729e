#pragma once

#include "platform/Clip.h"

namespace platform {

// A screen that slides between an off-screen and an on-screen position along one axis, and
// is hidden whenever it rests off screen. A top-level page reports its arrival and departure
// for the ad placement; a sub-page does not.
class Page : public Clip {
    Q_OBJECT
public:
    enum class Axis { X, Y };
    Page(Clip* parent, const QString& name, Axis axis, double outPos, double inPos,
         bool adEvents = true);

    // The ad placement reads this when the page arrives ("FIRST_LEVEL", "POPUP").
    QString page_ad = QStringLiteral("FIRST_LEVEL");

    virtual void entra();
    virtual void esci();
    bool isOpen() const { return isOpen_; }
    double inPos() const { return inPos_; }
    double outPos() const { return outPos_; }
    static constexpr double slideSeconds = 0.55;

protected:
    // Runs when a slide-out starts, after "hideAdMobEvent".
    virtual void leaving() {}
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
