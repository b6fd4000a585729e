/*
 * Shows the share indicator's state by stopping on one of three fixed frames.
 */
#include "widgets/ShareTool.h"

ShareTool::ShareTool(platform::Clip* parent, const QString& name)
    : platform::FrameClip(parent, name, QStringLiteral("shareTool")) {
    gotoAndStop(restFrame);
}

void ShareTool::active(bool flag) {
    gotoAndStop(flag ? activeFrame : inactiveFrame);
}
