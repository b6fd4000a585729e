#pragma once

#include "platform/Clip.h"

// The client of the maker server's service-document script. Invisible, like Php_comm.
class Php_doc : public platform::Clip {
    Q_OBJECT
public:
    explicit Php_doc(platform::Clip* parent);
    QString myJsonString;
};
