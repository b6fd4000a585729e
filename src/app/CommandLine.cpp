/*
 * Turns the program's arguments into a CommandLine value, or into an error message followed by the
 * usage. The option objects are shared by parsing and by the help text through describe(), so the
 * help lists the options that are accepted. The parser checks names and missing values; parse()
 * then checks the size and the language itself and copies the rest as given. Nothing here prints
 * or exits: the caller reads request, or the error, and acts on it.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Displays this help."));
const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Displays version information."));
const QCommandLineOption headlessOption(QStringLiteral("headless"),
                                        QStringLiteral("Runs without a window, on the offscreen "
                                                       "platform."));
const QCommandLineOption sizeOption(QStringLiteral("size"),
                                    QStringLiteral("The screen in device pixels (default "
                                                   "480x800, or the whole screen on Wayland); "
                                                   "a landscape size is held in portrait."),
                                    QStringLiteral("WxH"));
const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                       QStringLiteral("The app's private folder (default: "
                                                      "$XDG_DATA_HOME/brevant/brevant)."),
                                       QStringLiteral("DIR"));
const QCommandLineOption configOption(QStringLiteral("config"),
                                      QStringLiteral("A settings file laid over the built-in "
                                                     "settings and the user's "
                                                     "$XDG_CONFIG_HOME/brevant/brevant.ini."),
                                      QStringLiteral("FILE"));
const QCommandLineOption langOption(QStringLiteral("lang"),
                                    QStringLiteral("The device language reported to the app, "
                                                   "such as de, pt-BR or pt_BR (default: the "
                                                   "system's)."),
                                    QStringLiteral("CODE"));
const QCommandLineOption scriptOption(QStringLiteral("script"),
                                      QStringLiteral("Drives the app with the commands of FILE "
                                                     "once its first frame is painted."),
                                      QStringLiteral("FILE"));

// An option missing from the list below is refused as unknown, even if parse() asks for it.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Brevant, a weather clock: an analogue watch face with the weather of "
                       "one city."));
    // With this mode "-lang de" means the same as "--lang de"; otherwise Qt would read it as the
    // short options l, a, n and g.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({helpOption, versionOption, headlessOption, sizeOption, dataDirOption,
                       configOption, langOption, scriptOption});
}

// A language tag as people write it (pt, pt-BR, pt_BR, even pt_BR.UTF-8 from $LANG) reduced
// to the language alone, which is all the language packs are keyed by.
std::optional<QString> primaryLanguage(const QString& tag) {
    // Anchored at the very end: "$" alone would let a trailing newline through.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        "([A-Za-z]{2,3})([-_][A-Za-z0-9]{1,8})*(\\.[A-Za-z0-9-]{1,20})?(@[A-Za-z0-9]{1,20})?")));
    // The first group takes two or three letters and must be followed by a separator or the end.
    // So "pt_BR.UTF-8" gives "pt", while "C" and "english" do not match.
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return std::nullopt;
    // Lower case, so "PT" and "pt" select the same pack.
    return m.captured(1).toLower();
}

} // namespace

QString CommandLine::usage() {
    return QStringLiteral("usage: brevant [--headless] [--size WxH] [--data-dir DIR] "
                          "[--config FILE] [--lang CODE] [--script FILE]\n"
                          "       brevant --help | --version");
}

QString CommandLine::helpText() {
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

QString CommandLine::versionText() {
    return QStringLiteral("brevant %1\n").arg(QStringLiteral(BREVANT_VERSION));
}

// The first element of args must be the program's name, as in QCoreApplication::arguments(),
// because Qt's parser skips it.
std::optional<CommandLine> CommandLine::parse(const QStringList& args, QString* error) {
    // The error pointer may be null. The lambda returns nullopt, so a check can refuse the
    // arguments in one statement.
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg + "\n" + usage();
        return std::nullopt;
    };
    QCommandLineParser parser;
    describe(parser);
    // QCommandLineParser::parse reports a mistake through errorText, unlike process(), which would
    // end the program.
    if (!parser.parse(args))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail("unknown argument " + parser.positionalArguments().first());

    CommandLine cl;
    // Help wins when both are given. The checks below still run, so "--help --size 1x1" is an
    // error and not a help request.
    if (parser.isSet(helpOption))
        cl.request = Request::Help;
    else if (parser.isSet(versionOption))
        cl.request = Request::Version;
    cl.headless = parser.isSet(headlessOption);
    if (parser.isSet(sizeOption)) {
        // Two to five digits keep toInt far from overflow; the real limits are tested below.
        // "10x800" passes this pattern and is then refused because 10 is less than 16.
        static const QRegularExpression re(
            QRegularExpression::anchoredPattern(QStringLiteral("(\\d{2,5})x(\\d{2,5})")));
        const auto m = re.match(parser.value(sizeOption));
        if (!m.hasMatch())
            return fail("--size takes WxH, for example 480x800");
        cl.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        if (cl.size.width() < 16 || cl.size.height() < 16 || cl.size.width() > 8192 ||
            cl.size.height() > 8192)
            return fail("--size must lie between 16x16 and 8192x8192");
        cl.sizeGiven = true;
    }
    // An option that was not given yields an empty string, which leaves the choice of a default to
    // the caller.
    cl.dataDir = parser.value(dataDirOption);
    cl.config = parser.value(configOption);
    cl.script = parser.value(scriptOption);
    // Asking isSet first tells a missing option, which leaves lang empty, from an empty value,
    // which is refused.
    if (parser.isSet(langOption)) {
        const auto lang = primaryLanguage(parser.value(langOption));
        if (!lang)
            return fail("--lang takes a language code, for example de, pt-BR or pt_BR");
        cl.lang = *lang;
    }
    return cl;
}
