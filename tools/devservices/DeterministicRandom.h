#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// A small seeded generator whose every output is fixed by its seed on every platform (the
// standard distributions are not), so that the same city and date always give the same weather.
class DeterministicRandom {
public:
    explicit DeterministicRandom(std::uint64_t seed) : state_(seed) {}

    // One seed from several parts (a city, a date, a purpose).
    static std::uint64_t seed(std::initializer_list<std::uint64_t> parts);
    static std::uint64_t hashText(std::string_view text);

    std::uint64_t next();
    // In [0, 1).
    double uniform();
    // In [low, high).
    double between(double low, double high);
    // Standard normal.
    double normal();

private:
    std::uint64_t state_;
};
