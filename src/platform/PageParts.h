#pragma once

#include <QRectF>
#include <QString>

namespace platform {
class Clip;
class TextField;
} // namespace platform

namespace platform {

// What the full-screen pages share in their look: the dark backdrop that covers the screen
// and takes every touch on it, the title, the round back button and the rows.
namespace PageParts {
// Covers the page's whole area, margins included, in the page's coordinates.
platform::Clip* backdrop(platform::Clip* page, const QRectF& area);
// A clip `pageTitle` holding the title text `txt`, centred on x.
platform::Clip* title(platform::Clip* page, double x);
platform::TextField* titleText(platform::Clip* pageTitle);
void setTitle(platform::Clip* pageTitle, const QString& text);
// Sets a text in the given size, or smaller when the long words of a language do not fit its
// field: smaller rather than cut.
void fitText(platform::TextField* field, const QString& text, double size);
// A round back button.
platform::Clip* backButton(platform::Clip* page, double x);
// A rounded row of the options' dark glass.
platform::Clip* row(platform::Clip* parent, const QString& name, const QRectF& rect);
} // namespace PageParts

} // namespace platform
