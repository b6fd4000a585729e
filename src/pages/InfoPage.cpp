/*
 * Builds the information page and fills its one remote part, the banner. The constructor lays out
 * the texts, the companion card and the empty bannerCont, and sets the loader's callbacks before a
 * request can go out. getBanner then sends one request, its reply goes to onBanner, and a body
 * that decodes as a PNG, JPEG or GIF within the size limit becomes a Bitmap in bannerCont. setLang
 * replaces the built-in English texts and may be called again for another language.
 */
#include "pages/InfoPage.h"

#include "model/LangText.h"
#include "platform/controls/Bitmap.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/devices/Device.h"
#include "platform/scene/AccessibleTree.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImageReader>
#include <QUrlQuery>

using platform::Event;
using platform::TextField;

namespace {
using platform::PageParts::ink;
using platform::PageParts::soft;
} // namespace

// Positions are relative to the page's own origin, which rests at x = Xin: a part at x = 10 is
// shown at 230 + 10 = 240, the same middle the menu's handle uses.
InfoPage::InfoPage(platform::Clip* parent, platform::Http& http, QString bannerBase,
                   QString companionApp)
    : platform::Page(parent, QStringLiteral("infoPage"), Axis::X, Xout, Xin), loader_(http),
      bannerBase_(std::move(bannerBase)), companionApp_(std::move(companionApp)) {
    setY(400);
    platform::PageParts::backdrop(this, QRectF(-280, -760, 560, 1520));
    pageTitle = platform::PageParts::title(this, 10);
    platform::PageParts::setTitle(pageTitle, QStringLiteral("Information"));
    backBtn = platform::PageParts::backButton(this, -190, LangText::named("Back", "Back"));
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](Event&) { esci(); });

    thisApp = new TextField(this, QStringLiteral("thisApp"),
                            {.size = 17, .color = soft, .align = Qt::AlignCenter},
                            QRectF(-190, -200, 400, 28));
    thisApp->setText(QStringLiteral("This application is developed by:"));
    thisApp->setTouchTransparent();
    auto* maker = new platform::Picture(this, QStringLiteral("maker"), QStringLiteral("logo"));
    maker->setPos(10, -140);
    maker->setScaleXY(1.6);
    maker->setTouchTransparent();

    // The built-in banner: the companion app, on the menu's glass.
    bannerDef = new platform::Clip(this, QStringLiteral("bannerDef"));
    bannerDef->setPos(10, -20);
    platform::PageParts::row(bannerDef, QStringLiteral("card"), QRectF(-200, -60, 400, 120));
    auto* name = new TextField(bannerDef, QStringLiteral("name"),
                               {.size = 24, .bold = true, .color = ink, .align = Qt::AlignCenter},
                               QRectF(-190, -44, 380, 34));
    name->setText(QStringLiteral("Quillmark"));
    name->setTouchTransparent();
    auto* store =
        new TextField(bannerDef, QStringLiteral("store"),
                      {.size = 16, .color = QColor(0xF4, 0x8A, 0x70), .align = Qt::AlignCenter},
                      QRectF(-190, 4, 380, 28));
    store->setText(QStringLiteral("Get it on the store \u203A"));
    store->setTouchTransparent();
    auto* aa = new platform::Clip(bannerDef, QStringLiteral("aa"));
    // The link area covers the card exactly, and the two texts let touches through to it. The
    // accessible name is worked out when asked for, so it follows a store line changed by setLang.
    aa->setHitArea(QRectF(-200, -60, 400, 120));
    aa->setAccessible({.role = QAccessible::Link,
                       .name = [this] { return platform::AccessibleTree::lineOf(*bannerDef); }});
    aa->on(QStringLiteral("click"), {this, "companion"}, [this](Event&) {
        if (!companionApp_.isEmpty())
            QDesktopServices::openUrl(QUrl(companionApp_));
        // Raised on every tap, even when there is no store address to open.
        dispatch(QStringLiteral("tracciaGetQMK"));
    });

    // The maker's banners are 440 wide: this holder centres one on the screen.
    bannerCont = new platform::Clip(this, QStringLiteral("bannerCont"));
    bannerCont->setPos(-210, 70);
    bannerCont->setTouchTransparent();

    versionTxt = new TextField(this, QStringLiteral("versionTxt"),
                               {.size = 15, .color = soft, .align = Qt::AlignCenter},
                               QRectF(-190, 300, 400, 24));
    versionTxt->setText(versionLine(QStringLiteral("Version"), platform::Device::versionCode(),
                                    platform::Device::versionLabel()));
    versionTxt->setTouchTransparent();
    logo = new platform::Clip(this, QStringLiteral("logo"));
    logo->setTouchTransparent();
    auto* mark = new platform::Picture(logo, QStringLiteral("mark"), QStringLiteral("logo"));
    mark->setPos(10, -40);

    loader_.onReply = [this](const QByteArray& body) { onBanner(body); };
    // Without the remote banner the page is whole: nothing is said or tried again.
    loader_.onFailure = [] {};
    swipe = new platform::SwipeAI(this, {this}, QString(), QStringLiteral("closePage"));
    on(QStringLiteral("closePage"), {this, "close"}, [this](Event&) { esci(); });
    // On screen, the page takes every touch that falls on it.
    setHitArea(QRectF(-280, -760, 560, 1520));
    setMargin(0);
}

// Moves the title and back button up and the logo down by the same deltaH: with 20 they stand at
// -320 and 420. The three clips must exist before it runs.
void InfoPage::placeEdges() {
    pageTitle->setY(-300 - deltaH);
    backBtn->setY(-300 - deltaH);
    logo->setY(400 + deltaH);
}

// For "Version", 12 and "1.2" the line is "Version: 12 | 1.2".
QString InfoPage::versionLine(const QString& versionWord, int number, const QString& label) {
    return versionWord + QStringLiteral(": ") + QString::number(number) + QStringLiteral(" | ") +
           label;
}

// A title, maker or store text that the node lacks leaves the shown one in place. The sizes passed
// to fitText, 17 and 16, are those the constructor gave the fields.
void InfoPage::setLang(const QDomElement& node) {
    const QString title = LangText::text(node, QStringLiteral("Informations"));
    if (!title.isEmpty())
        platform::PageParts::setTitle(pageTitle, title);
    const QString by = LangText::text(node, QStringLiteral("ThisApplicationIsDevelopedBy"));
    if (!by.isEmpty())
        platform::PageParts::fitText(thisApp, by, 17);
    const QString version = LangText::text(node, QStringLiteral("Version"));
    const QString store = LangText::text(node, QStringLiteral("GetItOnTheStore"));
    if (!store.isEmpty())
        platform::PageParts::fitText(
            static_cast<TextField*>(bannerDef->child(QStringLiteral("store"))), store, 16);
    // Unlike the other texts, this line is rebuilt at each call and falls back to the English
    // word.
    versionTxt->setText(versionLine(version.isEmpty() ? QStringLiteral("Version") : version,
                                    platform::Device::versionCode(),
                                    platform::Device::versionLabel()));
}

// The path begins with a slash, so bannerBase_ is expected without one at its end.
QUrl InfoPage::bannerUrl() const {
    QUrl url(bannerBase_ + QStringLiteral("/mobileapp/banner/banner.php"));
    url.setQuery(QStringLiteral("appid=BVT"));
    return url;
}

void InfoPage::getBanner() {
    if (bannerAsked_ || bannerBase_.isEmpty())
        return;
    // Set before the request goes out, so a failed or rejected reply is not followed by another
    // request. An empty base returns earlier and leaves the flag false.
    bannerAsked_ = true;
    loader_.get(bannerUrl());
}

namespace {

// A banner's format, from its first bytes. A reader told the format uses that decoder alone;
// one left to find it out loads every image plugin there is to ask each of them.
QByteArray bannerFormat(const QByteArray& body) {
    if (body.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (body.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (body.startsWith("GIF87a") || body.startsWith("GIF89a"))
        return "gif";
    // An empty format makes onBanner drop the body, which also covers an empty reply.
    return {};
}

} // namespace

// The checks run from cheap to costly: the first bytes, then the size in the header, then a full
// decode.
void InfoPage::onBanner(const QByteArray& body) {
    const QByteArray format = bannerFormat(body);
    if (format.isEmpty())
        return;
    QBuffer buffer;
    buffer.setData(body);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A picture larger than any banner is no banner.
    if (!reader.size().isValid() || reader.size().width() > 1200 || reader.size().height() > 1200)
        return;
    // Only now are the pixels decoded, to learn whether the body can be read at all. The image is
    // dropped and just its size kept; a failed read gives a null image, whose size is empty.
    const QSize size = reader.read().size();
    if (size.isEmpty())
        return;
    // The page is seldom opened: the banner waits as its file's bytes until it is drawn.
    new platform::Bitmap(bannerCont, QStringLiteral("banner"), body, format, size);
}
