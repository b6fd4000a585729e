#pragma once

#include "platform/scene/Clip.h"

#include <QDomElement>
#include <QStringList>

namespace platform {
class TextField;
}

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
    platform::Clip* ring(platform::Clip* parent, QPointF at, double radius);
    void resetLang();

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
};
