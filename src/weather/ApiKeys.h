#pragma once

#include <QString>
#include <QStringList>

// The weather services' keys are lists, so the load of the app's users is spread over them.
namespace ApiKeys {
// One key of the list at random; empty when the list is.
QString pick(const QStringList& keys);
} // namespace ApiKeys
