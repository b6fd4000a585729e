// brevant-iconrender: renders the app's scalable icon to the PNG sizes of the icon theme, at
// build time, with the same SVG renderer the app draws its art with.
//
//   brevant-iconrender ICON.svg OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "brevant-iconrender: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: brevant-iconrender ICON.svg OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer svg(svgPath);
    if (!svg.isValid())
        return fail(svgPath + " is not a readable SVG file");
    const QString name = QFileInfo(svgPath).completeBaseName();
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 8 || size > 1024)
            return fail(QStringLiteral("size %1 is not from 8 to 1024").arg(argv[i]));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        if (!QDir().mkpath(dir))
            return fail("cannot make " + dir);
        const QString file = dir + '/' + name + QStringLiteral(".png");
        if (!image.save(file, "PNG"))
            return fail("cannot write " + file);
    }
    return 0;
}
