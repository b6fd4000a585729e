#pragma once

#include "platform/controls/Picture.h"

// The share indicator on the clock face: a resting look at start, an inactive look while the
// face reveals a new forecast and an active look once it has.
class ShareTool : public platform::FrameClip {
    Q_OBJECT
public:
    explicit ShareTool(platform::Clip* parent, const QString& name = QStringLiteral("shareTool"));

    static constexpr int restFrame = 1;
    static constexpr int inactiveFrame = 2;
    static constexpr int activeFrame = 3;

    void active(bool flag);
};
