/*
 * Lays the smaller pictures out on one fixed 1100 x 900 image, dark above and ivory below. The
 * render method fills both grounds, then one helper per ground draws at hand-set coordinates
 * through the shared painter. The sample temperatures include values beyond both ends of the
 * thermometer's range, so its clamping shows. Art problems stay in the ArtBook for the caller to
 * check.
 */
#include "PartsSheet.h"

#include "ArtBook.h"
#include "SheetStyle.h"

#include <QPainter>

namespace {

constexpr int width = 1100;
constexpr int height = 900;

// The mercury column's y for a temperature, as the thermometer moves it: 4 units per degree,
// from 80 at -20 °C up to -240 at 60 °C.
qreal mercuryY(qreal celsius) {
    // 25 °C gives -100. The sample -30 would give 120 and is held at 80; 75 would give -300 and is
    // held at -240.
    return std::clamp(-4 * celsius, -240.0, 80.0);
}

void thermometer(QPainter& p, ArtBook& art, QPointF at, qreal scale, qreal celsius) {
    art.drawFile(p, QStringLiteral("termometro"), at, 0, scale);
    // Keeps the move, scale and clip below from reaching whatever is drawn next.
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    // The column's picture is 420 units tall and hangs down from mercuryY: at 60 °C it spans -240
    // to 180, and the clip cuts off what falls below 100.
    p.setClipRect(QRectF(-7, -250, 14, 350));
    art.drawFile(p, QStringLiteral("mercurio"), QPointF(0, mercuryY(celsius)));
    p.restore();
}

// The point is the top centre of the text box, not the baseline.
void label(QPainter& p, QPointF at, const QString& s, const QColor& colour) {
    p.setFont(SheetStyle::font(13));
    p.setPen(colour);
    p.drawText(QRectF(at.x() - 90, at.y(), 180, 20), Qt::AlignCenter, s);
}

void darkPanel(QPainter& p, ArtBook& art) {
    const QColor light(0xc9, 0xd0, 0xde);
    const qreal readings[] = {-30, 0, 25, 75};
    for (int i = 0; i < 4; ++i) {
        thermometer(p, art, QPointF(70 + i * 80, 300), 0.5, readings[i]);
        label(p, QPointF(70 + i * 80, 400), QStringLiteral("%1 °C").arg(readings[i]), light);
    }
    // A list row as it might be laid out: small thermometer and the two drops at 75 %.
    for (int i = 0; i < 4; ++i) {
        thermometer(p, art, QPointF(400 + i * 40, 140), 0.13, readings[i]);
    }
    const qreal humidity[] = {20, 50, 75, 100};
    for (int i = 0; i < 4; ++i) {
        // The first drop covers 0 to 50 % and the second 50 to 100 %: 20 gives 0.4 and 0, 75 gives
        // 1 and 0.5.
        const qreal first = std::min(humidity[i] / 50, 1.0);
        // Below 50 the difference would turn negative, so the second drop is held at 0.
        const qreal second = humidity[i] < 50 ? 0 : (humidity[i] - 50) / 50;
        const QPointF at(400 + i * 90, 250);
        art.drawFile(p, QStringLiteral("dropOutline"), at + QPointF(-16, 0), 0, 0.6);
        art.drawFile(p, QStringLiteral("dropOutline"), at + QPointF(16, 0), 0, 0.6);
        // The fill is scaled against the outline's 0.6, so a full share matches the outline's
        // scale and 20 % draws the first drop at 0.24.
        art.drawFile(p, QStringLiteral("drop"), at + QPointF(-16, 0), 0, 0.6 * first);
        art.drawFile(p, QStringLiteral("drop"), at + QPointF(16, 0), 0, 0.6 * second);
        label(p, at + QPointF(0, 22), QStringLiteral("%1 %").arg(humidity[i]), light);
    }
    art.drawFile(p, QStringLiteral("drop"), QPointF(780, 250), 0, 2);
    // The refresh strip as the list pulls it into view, with the arrow and its label.
    art.drawFile(p, QStringLiteral("bgInit"), QPointF(380, 330), 0, 1);
    // The strip's origin is its top left corner and it is 76 high, so 330 + 38 puts the arrow on
    // its middle line.
    art.drawFile(p, QStringLiteral("refreshEL"), QPointF(380 + 150, 368));
    p.setFont(SheetStyle::font(18));
    p.setPen(light);
    p.drawText(QRectF(380 + 170, 330, 200, 76), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Update the data"));
    art.drawFile(p, QStringLiteral("refreshEL"), QPointF(940, 140), 0, 2.5);
    // The spinner, its four rings at different angles as they would be mid-turn.
    const qreal angles[] = {40, -110, 200, -30};
    // The rings of one spinner share a centre and differ in angle alone; the larger copy is at
    // 960, the unscaled one at 860.
    for (int i = 0; i < 4; ++i) {
        art.drawFile(p, QStringLiteral("loadingC%1").arg(i), QPointF(960, 320), angles[i], 1.4);
        art.drawFile(p, QStringLiteral("loadingC%1").arg(i), QPointF(860, 330), angles[i], 1);
    }
    art.drawFile(p, QStringLiteral("logo"), QPointF(190, 70), 0, 1);
    art.drawFile(p, QStringLiteral("logo"), QPointF(660, 60), 0, 2);
}

// Vertical positions count from top, which must be the row where the light ground starts.
void lightPanel(QPainter& p, ArtBook& art, int top) {
    const QColor ink(0x4a, 0x45, 0x3c);
    const char* looks[] = {"rest", "inactive", "active"};
    for (int i = 0; i < 3; ++i) {
        const QPointF at(80 + i * 110, top + 80);
        art.drawFrame(p, QStringLiteral("shareTool"), QString::fromLatin1(looks[i]), at, 2);
        art.drawFrame(p, QStringLiteral("shareTool"), QString::fromLatin1(looks[i]),
                      at + QPointF(0, 85));
        label(p, at + QPointF(0, 115), QString::fromLatin1(looks[i]), ink);
    }
    art.drawFile(p, QStringLiteral("meteoWindow"), QPointF(560, top + 110));
    // Frame names count from 1, so k - 1 puts f1 at top + 200 and f12 at top + 354.
    for (int k = 1; k <= 12; ++k) {
        const QPointF at(560, top + 200 + (k - 1) * 14);
        art.drawFrame(p, QStringLiteral("loadingThin"), QStringLiteral("f%1").arg(k), at);
    }
    // Drawn after the window and 30 below its centre, so the frame lies over it.
    art.drawFrame(p, QStringLiteral("loadingThin"), QStringLiteral("f5"), QPointF(560, top + 140));
    art.drawFile(p, QStringLiteral("daySett"), QPointF(850, top + 110), 0, 1.5);
    // 154.29 is 3 x 360 / 7, the fourth of seven days; centre and scale must match the dial's.
    art.drawFile(p, QStringLiteral("lancetta"), QPointF(850, top + 110), 154.29, 1.5);
    art.drawFile(p, QStringLiteral("dayMC"), QPointF(1000, top + 110), 0, 1);
}

} // namespace

QImage PartsSheet::render(ArtBook& art) {
    // A new QImage holds undefined pixels; the two fills below, 460 and 440 rows, cover all of it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 0, width, 460), SheetStyle::page());
    p.fillRect(QRect(0, 460, width, height - 460), SheetStyle::dial());
    darkPanel(p, art);
    lightPanel(p, art, 460);
    return image;
}
