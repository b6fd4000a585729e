// brevant-artsheet: renders the art so it can be looked at.
//
//   brevant-artsheet sheet FILE.png            every condition picture with its label
//   brevant-artsheet preview FILE.png [WxH]    the home art on a screen of WxH pixels (480x800)
//   brevant-artsheet parts FILE.png            the thermometer, drops, indicators and logo

#include "ArtBook.h"
#include "ContactSheet.h"
#include "HomePreview.h"
#include "PartsSheet.h"
#include "SheetStyle.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QRegularExpression>
#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: brevant-artsheet sheet FILE.png\n"
               "       brevant-artsheet preview FILE.png [WxH]\n"
               "       brevant-artsheet parts FILE.png\n",
               stderr);
    return 2;
}

// "WxH" with both sides between 1 and 8192 pixels, else an empty size.
QSize parseSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const int w = match.captured(1).toInt(), h = match.captured(2).toInt();
    if (w < 1 || h < 1 || w > 8192 || h > 8192)
        return {};
    return {w, h};
}

int fail(const QString& message) {
    std::fprintf(stderr, "brevant-artsheet: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.size() > 3)
        return usage();
    const QString& command = args[0];
    const QString& output = args[1];
    if (args.size() == 3 && command != QLatin1String("preview"))
        return usage();
    if (!SheetStyle::loadFonts())
        return fail(QStringLiteral("the embedded fonts are missing from the resources"));

    ArtBook art;
    QImage image;
    if (command == QLatin1String("sheet")) {
        image = ContactSheet::render(art);
    } else if (command == QLatin1String("preview")) {
        const QSize size = args.size() == 3 ? parseSize(args[2]) : QSize(480, 800);
        if (size.isEmpty())
            return fail(
                QStringLiteral("the size must be WxH, 1 to 8192 pixels a side: %1").arg(args[2]));
        image = HomePreview::render(art, size);
    } else if (command == QLatin1String("parts")) {
        image = PartsSheet::render(art);
    } else {
        return usage();
    }
    // A picture with a missing piece would mislead whoever looks at it: refuse to write it.
    if (!art.errors().isEmpty() || image.isNull())
        return fail(art.errors().isEmpty() ? QStringLiteral("nothing to draw")
                                           : art.errors().join("; "));
    QImageWriter writer(output, "png");
    if (!writer.write(image))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, writer.errorString()));
    std::printf("%s %dx%d\n", qPrintable(output), image.width(), image.height());
    return 0;
}
