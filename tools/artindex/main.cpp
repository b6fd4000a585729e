// brevant-artindex OUTPUT FILE...: the index of the given SVG files, by file name, for
// platform::Art. A file that is no well-formed SVG is left out, so that the app finds it
// invalid by itself, as it would any other file. The bounds of each frame are those of the SVG
// renderer the app is built with, so the app finds the same without parsing the file.

#include "platform/drawing/ArtIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brevant-artindex OUTPUT FILE...\n");
        return 2;
    }
    // The renderer lays out any text of a drawing, which takes the fonts of an application.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<platform::ArtIndex::Entry> entries;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "brevant-artindex: cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray svg = in.readAll();
        auto outline = platform::ArtIndex::outline(svg);
        if (QSvgRenderer renderer(svg); outline && renderer.isValid())
            for (const QString& frame : outline->frames)
                if (renderer.elementExists(frame))
                    outline->bounds.insert(frame, renderer.boundsOnElement(frame));
        const platform::ArtIndex::Entry entry{QFileInfo(path).fileName(),
                                              outline.value_or(platform::ArtIndex::Outline{})};
        if (!outline)
            std::fprintf(stderr, "brevant-artindex: %s is no well-formed SVG, left out\n", argv[i]);
        else if (!platform::ArtIndex::encodable(entry))
            std::fprintf(stderr,
                         "brevant-artindex: %s has a name or id with a tab or line break, "
                         "left out\n",
                         argv[i]);
        else
            entries << entry;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(platform::ArtIndex::encode(entries)) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "brevant-artindex: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
