/*
 * Builds the photo page and carries a picture from the camera or the file picker to the share
 * sheet. Both sources end in a loader whose result goes through workOnImage() to showMedia(),
 * which fills the photo holder, and the presence of a child there decides whether dragging and
 * sharing are possible. Sharing is a chain driven by the cover's fade: cliShareStep0() fades it
 * in, the end of the fade calls cliShareStep1(), and that goes on to cliShareStep2(), which
 * renders, saves and hands over the file. A timer then fades the cover out again. Loads and device
 * callbacks finish later, so each is tied to the page's lifetime.
 */
#include "photo/Camera.h"

#include "model/LangText.h"
#include "photo/DragHint.h"
#include "photo/Graphic.h"
#include "photo/PhotoButton.h"
#include "photo/ShareIcon.h"
#include "platform/automation/Snapshot.h"
#include "platform/controls/Bitmap.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/devices/PhotoPicker.h"
#include "platform/devices/ShareSheet.h"
#include "platform/scene/Stage.h"

#include <QDir>
#include <QLinearGradient>
#include <QRandomGenerator>
#include <QUrl>

using platform::Clip;
using platform::Ease;
using platform::Event;
using platform::TextField;

namespace {
// 480 / 720, so one composition pixel covers two thirds of a unit on the page.
constexpr double compositionScale = Camera::shown / Camera::side;
// The controls sit in the middle of what the composition leaves below it, on any screen.
constexpr double buttonsY = 622, labelsY = 684;
// Reaches well past the 480-wide page on every side; the backdrop, the share cover and the page's
// own hit area all use it, so they cover the same ground.
const QRectF pageArea(-40, -400, 560, 1600);
} // namespace

Camera::Camera(Clip* parent, const platform::PhotoDevices& devices)
    : platform::Page(parent, QStringLiteral("camera"), Axis::X, -560, 0), devices_(devices),
      shareTimer_(stage().clock(), shareMs, true), backBtnTimer_(stage().clock(), backBtnMs, true) {
    bg = platform::PageParts::backdrop(this, pageArea);

    // The empty frame: a window waiting for a picture.
    bgPhoto = new Clip(this, QStringLiteral("bgPhoto"));
    QLinearGradient dusk(0, 0, 0, shown);
    dusk.setColorAt(0, QColor(0x26, 0x2E, 0x55));
    dusk.setColorAt(1, QColor(0x14, 0x19, 0x33));
    new platform::Panel(bgPhoto, QStringLiteral("window"), QRectF(0, 0, shown, shown), dusk);
    auto* glyph = new platform::Picture(bgPhoto, QStringLiteral("glyph"),
                                        QStringLiteral("photoShoot"), QStringLiteral("disable"));
    glyph->setPos(shown / 2, shown / 2);
    glyph->setScaleXY(1.5);
    glyph->setAlpha(0.5);
    glyph->setTouchTransparent();
    bgPhoto->setHitArea(QRectF(0, 0, shown, shown));

    // The composition, in its own 720 × 720 pixels, shown 480 wide; it shows nothing outside
    // its square.
    auto* frame = new platform::Panel(this, QStringLiteral("cont"), QRectF(0, 0, side, side));
    // A picture that isn't square is larger than the frame along its longer side, and this cuts
    // off the overhang.
    frame->setFlag(ItemClipsChildrenToShape);
    frame->setScaleXY(compositionScale);
    // The frame takes no presses until showMedia() has put a picture in it and turns this on.
    frame->setMouseEnabled(false);
    cont = frame;
    photo = new Clip(cont, QStringLiteral("photo"));
    // Presses pass through the picture to cont, which owns the "press" handler; the drag then
    // moves photo, not cont.
    photo->setTouchTransparent();
    graphic = new Graphic(cont);
    graphic->setVisible(false);
    cont->on(QStringLiteral("press"), this, &Camera::startDr);

    // The edge of the composition: a hairline and a soft shadow onto the controls.
    maskPhoto = new Clip(this, QStringLiteral("maskPhoto"));
    QLinearGradient fall(0, shown, 0, shown + 18);
    fall.setColorAt(0, QColor(0, 0, 0, 110));
    fall.setColorAt(1, QColor(0, 0, 0, 0));
    new platform::Panel(maskPhoto, QStringLiteral("shadow"), QRectF(-40, shown, 560, 18), fall);
    new platform::Panel(maskPhoto, QStringLiteral("edge"), QRectF(-40, shown - 1, 560, 1),
                        QColor(255, 255, 255, 60));
    for (Clip* c : maskPhoto->children())
        c->setTouchTransparent();
    maskPhoto->setTouchTransparent();

    drag = new DragHint(this);
    buildControls();

    backBtn = platform::PageParts::backButton(this, 40, LangText::named("Back", "Back"));
    // The button hangs from its place at the top edge.
    backBtn->child(QStringLiteral("icon"))->setY(28);
    backBtn->setHitArea(QRectF(-32, -4, 64, 64));
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](Event&) { backFnct(); });

    // The share-in-progress cover, over everything while a picture goes out.
    overlayBlock =
        new platform::Panel(this, QStringLiteral("overlayBlock"), pageArea, QColor(8, 11, 26, 222));
    overlayBlock->setHitArea(pageArea);
    shareIcon = new ShareIcon(overlayBlock);
    shareIcon->setPos(240, 360);
    sip = new TextField(overlayBlock, QStringLiteral("sip"),
                        {.size = 22, .color = platform::PageParts::ink, .align = Qt::AlignCenter},
                        QRectF(20, 420, 440, 36));
    sip->setText(QStringLiteral("Share in progress..."));
    sip->setTouchTransparent();
    overlayBlock->setAlpha(0);
    overlayBlock->setVisible(false);

    // A swipe and the back button both end in backFnct(), so either way of leaving also cancels a
    // running load.
    swipe = new platform::SwipeAI(this,
                                  {bg, bgPhoto, static_cast<Clip*>(shotPhotoBtn),
                                   static_cast<Clip*>(selectPhotoBtn),
                                   static_cast<Clip*>(sharePhotoBtn)},
                                  QString(), QString(), QString(), QStringLiteral("closePage"));
    on(QStringLiteral("closePage"), {this, "close"}, [this](Event&) { backFnct(); });
    shareTimer_.onTimeout = [this] { fadeCover(0, 0.2); };
    backBtnTimer_.onTimeout = [this] { timerAlphaBtnFnct(); };
    // On screen, the page takes every touch that falls on it.
    setHitArea(pageArea);
    // Needs the graphic and the share button to exist already. With no picture yet it disables
    // sharing and hides the graphic.
    controlShareBtn();
    setMargin(0);
}

Camera::~Camera() {
    // startDr() registers a listener that captures this; if the page is destroyed in mid-drag, the
    // stage must not keep it.
    stage().removeReleaseListener({this, "stopDr"});
}

// The three columns are centred at 96, 240 and 384, 144 apart and symmetrical about the middle of
// the page. The labels are 140 wide, which leaves 4 between neighbours. Only the share button is
// made with needsEnable, as it depends on a picture.
void Camera::buildControls() {
    const auto button = [this](const QString& name, const QString& art, double x,
                               bool needsEnable) {
        auto* b = new PhotoButton(this, name, art, vibration_, needsEnable);
        b->setPos(x, buttonsY);
        return b;
    };
    shotPhotoBtn = button(QStringLiteral("shotPhotoBtn"), QStringLiteral("photoShoot"), 96, false);
    selectPhotoBtn =
        button(QStringLiteral("selectPhotoBtn"), QStringLiteral("photoSelect"), 240, false);
    sharePhotoBtn =
        button(QStringLiteral("sharePhotoBtn"), QStringLiteral("photoShare"), 384, true);
    shotPhotoBtn->onAction = [this] { shoot(); };
    selectPhotoBtn->onAction = [this] { select(); };
    sharePhotoBtn->onAction = [this] { cliShareStep0(); };

    const auto label = [this](const QString& name, double x, const QString& text) {
        auto* l = new TextField(
            this, name, {.size = 17, .color = platform::PageParts::ink, .align = Qt::AlignCenter},
            QRectF(x - 70, labelsY - 14, 140, 28));
        l->setText(text);
        l->setTouchTransparent();
        return l;
    };
    shootPhotoLbl = label(QStringLiteral("shootPhotoLbl"), 96, QStringLiteral("Shoot Photo"));
    selectPhotoLbl = label(QStringLiteral("selectPhotoLbl"), 240, QStringLiteral("Select Photo"));
    sharePhotoLbl = label(QStringLiteral("sharePhotoLbl"), 384, QStringLiteral("Share Photo"));
    // The accessible name is read from the label when it is asked for, so it follows a change of
    // language without being set again.
    for (auto [b, l] :
         {std::pair{shotPhotoBtn, shootPhotoLbl}, std::pair{selectPhotoBtn, selectPhotoLbl},
          std::pair{sharePhotoBtn, sharePhotoLbl}})
        b->setAccessible({.role = QAccessible::Button, .name = [l = l] { return l->text(); }});
}

// Everything attached to the top edge moves up by the same deltaH, so the frame, its mask, the
// hint and the back button keep their distances. With deltaH at 40 the frame sits at -40 and the
// hint at 200, still the middle of the frame.
void Camera::placeEdges() {
    drag->setPos(shown / 2, 240 - deltaH);
    for (Clip* c : {cont, bgPhoto, maskPhoto})
        c->setY(-deltaH);
    backBtn->setY(21 - deltaH);
}

// Scales the shorter side to 720 and centres the longer one. The bounds let the top left travel
// from 0, where the near edges meet, to twice the start offset, where the far edges meet, so no
// drag uncovers the frame. The shorter side is a divisor and must not be zero.
Camera::Framing Camera::framing(QSize picture) {
    const double w = picture.width(), h = picture.height();
    if (w < h) {
        const double s = side / w;
        // For 1000 × 1500 the scale is 0.72 and the height 1080, so y starts at -180 and may run
        // from -360 to 0.
        const double y = -(h * s - side) / 2;
        return {s, QPointF(0, y), QRectF(0, 2 * y, 0, -2 * y)};
    }
    // Square pictures come here too: the offset is 0 and the bounds are empty, so there is nothing
    // to drag.
    const double s = side / h;
    const double x = -(w * s - side) / 2;
    return {s, QPointF(x, 0), QRectF(2 * x, 0, -2 * x, 0)};
}

void Camera::setOra(int h, int m, int s) {
    ora = h;
    minuto = m;
    secondo = s;
    // Handlers see the new time in the fields, but the hands still stand at the old one.
    dispatch(QStringLiteral("orologioVisibile"));
    // The hands move smoothly, each carrying the share of the faster one. At 3:30:30 the second
    // hand is at 180°, the minute hand at 180 + 3 = 183° and the hour hand at 90 + 183 / 12 =
    // 105.25°. Hours above 12 only add a full turn.
    graphic->lS->setRotation(s * 6.0);
    graphic->lM->setRotation(m * 6.0 + s / 10.0);
    graphic->lO->setRotation(h * 30.0 + (m * 6.0 + s / 10.0) / 12.0);
}

void Camera::showGraphic(bool shown) {
    graphic->setVisible(shown);
    if (shown)
        graphic->settle();
}

// Does nothing on a page that is already open. Camera availability is asked at each opening, and
// the back button returns to full opacity for backBtnMs before timerAlphaBtnFnct() fades it.
void Camera::access() {
    if (isOpen())
        return;
    graphic->settle();
    entra();
    shotPhotoBtn->setEnabled(devices_.camera.available());
    backBtn->tween(Prop::Alpha, 1, 0.001, Ease::Strong);
    backBtnTimer_.reset();
    backBtnTimer_.start();
}

void Camera::backFnct() {
    if (!isOpen())
        return;
    // Dropped before the page leaves, so that a picture decoded late can't land in a closed page.
    loading_.cancel();
    esci();
    backBtnTimer_.stop();
}

// Changes only the opacity; the button stays visible and enabled, and access() brings it back.
void Camera::timerAlphaBtnFnct() {
    backBtn->tween(Prop::Alpha, 0, 0.75, Ease::Strong);
}

// A missing translation leaves a label with the text it has, whereas the graphic's caption falls
// back to a fixed text. The sizes repeat those the fields were created with.
void Camera::setLang(const QDomElement& node) {
    const auto put = [&node](TextField* field, const char* key, double size) {
        const QString text = LangText::text(node, QString::fromLatin1(key));
        if (!text.isEmpty())
            platform::PageParts::fitText(field, text, size);
    };
    put(sip, "ShareInProgress", 22);
    put(shootPhotoLbl, "ShootPhoto", 17);
    put(selectPhotoLbl, "SelectPhoto", 17);
    put(sharePhotoLbl, "SharePhoto", 17);
    const QString caption = LangText::text(node, QStringLiteral("imhere"));
    graphic->setCaption(caption.isEmpty() ? QStringLiteral("I'M HERE") : caption);
}

bool Camera::hasPicture() const {
    return !photo->children().empty();
}

// True from the start of the fade-in until the fade-out has ended, since the cover's visibility is
// the only record of a share in progress.
bool Camera::sharing() const {
    return overlayBlock->visible();
}

void Camera::controlShareBtn() {
    sharePhotoBtn->setEnabled(hasPicture());
    showGraphic(hasPicture());
}

void Camera::log(const QString& line) {
    // Stored before the event goes out because handlers read it from here; the next line
    // overwrites it.
    console = line;
    dispatch(QStringLiteral("consoleEvent"));
}

// Availability is checked again, as the camera may have gone since access(). The result can arrive
// after the page is destroyed, hence the guarded pointer.
void Camera::shoot() {
    if (!devices_.camera.available()) {
        shotPhotoBtn->setEnabled(false);
        dispatch(QStringLiteral("noCameraEvent"));
        return;
    }
    shotPhotoBtn->setEnabled(true);
    QPointer<Camera> alive(this);
    devices_.camera.capture([alive](const platform::StillCamera::Shot& shot) {
        if (alive)
            alive->onShot(shot);
    });
}

void Camera::onShot(const platform::StillCamera::Shot& shot) {
    using Kind = platform::StillCamera::Shot::Kind;
    const QString traccia = QStringLiteral("tracciaShotPhoto");
    switch (shot.kind) {
    case Kind::Cancelled:
        log(QStringLiteral("Media capture canceled."));
        return;
    case Kind::Failed:
        showGraphic(true);
        return;
    case Kind::Image:
        log(QStringLiteral("Synchronous media promise."));
        // Assigning loading_ replaces the load before it, so only the latest picture can reach the
        // frame.
        loading_ = devices_.loader.fit(shot.image, side, taker(traccia));
        break;
    case Kind::File:
        log(QStringLiteral("Asynchronous media promise."));
        loading_ = devices_.loader.read(shot.file, side, taker(traccia));
        break;
    }
}

platform::PhotoLoader::Done Camera::taker(const QString& traccia) {
    // Called only while loading_ holds the load, so never after the page has gone.
    return [this, traccia](platform::PhotoLoader::Result picture) {
        if (picture)
            workOnImage(*picture, traccia);
    };
}

void Camera::select() {
    vibration_.vibra(50);
    QPointer<Camera> alive(this);
    devices_.picker.pick({.title = QStringLiteral("Select Photo"),
                          .filterName = QStringLiteral("Image"),
                          .patterns = {"*.jpg", "*.jpeg", "*.png"}},
                         [alive](const QString& file) {
                             // An empty name means no file was chosen, and the picture in the
                             // frame stays.
                             if (!alive || file.isEmpty())
                                 return;
                             alive->loading_ = alive->devices_.loader.read(
                                 file, side, alive->taker(QStringLiteral("tracciaSelectPhoto")));
                         });
}

void Camera::workOnImage(const platform::PhotoFile::Decoded& picture, const QString& traccia) {
    // Decoding has already scaled the picture as the framing does: its shorter side is the
    // square's.
    showMedia(picture.image, framing(picture.upright));
    dispatch(traccia);
}

// Replaces the picture and resets all that depends on it: file name, position, drag bounds and
// hint. The name is made here, not when sharing, so sharing the same picture twice uses the same
// name. The random part is padded to a fixed width, 42 becoming 000042.
void Camera::showMedia(const QImage& bitmap, const Framing& f) {
    for (Clip* old : photo->children())
        delete old;
    // The name of the file it will be shared as: the time, and six digits against clashes.
    ts = QString::number(stage().clock().epochMs()) +
         QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10,
                                  QLatin1Char('0'));
    new platform::Bitmap(photo, QStringLiteral("picture"), bitmap);
    photo->setPos(f.start);
    dragBounds_ = f.bounds;
    showGraphic(true);
    cont->setMouseEnabled(true);
    cont->setHitArea(QRectF(0, 0, side, side));
    // Only a portrait picture has bounds with a height; landscape and square ones get the
    // horizontal arrows.
    drag->play(f.bounds.height() > 0);
    dispatch(QStringLiteral("hideAdMobEvent"));
    // Must follow the creation of the bitmap, because it enables sharing by looking for a child in
    // photo.
    controlShareBtn();
}

void Camera::startDr(Event&) {
    if (!hasPicture())
        return;
    stage().startDrag(photo, dragBounds_);
    // Listens on the stage rather than on cont, so letting go outside the frame ends the drag too.
    // stopDr() removes it by the same key.
    stage().addReleaseListener({this, "stopDr"}, [this](QPointF) { stopDr(); });
}

void Camera::stopDr() {
    stage().removeReleaseListener({this, "stopDr"});
    stage().stopDrag();
}

// Serves both directions. The cover has to be visible before the tween, since it is hidden at
// rest, and cliShareStep1() tells from the final alpha which way the fade went.
void Camera::fadeCover(double to, double seconds) {
    overlayBlock->setVisible(true);
    overlayBlock->tween(
        Prop::Alpha, to, seconds, Ease::Strong, [this] { cliShareStep1(); },
        [this] { overlayBlock->setVisible(overlayBlock->alpha() > 0); });
}

void Camera::cliShareStep0() {
    if (!hasPicture())
        return;
    shareIcon->play();
    fadeCover(1, 0.3);
}

// After a fade-in alpha is 1 and the share goes on; after a fade-out it is 0, so the cover is
// hidden and the timer reset for the next share.
void Camera::cliShareStep1() {
    overlayBlock->setVisible(overlayBlock->alpha() > 0);
    if (overlayBlock->alpha() > 0.9) {
        cliShareStep2();
        return;
    }
    shareTimer_.reset();
}

// Renders cont in its own coordinates, so the result is 720 × 720 whatever its scale on the page.
// The cover, the hint and the mask are siblings of cont and stay out of it.
QImage Camera::capture() const {
    return platform::Snapshot::render(*cont, QRectF(0, 0, side, side), QSize(side, side),
                                      Qt::white);
}

void Camera::cliShareStep2() {
    const QByteArray jpg = platform::PhotoFile::jpeg(capture(), jpgQuality);
    const QString name = QStringLiteral("image") + ts + QStringLiteral(".jpg");
    QString why;
    // An empty encoding skips the save, and why then stays empty in the log. On either failure the
    // cover goes at once, without the timer.
    if (jpg.isEmpty() || !platform::PhotoFile::save(devices_.snapsFolder, name, jpg, &why)) {
        log(QStringLiteral("Photo not saved: ") + why);
        dispatch(QStringLiteral("photoNotSavedEvent"));
        fadeCover(0, 0.2);
        return;
    }
    const QString saved = QDir(devices_.snapsFolder).filePath(name);
    // The sheet gets the address of the saved file, so saving has to come first.
    if (devices_.share.shareImage(QUrl::fromLocalFile(saved), QStringLiteral("Share Photo")))
        dispatch(QStringLiteral("tracciaShare"));
    // Started whether or not the sheet accepted the picture, because this timer is what takes the
    // cover away: 2600 ms, then a fade of 0.2 s.
    shareTimer_.start();
}
