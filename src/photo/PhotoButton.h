#pragma once

#include "platform/controls/Picture.h"

#include <functional>

class VibrationAI;

// A round button of the photo page: it turns when pressed and springs back when the finger
// lifts, anywhere on the screen, and then acts, unless the press was a swipe. Two looks:
// "disable" and "enable".
class PhotoButton : public platform::FrameClip {
    Q_OBJECT
public:
    // A button that `needsEnable` ignores presses while it shows its disabled look.
    PhotoButton(platform::Clip* parent, const QString& name, const QString& art,
                VibrationAI& vibration, bool needsEnable);
    ~PhotoButton() override;

    static constexpr double pressedDegrees = 60, pressSeconds = 0.25, backSeconds = 0.4;

    std::function<void()> onAction;
    bool enabled() const { return currentLabel() == QLatin1String("enable"); }
    void setEnabled(bool on) {
        gotoAndStop(on ? QStringLiteral("enable") : QStringLiteral("disable"));
    }

private:
    void pressed(platform::Event&);
    void released();

    VibrationAI& vibration_;
    bool needsEnable_;
};
