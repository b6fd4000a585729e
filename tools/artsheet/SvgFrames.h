#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The labelled frames of an SVG clip: the ids of the root's element children, in document order.
class SvgFrames {
public:
    // Empty, with `error` set, when the document is not well-formed XML or has no <svg> root.
    static QStringList ids(const QByteArray& svg, QString* error = nullptr);
};
