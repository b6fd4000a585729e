#pragma once

#include "platform/controls/Picture.h"

// The button that re-opens the social weather panel: it rises from below the bottom edge when
// the panel has been dragged shut, and slides away again when pressed.
class BtnSocMetShow : public platform::FrameClip {
    Q_OBJECT
public:
    explicit BtnSocMetShow(platform::Clip* parent);

    bool isOpen() const { return isOpen_; }
    double openY = 802;
    // Out of sight below the bottom edge, however far down the open y has moved.
    double closedY() const { return std::max(930.0, openY + 128); }

    void setOpenY(double y);
    void showMe();
    void setOpenMode(bool open);

    static constexpr double slideSeconds = 0.3;
    static constexpr int vibraMs = 20;

private:
    bool isOpen_ = false;
    void onPress(platform::Event& e);
    void slideTo(double y);
};
