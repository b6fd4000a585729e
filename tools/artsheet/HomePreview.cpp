/*
 * Paints a still picture of the home screen in 480 x 800 design units, scaled to the requested
 * pixels. The render method sets up one painter with that scale, and the helpers draw through it
 * from back to front, so later pictures cover earlier ones. Readings, weekday, date and time are
 * fixed samples. Problems with the art collect in the ArtBook passed in, which the caller must
 * check before it uses the image.
 */
#include "HomePreview.h"

#include "ArtBook.h"
#include "SheetStyle.h"

#include <QPainter>
#include <QtMath>
#include <array>

namespace {

// In design units. The registers, the strip and the hands are placed relative to this point; the
// backdrop is not.
const QPointF watchCentre(240, 245);
// Where the registers sit relative to the watch centre.
const QPointF meteoAt(0, -118);
const QPointF daySettAt(-118, -8);
const QPointF dayMcAt(118, -8);
const QPointF shareAt(0, 38);

struct Day {
    const char* name;
    const char* frame;
    int low;
    int high;
};
const std::array<Day, 5> strip{{{"Sun", "partly_cloudy", 12, 21},
                                {"Mon", "showers", 11, 17},
                                {"Tue", "thunder_storm", 9, 15},
                                {"Wed", "snow", -3, 2},
                                {"Thu", "sunny", 4, 13}}};

// Leaves its font and pen set on the painter, so callers must not count on earlier settings
// surviving.
void text(QPainter& p, QRectF box, const QFont& font, const QColor& colour, const QString& s,
          int align = Qt::AlignCenter) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, align, s);
}

// The picture is 100 units wide, so at 0.66 it spans -115 to -49 and stays clear of the text,
// which starts at -36.
void paintMeteo(QPainter& p, ArtBook& art, QPointF at) {
    art.drawFile(p, QStringLiteral("meteoWindow"), at);
    art.drawFrame(p, QStringLiteral("condition"), QStringLiteral("partly_cloudy"),
                  at + QPointF(-82, 0), 0.66);
    const QColor ink = SheetStyle::ink();
    text(p, QRectF(at.x() - 36, at.y() - 44, 150, 22), SheetStyle::serifFont(14, true), ink,
         QStringLiteral("Milan"));
    text(p, QRectF(at.x() - 36, at.y() - 24, 150, 20), SheetStyle::serifFont(14, true), ink,
         QStringLiteral("Italy"));
    text(p, QRectF(at.x() - 36, at.y() + 6, 75, 26), SheetStyle::serifFont(15, true), ink,
         QStringLiteral("21°c"));
    // Starts where the temperature's box ends (-36 + 75 = 39), so the two share the 150 units of
    // the lines above.
    text(p, QRectF(at.x() + 39, at.y() + 6, 75, 26), SheetStyle::serifFont(15, true), ink,
         QStringLiteral("40%"));
}

// The weekday counts from 0 for Sunday, matching the order of the names.
void paintDaySett(QPainter& p, ArtBook& art, QPointF at, int weekday) {
    art.drawFile(p, QStringLiteral("daySett"), at);
    static const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int k = 0; k < 7; ++k) {
        // Clockwise from the top: y grows downwards, so -cos puts k = 0 straight above the centre.
        const qreal a = qDegreesToRadians(k * 360.0 / 7);
        const QPointF c = at + QPointF(std::sin(a) * 29, -std::cos(a) * 29);
        text(p, QRectF(c.x() - 14, c.y() - 7, 28, 14), SheetStyle::serifFont(11), SheetStyle::ink(),
             QString::fromLatin1(names[k]));
    }
    // Uses the same step as the labels, so weekday 3 turns the needle 154.29° onto "Wed".
    art.drawFile(p, QStringLiteral("lancetta"), at, weekday * 360.0 / 7);
}

void paintDayMc(QPainter& p, ArtBook& art, QPointF at) {
    art.drawFile(p, QStringLiteral("dayMC"), at);
    text(p, QRectF(at.x() - 40, at.y() - 24, 80, 28), SheetStyle::serifFont(22, true),
         SheetStyle::ink(), QStringLiteral("24"));
    text(p, QRectF(at.x() - 40, at.y() + 4, 80, 16), SheetStyle::serifFont(11), SheetStyle::ink(),
         QStringLiteral("December"));
}

void paintStrip(QPainter& p, ArtBook& art) {
    const QColor ink = SheetStyle::ink();
    for (int i = 0; i < int(strip.size()); ++i) {
        // Five columns of 76 centred on the watch: the offsets run -152, -76, 0, 76, 152.
        const QPointF column = watchCentre + QPointF(-152 + 76 * i, 0);
        text(p, QRectF(column.x() - 38, column.y() + 60, 76, 36), SheetStyle::font(29), ink,
             QString::fromLatin1(strip[i].name));
        art.drawFrame(p, QStringLiteral("condition"), QString::fromLatin1(strip[i].frame),
                      column + QPointF(0, 120), 0.46);
        for (int row = 0; row < 2; ++row) {
            const QRectF box(column.x() - 38, column.y() + 146 + row * 22, 76, 22);
            p.setPen(ink);
            p.setFont(SheetStyle::font(12));
            const QString label = row == 0 ? QStringLiteral("Min:") : QStringLiteral("Max:");
            const QString value =
                QStringLiteral(" %1°").arg(row == 0 ? strip[i].low : strip[i].high);
            // Label and value differ in size, so their widths are summed to centre the pair as
            // one; the shared baseline keeps them level.
            const QFontMetricsF small(SheetStyle::font(12)), big(SheetStyle::font(16));
            const qreal w = small.horizontalAdvance(label) + big.horizontalAdvance(value);
            const qreal x = box.center().x() - w / 2;
            p.drawText(QPointF(x, box.bottom() - 5), label);
            p.setFont(SheetStyle::font(16));
            p.drawText(QPointF(x + small.horizontalAdvance(label), box.bottom() - 5), value);
        }
    }
}

} // namespace

QImage HomePreview::render(ArtBook& art, QSize device) {
    // The size must not be empty, as a painter cannot start on a null image; main refuses such a
    // size first.
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The smaller ratio keeps the whole design visible: 1080 x 1920 gives min(2.25, 2.4) = 2.25, a
    // design 1800 high and margins of 60 above and below.
    const qreal scale = std::min(device.width() / 480.0, device.height() / 800.0);
    // Moved before scaling, because the margins are in device pixels.
    p.translate((device.width() - 480 * scale) / 2, (device.height() - 800 * scale) / 2);
    p.scale(scale, scale);

    art.drawFile(p, QStringLiteral("background"), QPointF(0, 0));
    art.drawFile(p, QStringLiteral("ghiera"), watchCentre);
    paintMeteo(p, art, watchCentre + meteoAt);
    paintDaySett(p, art, watchCentre + daySettAt, 3);
    paintDayMc(p, art, watchCentre + dayMcAt);
    art.drawFrame(p, QStringLiteral("shareTool"), QStringLiteral("active"), watchCentre + shareAt);
    paintStrip(p, art);
    // 10:10:30: hour 305.25°, minute 63°, second 180°.
    art.drawFile(p, QStringLiteral("lO"), watchCentre, 305.25);
    // The minute hand counts the half minute too: 10.5 x 6 = 63; the hour hand gets 10 x 30 + 10.5
    // x 0.5 = 305.25.
    art.drawFile(p, QStringLiteral("lM"), watchCentre, 63);
    art.drawFile(p, QStringLiteral("lS"), watchCentre, 180);
    return image;
}
