/*
 * Turns the markup into HTML for Qt or into plain text, both through one scanner. scan cuts the
 * input into text and known tags and hands them, in order, to two callbacks that append to the
 * output. toQtHtml also counts open elements, so that as many are closed as were opened, while
 * toPlainText keeps only text and line breaks.
 */
#include "platform/drawing/Markup.h"

#include "platform/drawing/Fonts.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform::Markup {

namespace {

// The ampersand entity is decoded last, so "&amp;lt;" ends as the text "&lt;"; decoded first, it
// would go on to become "<".
QString decodeEntities(QString s) {
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return s.replace("&amp;", "&");
}

QString attribute(const QString& tag, const QString& name) {
    static const QRegularExpression re(R"re((\w+)\s*=\s*(?:'([^']*)'|"([^"]*)"|([^\s>]+)))re");
    for (auto it = re.globalMatch(tag); it.hasNext();) {
        const auto m = it.next();
        // Names compare without regard to case and the first match wins. The value is whichever
        // group matched: single-quoted, double-quoted or bare.
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return !m.captured(2).isNull()   ? m.captured(2)
                   : !m.captured(3).isNull() ? m.captured(3)
                                             : m.captured(4);
    }
    return {};
}

// A span comes back even when no attribute is usable, because toQtHtml counts each opening font
// tag and later writes a closing span for it.
QString fontSpan(const QString& tag) {
    QStringList style;
    // Only the leading number is kept: "12.5pt" gives 12.5px, and "big" gives no size at all.
    static const QRegularExpression leadingNumber(R"(^\s*(\d+(?:\.\d+)?))");
    if (const auto m = leadingNumber.match(attribute(tag, "size")); m.hasMatch())
        style << QStringLiteral("font-size:%1px").arg(m.captured(1));
    if (const QString face = attribute(tag, "face"); !face.isEmpty()) {
        QStringList quoted;
        for (const QString& f : Fonts::families(face))
            quoted << "'" + f + "'";
        style << "font-family:" + quoted.join(',');
    }
    // A colour must be "#" and six hex digits; a name such as "red" is dropped.
    static const QRegularExpression hexColour("^#[0-9a-fA-F]{6}$");
    if (const QString c = attribute(tag, "color"); hexColour.match(c).hasMatch())
        style << "color:" + c;
    return "<span style=\"" + style.join(';') + "\">";
}

// Tokens: the tags we know and the text between them.
template <class OnText, class OnTag> void scan(const QString& m, OnText onText, OnTag onTag) {
    // The word boundary keeps a br tag from being read as b, and leaves a tag named body as text.
    static const QRegularExpression tag(R"(<\s*(/?)\s*(b|font|br)\b([^<>]*)>)",
                                        QRegularExpression::CaseInsensitiveOption);
    qsizetype at = 0;
    for (auto it = tag.globalMatch(m); it.hasNext();) {
        const auto t = it.next();
        onText(m.mid(at, t.capturedStart() - at));
        onTag(t.captured(2).toLower(), !t.captured(1).isEmpty(), t.captured(0));
        at = t.capturedEnd();
    }
    onText(m.mid(at));
}

} // namespace

QString toQtHtml(const QString& markup) {
    QString out;
    int openFonts = 0, openBold = 0;
    // Text is decoded before it is escaped: "&lt;" becomes "<" and then "&lt;" again, where
    // escaping alone would give "&amp;lt;".
    scan(
        markup, [&](const QString& text) { out += decodeEntities(text).toHtmlEscaped(); },
        [&](const QString& name, bool closing, const QString& whole) {
            if (name == "br") {
                out += "<br/>";
            } else if (name == "b") {
                if (!closing)
                    ++openBold, out += "<b>";
                else if (openBold > 0)
                    --openBold, out += "</b>";
            } else if (!closing) {
                ++openFonts;
                out += fontSpan(whole);
            } else if (openFonts > 0) {
                // A closing font tag with none open is skipped, since its closing span would end
                // the outer pre-wrap span early.
                --openFonts;
                out += "</span>";
            }
        });
    while (openFonts-- > 0)
        out += "</span>";
    while (openBold-- > 0)
        out += "</b>";
    // Keep runs of spaces as they are, as the texts' authors laid them out.
    return "<span style=\"white-space:pre-wrap\">" + out + "</span>";
}

QString toPlainText(const QString& markup) {
    QString out;
    scan(
        markup, [&](const QString& text) { out += decodeEntities(text); },
        [&](const QString& name, bool, const QString&) {
            // A closing br tag counts as a line break too, as in toQtHtml. The decoded text around
            // it stays unescaped, so the result is not HTML.
            if (name == "br")
                out += '\n';
        });
    return out;
}

} // namespace platform::Markup
