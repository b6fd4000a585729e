#pragma once

#include "platform/scene/Clip.h"

namespace platform {
class FrameClip;
class TextField;
} // namespace platform

// One language of the language page: a radio mark and the language's name. A tap that moved
// less than its tolerance chooses it; a longer move is the list scrolling.
class LanguageRadioBtn : public platform::Clip {
    Q_OBJECT
public:
    LanguageRadioBtn(platform::Clip* parent, const QString& val, const QString& label);

    static constexpr double height = 60, width = 404;
    static constexpr double tapTolerance = 10;

    // The language code, or "default".
    QString val;
    platform::FrameClip* radioBtn;
    platform::Clip* langBtn;
    platform::TextField* languageLabel;

    // Marked when the code is this button's.
    void checkThis(const QString& code);
};
