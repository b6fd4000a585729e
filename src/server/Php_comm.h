#pragma once

#include "platform/Clip.h"

// The client of the maker server's reading scripts. Invisible; a clip so that its events
// bubble to the controller.
class Php_comm : public platform::Clip {
    Q_OBJECT
public:
    explicit Php_comm(platform::Clip* parent);
    QString myJsonString;
};
