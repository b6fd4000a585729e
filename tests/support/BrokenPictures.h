#pragma once

#include <QByteArray>

// Picture files as they come broken from the outside.
namespace BrokenPictures {

// A 300-byte JPEG, 800 × 600 by its header, that ends right after the header of its first scan:
// no picture data at all, and scan parameters no baseline JPEG has. Qt's reader warns "Invalid
// SOS parameters for sequential JPEG" and makes a grey picture of it.
inline QByteArray headerOnlyJpeg() {
    const auto segment = [](const char* marker, const QByteArray& payload) {
        const int n = int(payload.size()) + 2;
        return QByteArray::fromHex(marker) + char(n >> 8) + char(n & 0xff) + payload;
    };
    const QByteArray oneCode = QByteArray::fromHex("01") + QByteArray(15, 0) + QByteArray(1, 0);
    QByteArray head = QByteArray::fromHex("ffd8");
    head += segment("ffdb", QByteArray(1, 0) + QByteArray(64, 1));
    // 8 bits, 600 rows of 800, three components sampled alike.
    head += segment("ffc0", QByteArray::fromHex("080258032003011100021100031100"));
    head += segment("ffc4", QByteArray(1, 0x00) + oneCode);
    head += segment("ffc4", QByteArray(1, 0x10) + oneCode);
    // The three components, then spectral selection 0 to 0, where a baseline scan has 0 to 63.
    const QByteArray scan = segment("ffda", QByteArray::fromHex("03010002000300000000"));
    const QByteArray note = segment("fffe", QByteArray(300 - head.size() - scan.size() - 4, 'x'));
    return head + note + scan;
}

} // namespace BrokenPictures
