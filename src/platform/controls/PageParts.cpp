/*
 * Assembles the common parts of pages and pop-ups, each built as a child of the clip passed in and
 * returned for the caller to place or wire. No state is kept here: a title's text field is found
 * again by its child name, and its text then goes through the fitting. Fitting only records the
 * wanted size, and the shrinking waits until the field is measured, drawn or asked for its style.
 */
#include "platform/controls/PageParts.h"

#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"

#include <QLinearGradient>

#include <algorithm>

namespace platform::PageParts {

platform::Clip* backdrop(platform::Clip* page, const QRectF& area) {
    QLinearGradient sky(0, area.top(), 0, area.bottom());
    sky.setColorAt(0, QColor(0x0F, 0x16, 0x30));
    sky.setColorAt(1, QColor(0x1A, 0x1F, 0x44));
    auto* bg = new platform::Panel(page, QStringLiteral("bg"), area, sky);
    bg->setHitArea(area);
    return bg;
}

platform::Clip* title(platform::Clip* page, double x) {
    auto* pageTitle = new platform::Clip(page, QStringLiteral("pageTitle"));
    pageTitle->setX(x);
    pageTitle->setTouchTransparent();
    new platform::TextField(pageTitle, QStringLiteral("txt"),
                            {.size = 26, .bold = true, .color = ink, .align = Qt::AlignCenter},
                            QRectF(-150, -20, 300, 40));
    return pageTitle;
}

platform::TextField* titleText(platform::Clip* pageTitle) {
    // The cast is unchecked, so the clip must be one built by title(), whose child of this name is
    // a TextField.
    return static_cast<platform::TextField*>(pageTitle->child(QStringLiteral("txt")));
}

void setTitle(platform::Clip* pageTitle, const QString& text) {
    fitText(titleText(pageTitle), text, 26);
}

void fitText(platform::TextField* field, const QString& text, double size) {
    // The size drops by 1 at a time and stops at 12; a one-line text still too wide there is drawn
    // cut with an ellipsis.
    field->setTextToFit(text, size, 12);
}

void shareSize(std::initializer_list<platform::TextField*> fields) {
    double size = 0;
    // Reading style() settles a pending fit, so the sizes compared are the shrunk ones: 26 and 19
    // give 19 for both. Zero means no field seen yet.
    for (const platform::TextField* f : fields)
        size = size == 0 ? f->style().size : std::min(size, f->style().size);
    for (platform::TextField* f : fields) {
        platform::TextStyle style = f->style();
        style.size = size;
        // A changed size ends that field's fitting, so call this again after new texts are set.
        f->setStyle(style);
    }
}

platform::Clip* backButton(platform::Clip* page, double x, std::function<QString()> name) {
    auto* back = new platform::Clip(page, QStringLiteral("backBtn"));
    back->setAccessible({.role = QAccessible::Button, .name = std::move(name)});
    back->setX(x);
    new platform::Picture(back, QStringLiteral("icon"), QStringLiteral("chooserControls"),
                          QStringLiteral("back"));
    back->setHitArea(QRectF(-30, -30, 60, 60));
    back->setMouseChildren(false);
    return back;
}

platform::Clip* row(platform::Clip* parent, const QString& name, const QRectF& rect) {
    QLinearGradient glass(0, rect.top(), 0, rect.bottom());
    glass.setColorAt(0, QColor(44, 53, 88, 235));
    glass.setColorAt(1, QColor(28, 34, 62, 235));
    auto* r = new platform::Panel(parent, name, rect, glass, 16);
    r->setPen(QPen(QColor(255, 255, 255, 34), 1));
    r->setTouchTransparent();
    return r;
}

platform::Clip* card(platform::Clip* popUp, const QRectF& rect, double radius) {
    QLinearGradient glass(0, rect.top(), 0, rect.bottom());
    glass.setColorAt(0, QColor(44, 53, 88, 250));
    glass.setColorAt(1, QColor(17, 21, 39, 252));
    auto* c = new platform::Panel(popUp, QStringLiteral("card"), rect, glass, radius);
    c->setPen(QPen(QColor(255, 255, 255, 46), 1));
    c->setHitArea(rect);
    return c;
}

} // namespace platform::PageParts
