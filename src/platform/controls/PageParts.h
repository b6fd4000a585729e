#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>

namespace platform {
class Clip;
class TextField;
} // namespace platform

namespace platform {

// What the full-screen pages share in their look: the dark backdrop that covers the screen
// and takes every touch on it, the title, the round back button and the rows.
namespace PageParts {
// The light text on the dark glass, its quieter shade, and the accent of the controls.
inline const QColor ink{236, 240, 250};
inline const QColor soft{172, 182, 208};
inline const QColor accent{0xEE, 0x5A, 0x3C};

// Covers the page's whole area, margins included, in the page's coordinates.
platform::Clip* backdrop(platform::Clip* page, const QRectF& area);
// A clip `pageTitle` holding the title text `txt`, centred on x.
platform::Clip* title(platform::Clip* page, double x);
platform::TextField* titleText(platform::Clip* pageTitle);
void setTitle(platform::Clip* pageTitle, const QString& text);
// Sets a text in the given size, or smaller when the long words of a language do not fit its
// field: smaller rather than cut.
void fitText(platform::TextField* field, const QString& text, double size);
// Texts that read as a pair take one size: that of the one that had to shrink most.
void shareSize(std::initializer_list<platform::TextField*> fields);
// A round back button; `name` is what assistive technology reads of it.
platform::Clip* backButton(platform::Clip* page, double x, std::function<QString()> name);
// A rounded row of the options' dark glass.
platform::Clip* row(platform::Clip* parent, const QString& name, const QRectF& rect);
// A pop-up's card `card`, of the menu's dark glass, a little lighter at the top; it keeps
// the touches that fall on it, so the screen beneath never takes them.
platform::Clip* card(platform::Clip* popUp, const QRectF& rect, double radius);
} // namespace PageParts

} // namespace platform
