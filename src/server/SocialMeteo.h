#pragma once

#include "platform/scene/Clip.h"

class Lista;
struct ReadReply;
namespace platform {
class Picture;
}

// The social weather panel at the bottom of the home screen: a case with a grip that drags it
// down out of sight, holding the list of shared readings and, until the first ones arrive, a
// placeholder.
class SocialMeteo : public platform::Clip {
    Q_OBJECT
public:
    explicit SocialMeteo(platform::Clip* parent);

    platform::Picture* face; // the case behind the list
    platform::Clip* grip;
    Lista* lista;
    platform::Picture* bgInit;
    platform::Picture* notch;
    platform::Clip* fadeOut;

    bool closed = false;
    // Where the panel's top stands when it is open.
    double openY = 500;
    // Closed and drag limits follow the open y, so a tall screen hides the panel as fully as
    // the design canvas does.
    double closedY() const { return openY + closedDrop; }
    double dragLimit() const { return openY + dragDrop; }
    double closeThreshold() const { return openY + closeDrop; }

    // A read reply's JSON text.
    void populateData(const ReadReply& reply);
    void setOpenY(double y);
    // Jumps open or shut and shows the panel (hidden until the first call).
    void setOpenMode(bool open);
    void openSocialMeteoFnct();
    // The list's drag range and window and what frames the menu's handle, with or without the
    // permanent banner at the bottom.
    void updateRectangle(bool bannerShown);

    static constexpr double closedDrop = 360, dragDrop = 310, closeDrop = 50;
    static constexpr double slideSeconds = 0.25;
    static constexpr double gripHeight = 35;
    // What the home screen keeps free at the bottom for the permanent banner.
    static constexpr double bannerHeight = 76;

private:
    void onGripPress(platform::Event& e);
    void onRelease();
    void slideTo(double y, std::function<void()> done = {});
};
