#pragma once

#include "model/VibrationAI.h"
#include "platform/controls/Page.h"
#include "platform/devices/PhotoDevices.h"
#include "platform/devices/PhotoFile.h"
#include "platform/devices/PhotoLoader.h"
#include "platform/devices/StillCamera.h"
#include "platform/io/Clock.h"

#include <QDomElement>
#include <QImage>

class DragHint;
class Graphic;
class PhotoButton;
class ShareIcon;
namespace platform {
class Panel;
class SwipeAI;
class TextField;
} // namespace platform

// The photo page: a picture shot or picked, framed in a square by dragging, the weather drawn
// over it, and the square shared as a 720 × 720 JPEG. Slides in from the left.
class Camera : public platform::Page {
    Q_OBJECT
public:
    Camera(platform::Clip* parent, const platform::PhotoDevices& devices);
    ~Camera() override;

    static constexpr int side = 720;     // the composition, in its own pixels
    static constexpr double shown = 480; // its width on the screen
    static constexpr int jpgQuality = 87;
    static constexpr int shareMs = 2600, backBtnMs = 3000;

    // Where a picture of this upright size starts in the frame and how far it can be dragged.
    struct Framing {
        double scale;
        QPointF start;
        QRectF bounds; // of the picture's top left, in the composition's coordinates
    };
    static Framing framing(QSize picture);

    QString ts;
    platform::Clip* cont;  // the composition: photo below graphic
    platform::Clip* photo; // holder of the picture
    Graphic* graphic;
    platform::Clip* maskPhoto;
    platform::Clip* bgPhoto;
    DragHint* drag;
    PhotoButton *shotPhotoBtn, *selectPhotoBtn, *sharePhotoBtn;
    platform::TextField *shootPhotoLbl, *selectPhotoLbl, *sharePhotoLbl;
    platform::Clip* overlayBlock;
    platform::TextField* sip;
    ShareIcon* shareIcon;
    platform::Clip* bg;
    platform::Clip* backBtn;
    platform::SwipeAI* swipe;
    int ora = 0, minuto = 0, secondo = 0;
    // A line for the debug console, read by the handler of "consoleEvent".
    QString console;

    void setOra(int h, int m, int s);
    void access();
    void backFnct();
    void setLang(const QDomElement& node);
    // Shows the share button's state and the overlay as the frame holds a picture or not.
    void controlShareBtn();
    bool hasPicture() const;
    bool sharing() const;

    // The composition alone, as it is shared.
    QImage capture() const;

protected:
    void placeEdges() override;

private:
    void buildControls();
    void shoot();
    void select();
    void onShot(const platform::StillCamera::Shot& shot);
    // What takes a decoded picture in: a picture that did not decode changes nothing.
    platform::PhotoLoader::Done taker(const QString& traccia);
    void workOnImage(const platform::PhotoFile::Decoded& picture, const QString& traccia);
    void showMedia(const QImage& bitmap, const Framing& framing);
    // The weather over the picture, laid out before it shows.
    void showGraphic(bool shown);
    void startDr(platform::Event&);
    void stopDr();
    void cliShareStep0();
    void cliShareStep1();
    void cliShareStep2();
    void timerAlphaBtnFnct();
    void fadeCover(double to, double seconds);
    void log(const QString& line);

    platform::PhotoDevices devices_;
    VibrationAI vibration_;
    platform::Timer shareTimer_;
    platform::Timer backBtnTimer_;
    QRectF dragBounds_;
    // The picture being decoded; closing the page or a newer picture drops it.
    platform::PhotoLoader::Pending loading_;
};
