#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace platform {

// What Art knows of an SVG file before drawing it: the root's viewBox and the ids of its
// top-level groups. Reading them means tokenising the whole file, so for the embedded art it is
// done once, at build time, into an index that the app reads in place of the files. The build's
// index also holds where each of those groups is drawn, which takes the SVG renderer, so that
// a picture of one of them that is kept from an earlier run needs no parse of its file.
class ArtIndex {
public:
    struct Outline {
        std::optional<QRectF> viewBox;
        QStringList frames;
        QHash<QString, QRectF> bounds; // of frames, as the SVG renderer gives them
        bool operator==(const Outline&) const = default;
    };
    using Entry = std::pair<QString, Outline>; // file name, relative to the index's folder

    // Nothing when the data is not well-formed XML with an <svg> root.
    static std::optional<Outline> outline(const QByteArray& svg);

    // One line per file. A name or id that a line cannot hold (a tab, a line break, or a space
    // in an id) leaves its file out, so that the app reads that file itself.
    static QByteArray encode(const QList<Entry>& entries);
    // The entries of well-formed lines, by `folder` and name; any other line is skipped.
    static QHash<QString, Outline> decode(const QByteArray& index, const QString& folder = {});
    static bool encodable(const Entry& entry);
};

} // namespace platform
