#pragma once

#include <QString>

namespace platform {

// Converts the app's small rich-text markup (<b>, <font size='N' face='F' color='#RRGGBB'>
// with N in pixels, <br />) into the HTML subset Qt renders. Anything else that looks like a
// tag is shown as text, so a text from outside can never inject markup.
namespace Markup {
QString toQtHtml(const QString& markup);
// The text a reader sees: tags removed, line breaks as "\n".
QString toPlainText(const QString& markup);
} // namespace Markup

} // namespace platform
