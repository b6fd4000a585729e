// Draws the information page's banner (published/banner.png): a night-blue band with a sun
// and a cloud. Kept so the picture can be remade; it is not part of the build:
//   c++ -std=c++20 -O2 make_banner.cpp -lz -o make_banner && ./make_banner > banner.png
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int width = 440;
constexpr int height = 110;

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// Coverage of a disc at a pixel, with a one-pixel soft edge so the shapes are not jagged.
double disc(double x, double y, double cx, double cy, double r) {
    const double d = std::hypot(x - cx, y - cy);
    return std::clamp(r - d + 0.5, 0.0, 1.0);
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

int main() {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const double t = static_cast<double>(y) / (height - 1);
            double r = mix(22, 48, t), g = mix(34, 74, t), b = mix(64, 120, t);
            const double sun = disc(x, y, 330, 48, 28);
            r = mix(r, 255, sun), g = mix(g, 196, sun), b = mix(b, 64, sun);
            const double cloud = std::max({disc(x, y, 290, 72, 20), disc(x, y, 318, 62, 26),
                                           disc(x, y, 350, 74, 18), disc(x, y, 320, 80, 16)});
            r = mix(r, 240, cloud), g = mix(g, 244, cloud), b = mix(b, 250, cloud);
            // A thin accent line along the bottom edge.
            if (y >= height - 4)
                r = 255, g = 120, b = 72;
            for (const double c : {r, g, b})
                raw.push_back(static_cast<char>(static_cast<int>(std::lround(c))));
        }
    }
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
    packed.resize(size);

    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::fwrite(png.data(), 1, png.size(), stdout);
    return 0;
}
