#include "server/Php_comm.h"

Php_comm::Php_comm(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("php_comm")) {
    setVisible(false);
}
