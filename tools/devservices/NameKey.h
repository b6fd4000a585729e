#pragma once

#include <optional>
#include <string>
#include <string_view>

// The form in which place names are compared: lower case in the Latin, Greek and Cyrillic
// scripts, Latin letters without their accents (so Zurich finds Zürich and SAO PAULO finds
// São Paulo), no apostrophes or full stops, single spaces. Other scripts pass unchanged.
// Text that is not valid UTF-8 has no key.
std::optional<std::string> nameKey(std::string_view utf8);
