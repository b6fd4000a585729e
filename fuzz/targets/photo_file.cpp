// Picture files as the user picks them: any bytes at all, through the decoding and its JPEG
// check. A picture that decodes is opaque, of the size asked for, and no larger than the cap.
#include "FuzzInput.h"

#include "platform/devices/PhotoFile.h"

#include <QByteArray>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr int side = 48;
    if (const auto decoded = platform::PhotoFile::decode(bytes, side)) {
        const QImage& image = decoded->image;
        FUZZ_REQUIRE(std::min(image.width(), image.height()) == side);
        FUZZ_REQUIRE(qint64(decoded->upright.width()) * decoded->upright.height() <=
                     platform::PhotoFile::maxPixels);
        FUZZ_REQUIRE(image.pixelColor(0, 0).alpha() == 255);
    }
    return 0;
}
