#include "model/Preferences.h"

#include "model/FramedXml.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "weather/ServiceMeteo.h"

#include <QLocale>
#include <QRandomGenerator>

using FramedXml::Element;
using FramedXml::element;
using FramedXml::textElement;

namespace {

const QString rootName = QStringLiteral("tovrinPref");

template <typename Fn, typename... Args> void call(const Fn& fn, Args&&... args) {
    if (fn)
        fn(std::forward<Args>(args)...);
}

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

Preferences::Preferences(platform::Storage& storage, platform::Clock& clock, Hooks hooks)
    : storage_(storage), clock_(clock), hooks_(std::move(hooks)) {}

Preferences::~Preferences() {
    *alive_ = false;
}

void Preferences::initPreferences() {
    if (storage_.exists(Model::PREFERENCES_XML)) {
        readPreferences();
        return;
    }
    call(hooks_.startTutorial);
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
    call(hooks_.updateAdEverElem);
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
    std::weak_ptr<bool> alive = alive_;
    clock_.post([this, alive] {
        if (const auto a = alive.lock(); !a || !*a)
            return;
        applySettings();
        requestWeather();
    });
}

void Preferences::readPreferences() {
    std::weak_ptr<bool> alive = alive_;
    storage_.load(Model::PREFERENCES_XML, [this, alive](std::optional<QByteArray> bytes) {
        if (const auto a = alive.lock(); !a || !*a)
            return;
        onPreferencesLoad(bytes);
    });
}

void Preferences::onPreferencesLoad(const std::optional<QByteArray>& bytes) {
    const std::optional<Element> root = FramedXml::read(bytes, rootName);
    if (!root) {
        recoverFromDamage();
        return;
    }
    damagedReads_ = 0;
    const bool idMissing = readInto(*root);
    applySettings();
    if (idMissing) {
        // The second read finds the id and requests the weather.
        Model::instance().uniqueUserID = generateUniqueUserID();
        writePreferencesAndGo();
        return;
    }
    requestWeather();
}

bool Preferences::readInto(const Element& root) {
    Model& m = Model::instance();

    const QString lang = textOf(&root, u"lang").value_or(QString());
    m.lang = lang.isEmpty() ? QStringLiteral("default") : lang;

    m.miaLocalita = textOf(&root, u"defaultCity").value_or(QString());
    call(hooks_.setChooserCity, m.miaLocalita);

    const Element* favcity = root.child(u"favcity");
    m.favouriteCity = favcity ? favcity->childTexts(u"city") : QStringList();

    // A version we cannot read as a number may be an old one: show the tutorial again.
    const std::optional<QString> tutorialVer = textOf(&root, u"tutorialVer");
    bool isNumber = false;
    const double seen = tutorialVer ? tutorialVer->trimmed().toDouble(&isNumber) : 0;
    if (!isNumber || seen < m.tutorialVersion)
        call(hooks_.startTutorial);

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

void Preferences::applySettings() {
    Model& m = Model::instance();
    ServiceMeteo* adapter = hooks_.adapterFor ? hooks_.adapterFor(m.meteoService) : nullptr;

    call(hooks_.showCity, m.miaLocalita);
    call(hooks_.showUnits, m.units);
    call(hooks_.selectMeteoService, m.meteoService);
    if (adapter)
        call(hooks_.showServiceName, adapter->smName);
    call(hooks_.updateMenuBtnSwitch);
    call(hooks_.setMenuBtnVisible, m.menuBtn);
    call(hooks_.selectSocialStartMode, m.socialMeteoStartMode);

    if (adapter) {
        m.currServiceMeteo = adapter;
        call(hooks_.useAdapter, *adapter);
    }

    call(hooks_.updateAdEverElem);

    const QString& mode = m.socialMeteoStartMode;
    const bool open = mode == u"show" || (mode == u"last" && m.socialMeteoLast == u"true");
    call(hooks_.setSocialPanelOpen, open);
    call(hooks_.setSocialButtonOpen, !open);
}

void Preferences::recoverFromDamage() {
    // Keep what could not be read for inspection, and start afresh rather than stop here at
    // every start from now on.
    if (storage_.exists(Model::PREFERENCES_XML))
        storage_.setAside(Model::PREFERENCES_XML);
    if (++damagedReads_ > 1) {
        applySettings();
        requestWeather();
        return;
    }
    call(hooks_.startTutorial);
    writePreferencesAndGo();
}

void Preferences::requestWeather() {
    call(hooks_.leggoXML, Model::instance().miaLocalita);
}

QString Preferences::generateUniqueUserID() const {
    double r = hooks_.random ? hooks_.random() : QRandomGenerator::global()->generateDouble();
    if (!(r >= 0 && r < 1))
        r = 0;
    // The fraction's digits as its shortest decimal form has them, never an exponent.
    const QString fraction = QString::number(r, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = fraction.indexOf(QLatin1Char('.'));
    const QString digits = dot < 0 ? QString() : fraction.mid(dot + 1, 9);
    return QStringLiteral("uid") + QString::number(clock_.epochMs()) + QLatin1Char('.') + digits;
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
