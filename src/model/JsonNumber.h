#pragma once

#include <QJsonValue>

#include <optional>

// Numbers in the maker server's JSON, which sends them either as numbers or as their text.
namespace JsonNumber {
// A finite number, or a text that is one.
std::optional<double> real(const QJsonValue& v);
// A whole number within int, or a decimal text that is one.
std::optional<int> whole(const QJsonValue& v);
// A number cut to its whole part and held within int, or a text that is a whole number; 0
// for anything else.
int truncated(const QJsonValue& v);
// A finite number cut to its whole part and held within int.
int clampedInt(double d);
} // namespace JsonNumber
