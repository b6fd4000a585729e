/*
 * Scales a random fraction to a list index: a draw of 0.5 over four keys picks index 2.
 */
#include "weather/ApiKeys.h"

#include <QRandomGenerator>

#include <algorithm>

namespace ApiKeys {

QString pick(const QStringList& keys) {
    if (keys.isEmpty())
        return {};
    const int i = int(QRandomGenerator::global()->generateDouble() * keys.size());
    return keys[std::min(i, int(keys.size()) - 1)];
}

} // namespace ApiKeys
