#include "server/Php_doc.h"

Php_doc::Php_doc(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("php_doc")) {
    setVisible(false);
}
