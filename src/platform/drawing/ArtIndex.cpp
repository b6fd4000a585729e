#include "platform/drawing/ArtIndex.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The viewBox of the root element, when it has four finite numbers.
std::optional<QRectF> viewBoxOf(const QXmlStreamAttributes& attributes) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts =
        attributes.value(QLatin1String("viewBox")).toString().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace

std::optional<ArtIndex::Outline> ArtIndex::outline(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("svg"))
        return std::nullopt;
    Outline outline;
    outline.viewBox = viewBoxOf(xml.attributes());
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("id"))
            outline.frames << xml.attributes().value(QLatin1String("id")).toString();
        // Skipped, but read all the same: a file that is not well-formed is no picture.
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return std::nullopt;
    return outline;
}

bool ArtIndex::encodable(const Entry& entry) {
    const auto fits = [](const QString& s) {
        return !s.contains('\t') && !s.contains('\n') && !s.contains('\r');
    };
    const auto idFits = [&](const QString& id) { return fits(id) && !id.contains(' '); };
    return !entry.first.isEmpty() && fits(entry.first) &&
           std::all_of(entry.second.frames.begin(), entry.second.frames.end(), idFits);
}

namespace {

// Four numbers, with every digit a double holds, so that they read back the same.
QByteArray textOf(const QRectF& box) {
    QByteArray out;
    for (double v : {box.x(), box.y(), box.width(), box.height()})
        out += QByteArray::number(v, 'g', 17) + ' ';
    out.chop(1);
    return out;
}

} // namespace

// A line: the name, the viewBox as four numbers (or nothing), then each frame id, with the four
// numbers of its bounds after a space when they are known, separated by tabs.
QByteArray ArtIndex::encode(const QList<Entry>& entries) {
    QByteArray out;
    for (const Entry& entry : entries) {
        if (!encodable(entry))
            continue;
        out += entry.first.toUtf8() + '\t';
        if (const auto& box = entry.second.viewBox)
            out += textOf(*box);
        for (const QString& frame : entry.second.frames) {
            out += '\t' + frame.toUtf8();
            if (auto b = entry.second.bounds.constFind(frame); b != entry.second.bounds.constEnd())
                out += ' ' + textOf(*b);
        }
        out += '\n';
    }
    return out;
}

namespace {

// The text up to the next `separator` (or the end), taken off the front of `rest`.
QByteArrayView take(QByteArrayView& rest, char separator) {
    const qsizetype at = rest.indexOf(separator);
    const QByteArrayView field = at < 0 ? rest : rest.first(at);
    rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
    return field;
}

std::optional<QRectF> boxOf(QByteArrayView text) {
    double v[4];
    for (double& n : v) {
        bool ok = false;
        n = take(text, ' ').toDouble(&ok);
        if (!ok || !std::isfinite(n))
            return std::nullopt;
    }
    if (!text.isNull())
        return std::nullopt; // more than four numbers
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace

QHash<QString, ArtIndex::Outline> ArtIndex::decode(const QByteArray& index, const QString& folder) {
    QHash<QString, Outline> entries;
    QByteArrayView rest(index);
    // What follows the last line break is nothing, or a line cut short: left out either way.
    rest.truncate(rest.lastIndexOf('\n') + 1);
    while (!rest.isEmpty()) {
        QByteArrayView line = take(rest, '\n');
        const QByteArrayView name = take(line, '\t');
        if (name.isEmpty() || line.isNull())
            continue; // no name, or no viewBox field
        Outline outline;
        if (const QByteArrayView box = take(line, '\t'); !box.isEmpty()) {
            outline.viewBox = boxOf(box);
            if (!outline.viewBox)
                continue;
        }
        bool whole = true;
        while (!line.isNull() && whole) {
            QByteArrayView field = take(line, '\t');
            const QString id = QString::fromUtf8(take(field, ' '));
            outline.frames << id;
            if (!field.isNull()) {
                const auto box = boxOf(field);
                whole = box.has_value();
                if (whole)
                    outline.bounds.insert(id, *box);
            }
        }
        if (whole)
            entries.insert(folder + QString::fromUtf8(name), std::move(outline));
    }
    return entries;
}

} // namespace platform
