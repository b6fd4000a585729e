#include "photo/Camera.h"

#include "location/PopUpMessage.h"
#include "photo/DragHint.h"
#include "photo/Graphic.h"
#include "photo/PhotoButton.h"
#include "photo/ShareIcon.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Snapshot.h"
#include "platform/controls/Bitmap.h"
#include "platform/controls/Panel.h"
#include "platform/controls/TextField.h"
#include "platform/devices/PhotoFile.h"
#include "platform/devices/Vibrator.h"
#include "platform/scene/SceneBounds.h"
#include "support/AppFixture.h"
#include "support/BrokenPictures.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrlQuery>
#include <QtEndian>

using Kind = platform::StillCamera::Shot::Kind;
using Shot = platform::StillCamera::Shot;

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray bigEndian(quint32 v) {
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// The photo page of the whole app, opened, with the tracker's reports to count.
struct PhotoPage : AppFixture {
    PhotoPage()
        : AppFixture({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                     "[services]\ntracker=http://tracker.test\n") {
        clock.advance(100);
        page()->access();
        clock.advance(700);
        platform::Vibrator::device().clearHistory();
    }
    Camera* page() const { return screens(app).camera; }
    QPointF centre(platform::Clip* c) const { return platform::sceneBounds(*c).center(); }
    void tap(platform::Clip* c) {
        stage.press(centre(c));
        stage.release(centre(c));
    }
    // A picture file of the test, of one colour.
    QString file(QSize size, const char* format = "PNG", QColor colour = QColor(40, 160, 90)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString("picture%1.%2").arg(++files).arg(format));
        image.save(path, format);
        return path;
    }
    // Picks the file and lets its decoding answer.
    void pick(const QString& path) {
        photo.answers.answer(platform::DeviceAnswers::Kind::Picker, path);
        tap(page()->selectPhotoBtn);
        clock.flush();
    }
    platform::Bitmap* picture() const {
        auto kids = page()->photo->children();
        return kids.empty() ? nullptr : dynamic_cast<platform::Bitmap*>(kids.front());
    }
    QStringList reports() const {
        QStringList out;
        for (const auto& s : http.sent)
            if (s.request.url.path().contains("/matomo.php"))
                out << QUrlQuery(s.request.url).queryItemValue("action_name", QUrl::FullyDecoded);
        return out;
    }
    // Drags the composition by this much, on the screen.
    void dragBy(QPointF by) {
        const QPointF from = centre(page()->cont);
        stage.press(from);
        stage.move(from + by);
        stage.release(from + by);
    }
    int files = 0;
};

} // namespace

TEST(PhotoFraming, TheShorterSideFillsTheSquareAndTheLongerOneSlides) {
    const struct {
        QSize picture;
        double scale;
        QPointF start;
        QRectF bounds;
    } cases[] = {
        {{360, 480}, 2, {0, -120}, {0, -240, 0, 240}},      // portrait: slides up and down
        {{480, 360}, 2, {-120, 0}, {-240, 0, 240, 0}},      // landscape: sideways
        {{500, 500}, 1.44, {0, 0}, {0, 0, 0, 0}},           // square: fixed
        {{1600, 1000}, 0.72, {-216, 0}, {-432, 0, 432, 0}}, // a camera's landscape
    };
    for (const auto& c : cases) {
        const Camera::Framing f = Camera::framing(c.picture);
        EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.picture.width();
        EXPECT_EQ(f.start, c.start) << c.picture.width();
        EXPECT_EQ(f.bounds, c.bounds) << c.picture.width();
    }
}

TEST(PhotoPage, APickedPortraitIsFramedAndDraggedOnlyUpAndDownWithinItsEnds) {
    PhotoPage f;
    EXPECT_FALSE(f.page()->sharePhotoBtn->enabled());
    EXPECT_FALSE(f.page()->graphic->visible());
    const qsizetype hidden = f.ads.calls.count("invisible");
    f.pick(f.file({360, 480}));
    ASSERT_NE(f.picture(), nullptr);
    EXPECT_EQ(f.picture()->image().size(), QSize(720, 960));
    EXPECT_EQ(f.page()->photo->pos(), QPointF(0, -120));
    EXPECT_TRUE(f.page()->sharePhotoBtn->enabled());
    EXPECT_TRUE(f.page()->graphic->visible());
    EXPECT_EQ(f.reports(), QStringList{"/Bvt/SelectPhotoFromLocal"});
    // Pressed and released: the select button vibrates twice.
    EXPECT_EQ(platform::Vibrator::device().history(), (std::vector<int>{50, 50}));
    EXPECT_GT(f.ads.calls.count("invisible"), hidden); // the banner makes way for the picture

    f.dragBy({60, 40}); // 40 on the screen is 60 of the composition
    EXPECT_EQ(f.page()->photo->pos(), QPointF(0, -60));
    f.dragBy({0, 400});
    EXPECT_EQ(f.page()->photo->pos(), QPointF(0, 0));
    f.dragBy({0, -400});
    EXPECT_EQ(f.page()->photo->pos(), QPointF(0, -240));
    // The page stays open: a drag on the picture is no swipe.
    f.dragBy({-300, 0});
    EXPECT_TRUE(f.page()->isOpen());
}

TEST(PhotoPage, WhatIsNoPictureChangesNothing) {
    PhotoPage f;
    f.pick(f.file({480, 360}));
    const QString ts = f.page()->ts;
    const QImage before = f.picture()->image();
    // A PNG that says it is 20000 × 20000: far more pixels than any camera makes.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QFile huge(f.dir.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    QByteArray png = encoded(tiny, "PNG");
    // IHDR's width and height, then its checksum made anew.
    png.replace(16, 8, bigEndian(20000) + bigEndian(20000));
    quint32 crc = 0xffffffff;
    for (char ch : png.mid(12, 17)) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    png.replace(29, 4, bigEndian(~crc));
    huge.write(png);
    huge.close();
    QFile text(f.dir.filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    // A JPEG whose header is sound but whose data is missing: Qt's reader makes it grey.
    QFile truncated(f.dir.filePath("truncated.jpg"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(BrokenPictures::headerOnlyJpeg());
    truncated.close();

    for (const QString& path :
         {text.fileName(), huge.fileName(), truncated.fileName(), f.dir.filePath("gone.png"),
          QString()}) { // the last: the picker cancelled
        SCOPED_TRACE(path.toStdString());
        if (!path.isEmpty())
            f.photo.answers.answer(platform::DeviceAnswers::Kind::Picker, path);
        f.tap(f.page()->selectPhotoBtn);
        f.clock.flush();
        EXPECT_EQ(f.page()->ts, ts);
        EXPECT_EQ(f.picture()->image(), before);
    }
    EXPECT_FALSE(QImageReader(huge.fileName()).size().isEmpty()); // the header itself is sound
    EXPECT_EQ(f.reports().count("/Bvt/SelectPhotoFromLocal"), 1);
}

TEST(PhotoPage, APictureChosenWhileTheLastOneIsHintedGetsItsOwnHintWhole) {
    PhotoPage f;
    DragHint* hint = f.page()->drag;
    auto* arrows = hint->child(QStringLiteral("arrows"));
    f.pick(f.file({480, 360})); // slides sideways
    f.clock.advance(500);
    EXPECT_NE(arrows->x(), 0);
    f.pick(f.file({360, 480})); // up and down
    // The first hint would have ended by now, 1.95 s after it began; the second runs on.
    f.clock.advance(1550);
    EXPECT_TRUE(hint->visible());
    EXPECT_DOUBLE_EQ(hint->alpha(), 1);
    EXPECT_EQ(arrows->x(), 0); // never nudged along the old side
    f.clock.advance(500);
    EXPECT_FALSE(hint->visible());
    EXPECT_EQ(arrows->pos(), QPointF(0, 0));
}

TEST(PhotoPage, ThePageShowsWhatIsSharedWhereThePictureIsClear) {
    PhotoPage f;
    // Clear on the left, red on the right.
    QImage clear(720, 720, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(360, 0, 360, 720, QColor(200, 40, 30));
    const QString path = f.dir.filePath("clear.png");
    ASSERT_TRUE(clear.save(path));
    f.pick(path);
    ASSERT_TRUE(f.picture());
    const QImage onPage =
        platform::Snapshot::render(*f.page(), QRectF(0, 0, 480, 480), QSize(480, 480), Qt::black);
    const QImage shared = f.page()->capture();
    for (QPoint p : {QPoint(120, 240), QPoint(360, 240)}) {
        const QColor seen = onPage.pixelColor(p), sent = shared.pixelColor(p * 1.5);
        EXPECT_NEAR(seen.red(), sent.red(), 3) << p.x();
        EXPECT_NEAR(seen.green(), sent.green(), 3) << p.x();
        EXPECT_NEAR(seen.blue(), sent.blue(), 3) << p.x();
    }
    EXPECT_GT(onPage.pixelColor(120, 240).blue(), 150); // white under the overlay, not navy
}

TEST(PhotoPage, APictureDecodedAfterThePageMovedOnIsDropped) {
    PhotoPage f;
    const auto choose = [&f](const QString& path) {
        f.photo.answers.answer(platform::DeviceAnswers::Kind::Picker, path);
        f.tap(f.page()->selectPhotoBtn);
    };
    // Closed while the picture is on its way: it never shows.
    choose(f.file({480, 360}));
    f.page()->backFnct();
    f.clock.advance(700);
    EXPECT_FALSE(f.picture());
    EXPECT_TRUE(f.reports().isEmpty());
    // Two on their way: only the later one is framed.
    f.page()->access();
    f.clock.advance(700);
    choose(f.file({480, 360}, "PNG", Qt::red));
    choose(f.file({360, 480}, "PNG", Qt::blue));
    f.clock.flush();
    ASSERT_TRUE(f.picture());
    EXPECT_EQ(f.picture()->image().size(), QSize(720, 960));
    EXPECT_EQ(f.reports(), QStringList{"/Bvt/SelectPhotoFromLocal"});
    // A shot that arrives after the page closed is dropped as well.
    f.tap(f.page()->shotPhotoBtn);
    QImage shot(800, 600, QImage::Format_RGB32);
    shot.fill(Qt::yellow);
    f.photo.camera.answer(Shot::picture(shot));
    f.page()->backFnct();
    f.clock.advance(700);
    EXPECT_EQ(f.picture()->image().size(), QSize(720, 960));
}

TEST(PhotoPage, AnUprightPictureIsMadeOfItsExifOrientation) {
    // A JPEG stored 480 × 360 whose EXIF says it is to be turned a quarter: upright, portrait.
    QImage stored(480, 360, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QByteArray jpg = encoded(stored, "JPEG");
    // APP1 with one IFD entry: Orientation (0x0112) = 6, turn 90° clockwise.
    const QByteArray tiff =
        QByteArray::fromHex("4d4d002a00000008000101120003000000010006000000000000");
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    app1.prepend(QByteArray::fromHex("ffe1") + bigEndian(quint32(app1.size()) + 2).mid(2));
    jpg.insert(2, app1);
    const auto decoded = platform::PhotoFile::decode(jpg, 720);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->upright, QSize(360, 480));
    EXPECT_EQ(decoded->image.size(), QSize(720, 960));
}

TEST(PhotoPage, TheCameraIsAskedOnReleaseAnywhereAndItsAnswersAreTakenAsTheySay) {
    PhotoPage f;
    FakeCamera& camera = f.photo.camera;
    // Pressed, the finger slides off the button, and lifts: the camera opens all the same.
    f.stage.press(f.centre(f.page()->shotPhotoBtn));
    EXPECT_DOUBLE_EQ(f.page()->shotPhotoBtn->rotation(), 0);
    f.clock.advance(300);
    EXPECT_DOUBLE_EQ(f.page()->shotPhotoBtn->rotation(), 60);
    f.stage.move({240, 760});
    f.stage.release({240, 760});
    ASSERT_TRUE(camera.waiting());
    EXPECT_EQ(platform::Vibrator::device().history(), std::vector<int>{50});
    f.clock.advance(500);
    EXPECT_NEAR(f.page()->shotPhotoBtn->rotation(), 0, 1e-9);

    camera.answer(Shot::of(Kind::Cancelled));
    EXPECT_EQ(f.page()->console, "Media capture canceled.");
    EXPECT_FALSE(f.picture());

    f.tap(f.page()->shotPhotoBtn);
    QImage shotImage(800, 600, QImage::Format_RGB32);
    shotImage.fill(Qt::yellow);
    camera.answer(Shot::picture(shotImage));
    f.clock.flush();
    EXPECT_EQ(f.page()->console, "Synchronous media promise.");
    ASSERT_TRUE(f.picture());
    EXPECT_EQ(f.picture()->image().size(), QSize(960, 720));
    EXPECT_EQ(f.reports(), QStringList{"/Bvt/ShotPhotoFromCamera"});

    // A picture handed over as a file is loaded; one that does not load, or an error,
    // keeps the frame as it was, and an error shows the overlay.
    f.tap(f.page()->shotPhotoBtn);
    camera.answer(Shot::inFile(f.file({300, 600})));
    f.clock.flush();
    EXPECT_EQ(f.page()->console, "Asynchronous media promise.");
    EXPECT_EQ(f.picture()->image().size(), QSize(720, 1440));
    const QString ts = f.page()->ts;
    f.tap(f.page()->shotPhotoBtn);
    camera.answer(Shot::inFile(f.dir.filePath("missing.jpg")));
    f.clock.flush();
    f.page()->graphic->setVisible(false);
    f.tap(f.page()->shotPhotoBtn);
    camera.answer(Shot::of(Kind::Failed));
    EXPECT_TRUE(f.page()->graphic->visible());
    EXPECT_EQ(f.page()->ts, ts);
    EXPECT_EQ(f.reports().count("/Bvt/ShotPhotoFromCamera"), 2);
}

TEST(PhotoPage, WithoutACameraTheShootButtonLooksDisabledAndSaysSo) {
    PhotoPage f;
    f.page()->backFnct();
    f.clock.advance(700);
    f.photo.camera.present = false;
    f.page()->access();
    f.clock.advance(700);
    EXPECT_FALSE(f.page()->shotPhotoBtn->enabled());
    f.tap(f.page()->shotPhotoBtn);
    f.clock.advance(400);
    EXPECT_EQ(f.photo.camera.captures, 0);
    EXPECT_TRUE(screens(f.app).popUpMessage->visible());
    EXPECT_EQ(screens(f.app).popUpMessage->message->text(), "This device has no camera.");
    f.clock.advance(2500); // the message goes by itself
    EXPECT_FALSE(screens(f.app).popUpMessage->visible());
}

TEST(PhotoPage, ShareSavesTheCompositionAloneAndTheCoverGoesAfterItsTimer) {
    PhotoPage f;
    // No picture: the share button takes no press.
    f.tap(f.page()->sharePhotoBtn);
    f.clock.advance(400);
    EXPECT_FALSE(f.page()->sharing());
    EXPECT_TRUE(platform::Vibrator::device().history().empty());
    EXPECT_FALSE(QDir(f.photo.snaps).exists());

    f.pick(f.file({1600, 1000}, "PNG", QColor(30, 90, 200)));
    platform::Vibrator::device().clearHistory();
    f.tap(f.page()->sharePhotoBtn);
    EXPECT_EQ(platform::Vibrator::device().history(), std::vector<int>{50});
    f.clock.advance(150);
    EXPECT_TRUE(f.page()->sharing());
    EXPECT_FALSE(QDir(f.photo.snaps).exists()); // not until the cover is whole
    f.clock.advance(200);
    const QString saved = QDir(f.photo.snaps).filePath("image" + f.page()->ts + ".jpg");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(QDir(f.photo.snaps).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(f.page()->ts.contains(QRegularExpression("^\\d{19}$")))
        << f.page()->ts.toStdString();
    // The file is the composition encoded at quality 87, nothing else.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), platform::PhotoFile::jpeg(f.page()->capture(), 87));
    const QImage image(saved);
    EXPECT_EQ(image.size(), QSize(720, 720));
    // The picture shows where no overlay lies; the cover, the buttons and the back button
    // do not.
    const QColor middle = image.pixelColor(360, 300);
    EXPECT_NEAR(middle.blue(), 200, 12);
    EXPECT_NEAR(middle.red(), 30, 12);
    EXPECT_NEAR(image.pixelColor(40, 40).blue(), 200 * 0.3, 60); // the top's shade, no button
    // It went to the share sheet: on a desktop, the clipboard.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasUrls());
    EXPECT_EQ(clip->urls().front(), QUrl::fromLocalFile(saved));
    EXPECT_TRUE(clip->hasImage());
    EXPECT_EQ(f.reports().back(), "/Bvt/ShareToSN/" + Model::instance().miaLocalita);

    // 2.6 s after the sheet opened the cover fades for 0.2 s.
    f.clock.advance(2550);
    EXPECT_TRUE(f.page()->sharing());
    f.clock.advance(300);
    EXPECT_FALSE(f.page()->sharing());
    // Shared again, the same picture overwrites its file.
    f.tap(f.page()->sharePhotoBtn);
    f.clock.advance(3500);
    EXPECT_EQ(QDir(f.photo.snaps).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(f.page()->sharing());
}

TEST(PhotoPage, ASaveThatFailsLeavesNoFileAndSaysSo) {
    PhotoPage f;
    // Where the folder should be there is a file: no folder can be made.
    QFile blocker(f.photo.snaps);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.pick(f.file({720, 720}));
    const int reported = int(f.reports().size());
    f.tap(f.page()->sharePhotoBtn);
    f.clock.advance(400);
    EXPECT_EQ(screens(f.app).popUpMessage->message->text(), "The photo could not be saved.");
    EXPECT_EQ(f.reports().size(), reported); // nothing was shared
    f.clock.advance(300);
    EXPECT_FALSE(f.page()->sharing());
    EXPECT_TRUE(QFileInfo(f.photo.snaps).isFile());
}

TEST(PhotoPage, TheBackButtonFadesYetWorksAndThePageKeepsItsPicture) {
    PhotoPage f;
    EXPECT_DOUBLE_EQ(f.page()->backBtn->alpha(), 1);
    f.clock.advance(3000);
    f.clock.advance(800);
    EXPECT_NEAR(f.page()->backBtn->alpha(), 0, 1e-9);
    f.pick(f.file({480, 360}));
    const QString ts = f.page()->ts;
    f.tap(f.page()->backBtn);
    f.clock.advance(700);
    EXPECT_FALSE(f.page()->isOpen());
    EXPECT_FALSE(f.page()->visible());

    // Back, at a later time: the same picture, and hands at the time of reopening.
    f.clock.advance(5 * 60 * 1000);
    f.app->dispatch("cameraAccessEvent");
    f.clock.advance(700);
    EXPECT_TRUE(f.page()->isOpen());
    EXPECT_EQ(f.page()->ts, ts);
    EXPECT_DOUBLE_EQ(f.page()->backBtn->alpha(), 1);
    const Camera* p = f.page();
    EXPECT_EQ(p->minuto, f.clock.localTime().time().minute());
    EXPECT_DOUBLE_EQ(p->graphic->lS->rotation(), p->secondo * 6);
    EXPECT_DOUBLE_EQ(p->graphic->lM->rotation(), p->minuto * 6 + p->secondo / 10.0);
    EXPECT_DOUBLE_EQ(p->graphic->lO->rotation(),
                     p->ora * 30 + (p->minuto * 6 + p->secondo / 10.0) / 12);

    // A left swipe on the page's background closes it; the Back key too.
    f.stage.press({400, 760});
    f.stage.move({100, 760});
    f.stage.release({100, 760});
    f.clock.advance(700);
    EXPECT_FALSE(f.page()->isOpen());
    f.page()->access();
    f.clock.advance(700);
    f.stage.keyDown(platform::Key::Back);
    EXPECT_FALSE(f.page()->isOpen());
}

TEST(PhotoPage, LabelsAndCaptionComeFromTheLanguage) {
    PhotoPage f;
    f.app->langPacks().clickRadioLangBtnFnct("de");
    EXPECT_EQ(f.page()->shootPhotoLbl->text(), "Foto aufnehmen");
    EXPECT_EQ(f.page()->sharePhotoLbl->text(), "Foto teilen");
    EXPECT_EQ(f.page()->sip->text(), "Wird geteilt...");
    Graphic* g = f.page()->graphic;
    EXPECT_EQ(g->imhere->text(), "ICH BIN HIER");
    // The caption's plate fits it once the overlay is settled, as the page does to show it.
    g->settle();
    EXPECT_DOUBLE_EQ(g->imhereBg->rect().width(), g->imhere->textWidth() + 18);
}

TEST(ShareIcon, PlaysItsAnimationThreeTimesThenRestsOnItsFirstFrame) {
    platform::VirtualClock clock;
    platform::Stage stage(clock);
    auto* root = new platform::Clip(stage, "root");
    auto* icon = new ShareIcon(root);
    icon->play();
    clock.advance(2000); // two passes and some
    EXPECT_TRUE(icon->playing());
    EXPECT_EQ(icon->passes(), 2);
    clock.advance(1100);
    EXPECT_FALSE(icon->playing());
    EXPECT_EQ(icon->currentFrame(), 1);
    EXPECT_EQ(icon->passes(), 3);
}
