/*
 * Turns a 64-bit seed into a repeatable stream: next() steps the state by a fixed constant and
 * scrambles it, and the other draws build on next(). Each draw moves the state, so adding or
 * reordering draws changes the values that follow.
 */
#include "DeterministicRandom.h"

#include <cmath>
#include <numbers>

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t scramble(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

std::uint64_t DeterministicRandom::seed(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t combined = 0x6a09e667f3bcc909ULL;
    for (std::uint64_t part : parts)
        combined = scramble(combined ^ scramble(part + 0x9e3779b97f4a7c15ULL));
    return combined;
}

std::uint64_t DeterministicRandom::hashText(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t DeterministicRandom::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return scramble(state_);
}

double DeterministicRandom::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 -
    // 2^-53.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double DeterministicRandom::between(double low, double high) {
    return low + (high - low) * uniform();
}

double DeterministicRandom::normal() {
    // Box–Muller; 1 - uniform() is never 0, so the logarithm stays finite.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
    // A second draw, so each call moves the state two steps.
    return radius * std::cos(2.0 * std::numbers::pi * uniform());
}
