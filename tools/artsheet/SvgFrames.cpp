/*
 * Streams through the XML counting element depth and collects ids at depth 2 alone, so ids nested
 * deeper are not taken for frames.
 */
#include "SvgFrames.h"

#include <QXmlStreamReader>

QStringList SvgFrames::ids(const QByteArray& svg, QString* error) {
    QXmlStreamReader xml(svg);
    QStringList found;
    int depth = 0;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                sawRoot = xml.name() == QLatin1String("svg");
                // Another root ends the reading with sawRoot still false, which becomes the error
                // below.
                if (!sawRoot)
                    break;
            } else if (depth == 2 && xml.name() != QLatin1String("defs")) {
                const auto id = xml.attributes().value(QLatin1String("id"));
                if (!id.isEmpty())
                    found << id.toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    QString problem;
    // A parse error comes first, since broken text may also have no root.
    if (xml.hasError())
        problem = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    else if (!sawRoot)
        problem = QStringLiteral("the document has no <svg> root");
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        // Ids gathered before a late error are dropped, never returned in part.
        return {};
    }
    return found;
}
