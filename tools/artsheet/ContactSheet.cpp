/*
 * Paints every frame of the condition art into one image, as two stacked panels with different
 * backgrounds. The frame list is fetched first because the image height follows from it; both
 * panels then use the same grid. If the art cannot be loaded the result is a null image, and the
 * reason is in the ArtBook's errors.
 */
#include "ContactSheet.h"

#include "ArtBook.h"
#include "SheetStyle.h"

#include <QPainter>

namespace {

constexpr int columns = 7;
constexpr int cellWidth = 180;
constexpr int cellHeight = 150;
constexpr int margin = 24;
constexpr int header = 44;

struct Surface {
    QColor fill;
    QColor label;
    const char* title;
};

void paintPanel(QPainter& p, ArtBook& art, const QStringList& frames, const Surface& surface,
                QRect area) {
    p.fillRect(area, surface.fill);
    p.setPen(surface.label);
    p.setFont(SheetStyle::font(15, true));
    p.drawText(QRect(area.left() + margin, area.top(), area.width(), header),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(surface.title));
    p.setFont(SheetStyle::font(13));
    for (int i = 0; i < frames.size(); ++i) {
        // Cells fill row by row: i = 9 is column 2, row 1, so it starts 384 right of and 194 below
        // the panel's corner.
        const QPoint cell(area.left() + margin + (i % columns) * cellWidth,
                          area.top() + header + (i / columns) * cellHeight);
        // The offsets place the origin of the art, not its top left corner.
        art.drawFrame(p, QStringLiteral("condition"), frames[i], cell + QPoint(54, 54), 1.0);
        art.drawFrame(p, QStringLiteral("condition"), frames[i], cell + QPoint(136, 31), 0.46);
        art.drawFrame(p, QStringLiteral("condition"), frames[i], cell + QPoint(136, 84), 0.30);
        p.drawText(QRect(cell.x(), cell.y() + 108, cellWidth - 12, 28),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  %2").arg(i + 1).arg(frames[i]));
    }
}

} // namespace

QImage ContactSheet::render(ArtBook& art) {
    const QStringList frames = art.frames(QStringLiteral("condition"));
    if (frames.isEmpty() || !art.renderer(QStringLiteral("condition")))
        return {};
    // Rounds up, so a part-filled row gets its space: 28 frames take 4 rows, 29 take 5.
    const int rows = (int(frames.size()) + columns - 1) / columns;
    const int width = 2 * margin + columns * cellWidth;
    const int panelHeight = header + rows * cellHeight + 8;
    // A new QImage has undefined pixels; the two panels cover it completely, so no separate
    // clearing is needed.
    QImage image(width, 2 * panelHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPanel(p, art, frames, {SheetStyle::dial(), QColor(0x4a, 0x45, 0x3c), "On the dial"},
               QRect(0, 0, width, panelHeight));
    paintPanel(p, art, frames, {SheetStyle::page(), QColor(0xc9, 0xd0, 0xde), "On a page"},
               QRect(0, panelHeight, width, panelHeight));
    return image;
}
