#include "model/Preferences.h"

#include "model/FramedXml.h"
#include "model/Model.h"
#include "platform/io/Clock.h"

#include <QLocale>
#include <QRandomGenerator>

using FramedXml::Element;
using FramedXml::element;
using FramedXml::textElement;

const QString Preferences::rootName = QStringLiteral("tovrinPref");

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString cityElements(const QStringList& cities) {
    QString out;
    for (const QString& city : cities)
        out += textElement(QStringLiteral("city"), city);
    return out;
}

// The text of a child, or nothing when the child is absent.
std::optional<QString> textOf(const Element* parent, QStringView name) {
    if (!parent)
        return std::nullopt;
    const Element* e = parent->child(name);
    if (!e)
        return std::nullopt;
    return e->text;
}

} // namespace

Preferences::Preferences(platform::Storage& storage, platform::Clock& clock, PreferencesHost& host,
                         QRandomGenerator* random)
    : storage_(storage), clock_(clock), host_(host),
      random_(random ? random : QRandomGenerator::global()), goOn_(clock, 0) {
    goOn_.onTimeout = [this] { host_.applyPreferences(true); };
}

void Preferences::initPreferences() {
    if (storage_.exists(Model::PREFERENCES_XML)) {
        readPreferences();
        return;
    }
    host_.startTutorial();
    writePreferencesAndGo();
}

bool Preferences::writePreferenceNow() {
    Model& m = Model::instance();
    if (m.uniqueUserID.isEmpty())
        m.uniqueUserID = generateUniqueUserID();
    // A text too long for the file's count is not written: the old file stays whole and the
    // model keeps the new values for this run.
    const std::optional<QByteArray> bytes = platform::FramedString::encode(preferencesText(m));
    const bool written = bytes && storage_.write(Model::PREFERENCES_XML, *bytes);
    host_.updateAdEverElem();
    return written;
}

bool Preferences::writePreferences() {
    return writePreferenceNow();
}

void Preferences::writePreferencesAndGo() {
    if (writePreferenceNow()) {
        readPreferences();
        return;
    }
    // Reading back a file that did not take the model would lose it (or, for a missing id,
    // rewrite forever): go on from the model as the read would have, as late as a read.
    goOn_.start();
}

void Preferences::readPreferences() {
    load_ = storage_.load(Model::PREFERENCES_XML,
                          [this](std::optional<QByteArray> bytes) { onPreferencesLoad(bytes); });
}

void Preferences::onPreferencesLoad(const std::optional<QByteArray>& bytes) {
    const std::optional<Element> root = FramedXml::read(bytes, rootName);
    if (!root) {
        recoverFromDamage();
        return;
    }
    damagedReads_ = 0;
    const bool idMissing = readInto(*root);
    // Without an id the weather waits for the second read, which finds one.
    host_.applyPreferences(!idMissing);
    if (idMissing) {
        Model::instance().uniqueUserID = generateUniqueUserID();
        writePreferencesAndGo();
    }
}

bool Preferences::readInto(const Element& root) {
    Model& m = Model::instance();

    const QString lang = textOf(&root, u"lang").value_or(QString());
    m.lang = lang.isEmpty() ? QStringLiteral("default") : lang;

    m.miaLocalita = textOf(&root, u"defaultCity").value_or(QString());

    const Element* favcity = root.child(u"favcity");
    m.favouriteCity = favcity ? favcity->childTexts(u"city") : QStringList();

    // A version we cannot read as a number may be an old one: show the tutorial again.
    const std::optional<QString> tutorialVer = textOf(&root, u"tutorialVer");
    bool isNumber = false;
    const double seen = tutorialVer ? tutorialVer->trimmed().toDouble(&isNumber) : 0;
    if (!isNumber || seen < m.tutorialVersion)
        host_.startTutorial();

    m.coordinates = textOf(&root, u"defaultCoordinates").value_or(QString());

    // Every widget knows two unit systems; anything else would leave them half drawn.
    const QString units = textOf(&root, u"units").value_or(QStringLiteral("metric"));
    m.units = units == u"imperial" ? units : QStringLiteral("metric");

    // Missing means a file from before the choice of service existed: World Weather Online.
    // A code that names no adapter gets the same, so the next write stores a real one.
    const QString service =
        textOf(&root, u"meteoService").value_or(QStringLiteral("serviceMeteo0"));
    m.meteoService = m.meteoServices.contains(service) ? service : m.meteoServices.first();

    m.uniqueUserID = textOf(&root, u"uniqueUserID").value_or(QString());

    if (const auto vibra = textOf(&root, u"vibraMode"))
        m.vibraMode = *vibra == u"true";

    // Values the sub-menu has no button for keep the model's own.
    const QString startMode = textOf(&root, u"socialMeteoStartMode").value_or(QString());
    if (m.socialMeteoModeObjs.contains(startMode))
        m.socialMeteoStartMode = startMode;
    const QString last = textOf(&root, u"socialMeteoLast").value_or(QString());
    if (last == u"true" || last == u"false")
        m.socialMeteoLast = last;

    const Element* adMob = root.child(u"adMob");
    m.showADMob = textOf(adMob, u"adPage") == u"true";
    m.showCityADMob = textOf(adMob, u"adCity") == u"true";
    m.showEverADMob = textOf(adMob, u"adEver") == u"true";
    const std::optional<QString> adIntN = textOf(adMob, u"adIntN");
    m.showNumMaxInterst = adIntN ? FramedXml::leadingInteger(*adIntN, false) : 2;

    m.menuBtn = textOf(&root, u"menuBtn") == u"true";

    return m.uniqueUserID.isEmpty();
}

void Preferences::recoverFromDamage() {
    // Keep what could not be read for inspection, and start afresh rather than stop here at
    // every start from now on.
    if (storage_.exists(Model::PREFERENCES_XML))
        storage_.setAside(Model::PREFERENCES_XML);
    if (++damagedReads_ > 1) {
        host_.applyPreferences(true);
        return;
    }
    host_.startTutorial();
    writePreferencesAndGo();
}

QString Preferences::generateUniqueUserID() const {
    return uniqueUserID(clock_.epochMs(), random_->generateDouble());
}

QString Preferences::uniqueUserID(qint64 epochMs, double r) {
    if (!(r >= 0 && r < 1))
        r = 0;
    // The fraction's digits as its shortest decimal form has them, never an exponent.
    const QString fraction = QString::number(r, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = fraction.indexOf(QLatin1Char('.'));
    const QString digits = dot < 0 ? QString() : fraction.mid(dot + 1, 9);
    return QStringLiteral("uid") + QString::number(epochMs) + QLatin1Char('.') + digits;
}

QString Preferences::favArray() const {
    return cityElements(Model::instance().favouriteCity);
}

QString Preferences::preferencesText(const Model& m) {
    const QString adMob =
        textElement(QStringLiteral("adPage"), boolText(m.showADMob)) +
        textElement(QStringLiteral("adCity"), boolText(m.showCityADMob)) +
        textElement(QStringLiteral("adEver"), boolText(m.showEverADMob)) +
        textElement(QStringLiteral("adIntN"), QString::number(m.showNumMaxInterst));
    return element(
        rootName,
        textElement(QStringLiteral("defaultCity"), m.miaLocalita) +
            textElement(QStringLiteral("defaultCoordinates"), m.coordinates) +
            textElement(QStringLiteral("units"), m.units) +
            textElement(QStringLiteral("meteoService"), m.meteoService) +
            textElement(QStringLiteral("uniqueUserID"), m.uniqueUserID) +
            textElement(QStringLiteral("socialMeteoStartMode"), m.socialMeteoStartMode) +
            textElement(QStringLiteral("socialMeteoLast"), m.socialMeteoLast) +
            textElement(QStringLiteral("vibraMode"), boolText(m.vibraMode)) +
            element(QStringLiteral("adMob"), adMob) +
            textElement(QStringLiteral("menuBtn"), boolText(m.menuBtn)) +
            element(QStringLiteral("favcity"), cityElements(m.favouriteCity)) +
            textElement(QStringLiteral("tutorialVer"), QString::number(m.tutorialVersion)) +
            textElement(QStringLiteral("lang"), m.lang));
}
