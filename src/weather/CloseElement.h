#pragma once

#include "platform/scene/Clip.h"

namespace platform {
class Picture;
}

// The piece that closes a day's column on the daily forecast page, in the place of the row
// after the day's last one.
class CloseElement : public platform::Clip {
    Q_OBJECT
public:
    CloseElement(platform::Clip* container, const QString& name);

    platform::Picture* bg;

    void setPos(int column, int row);
    void hideThis();
};
