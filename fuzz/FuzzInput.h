#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// What every target is handed, seen the ways the code under test takes it.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;

    std::string_view view() const { return {reinterpret_cast<const char*>(data), size}; }
    // The part before the first zero byte, and the part after it: two inputs in one.
    std::string_view first() const { return view().substr(0, view().find('\0')); }
    std::string_view second() const {
        const std::size_t zero = view().find('\0');
        return zero == std::string_view::npos ? std::string_view() : view().substr(zero + 1);
    }
};

// A property that must hold whatever the input: a fault of ours when it does not.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition))                                                                          \
            std::abort();                                                                          \
    } while (0)
