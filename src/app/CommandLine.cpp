#include "app/CommandLine.h"

#include <QRegularExpression>

QString CommandLine::usage() {
    return QStringLiteral("usage: brevant [--headless] [--size WxH] [--data-dir DIR] "
                          "[--config FILE] [--lang CODE] [--script FILE]");
}

std::optional<CommandLine> CommandLine::parse(const QStringList& args, QString* error) {
    CommandLine cl;
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg + "\n" + usage();
        return std::nullopt;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--size" || a == "--data-dir" || a == "--config" || a == "--lang" ||
                   a == "--script") {
            const auto v = value();
            if (!v)
                return fail(a + " needs a value");
            if (a == "--size") {
                static const QRegularExpression re("^(\\d{2,5})x(\\d{2,5})$");
                const auto m = re.match(*v);
                if (!m.hasMatch())
                    return fail("--size takes WxH, for example 480x800");
                cl.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
                if (cl.size.width() < 16 || cl.size.height() < 16 || cl.size.width() > 8192 ||
                    cl.size.height() > 8192)
                    return fail("--size must lie between 16x16 and 8192x8192");
            } else if (a == "--data-dir") {
                cl.dataDir = *v;
            } else if (a == "--config") {
                cl.config = *v;
            } else if (a == "--lang") {
                cl.lang = *v;
            } else {
                cl.script = *v;
            }
        } else if (a == "--help" || a == "-h") {
            return fail(QStringLiteral("Brevant, a weather clock."));
        } else {
            return fail("unknown argument " + a);
        }
    }
    return cl;
}
