#pragma once

#include "platform/scene/Clip.h"

#include "platform/io/Clock.h"

#include <QDomElement>
#include <QStringList>
#include <initializer_list>

namespace platform {
class Panel;
class TextField;
} // namespace platform

// The tutorial: a layer over the home screen that walks a new user through it in four steps
// (the swipes, the current conditions, the city chooser's field, GPS and OK, then its star
// and arrows), each with a next and a skip-all button. Its frames are the steps: "step0"
// shows nothing, "step1" to "step4" one step each, "step5" returns to rest.
class Tutorial : public platform::Clip {
    Q_OBJECT
public:
    explicit Tutorial(platform::Clip* parent);

    int currStep = 1;
    QDomElement xmlLang;
    platform::Clip* skipBtn;
    platform::Clip* nextBtn;
    platform::Clip *swipeD, *swipeR, *swipeL, *swipeU;
    platform::Clip* changeCityBtn;

    // The controls the steps point at; a ring or an arrow follows its control's bounds, and
    // is hidden while its control is.
    struct Targets {
        platform::Clip* conditions = nullptr;                                 // step 2
        platform::Clip *cityField = nullptr, *gps = nullptr, *ok = nullptr;   // step 3
        platform::Clip *star = nullptr, *previous = nullptr, *next = nullptr; // step 4
    };
    void setTargets(const Targets& targets);

    void setXmlLang(const QDomElement& node);
    // Connects the two buttons; once is enough.
    void init();
    // Shows a step's frame ("step0" … "step5").
    void gotoAndStop(const QString& label);
    QString currentLabel() const { return label_; }
    void nextFnct();
    void skipFnct();

    QRectF hitArea() const override;

private:
    platform::Clip* step(int index) const { return steps_[index]; }
    platform::TextField* caption(platform::Clip* parent, const QString& key, QPointF at,
                                 double width, Qt::Alignment align);
    platform::Clip* swipeHint(const QString& name, const QString& key1, const QString& key2,
                              QPointF at, double arrowAngle);
    platform::Panel* ring(platform::Clip* parent, const QString& name);
    void resetLang();
    // Places what points at the controls, now and for the frames of the next moments, in
    // which the city chooser opens and a new language moves its star.
    void follow();
    void placeOnTargets();
    // A ring around a control, or hidden with it.
    void ringAround(platform::Panel* ring, platform::Clip* target);
    // The lines of a caption centred on x, kept inside the screen.
    void centreOn(std::initializer_list<platform::TextField*> captions, double x);
    void fitButtons();
    void placePlates();
    // A plate under two lines of a caption, in the first line's coordinates.
    static QRectF plateAround(std::initializer_list<platform::TextField*> lines);

    std::vector<platform::Clip*> steps_;
    struct Text {
        platform::TextField* field;
        QString key;
        double size;
    };
    std::vector<Text> texts_;
    QString label_ = QStringLiteral("step0");
    bool changeCityAction_ = false;
    bool connected_ = false;
    platform::Clip* content_;
    Targets targets_;
    struct Pointers {
        platform::Panel *conditions, *gps, *ok, *star, *previous, *next;
        platform::Clip *conditionsArrow, *fieldArrow;
    } rings_{};
    platform::Clock::FrameSubscription following_;
    double followUntil_ = 0;
};
