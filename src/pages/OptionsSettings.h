#pragma once

#include "platform/scene/Clip.h"

#include <QDomElement>

namespace platform {
class FrameClip;
class TextField;
} // namespace platform

// The settings page's options panel: nine rows, one control each, scrolled by dragging when it
// is taller than its window. Rows that change a value of the model change it and tell the
// controller; the others ask for a page.
class OptionsSettings : public platform::Clip {
    Q_OBJECT
public:
    // window: the visible part, in the parent's coordinates.
    OptionsSettings(platform::Clip* parent, const QRectF& window);

    static constexpr double homeX = -192, homeY = -228;
    static constexpr double width = 404, rowPitch = 74, rowHeight = 64;
    static constexpr int rowCount = 9;
    // A press whose finger moves by more than this is a scroll, not a tap.
    static constexpr double tapTolerance = 5;

    bool exitMode = false;
    double deltaScroll = 0;
    QRectF myrect;
    double _yInit = 0, _yFinish = 0;
    bool isScroll = false;

    platform::TextField *weatherService, *unitsLbl, *changeCity, *socialMeteoMode, *vibrateOnTouch,
        *replayTutorial, *languagesTxt;
    platform::TextField* city;
    platform::TextField* meteoServicetxt;
    platform::FrameClip *metric, *imperial;
    platform::FrameClip* vibrateCheck;
    platform::Clip* labelButtonMenu;
    platform::Clip* rateMeGrp;
    platform::Clip *serviceMeteoBtn, *metricUnitsBtn, *imperialUnitsBtn, *changeCityBtn,
        *socialMeteoModeBtn, *vibrateOnTouchBtn, *replayTutorialBtn, *menuVisibilityBtn,
        *languagesBtn, *rateMeBtn;

    // The values of the first and third rows: each shares its row with the row's label.
    void setServiceName(const QString& name);
    void setCity(const QString& name);
    // The size the labels share: the largest that lets every label fit its room, on one
    // line or on two.
    double labelSize() const { return labelSize_; }

    QString units() const { return _units; }
    void setUnits(const QString& units);
    void setLang(const QDomElement& node);
    void btnMenuVisibilityFnct();
    void setBtnMenuVisibilityFnct();
    // Shows vibraMode of the model.
    void setVibrateCheck();
    // The store's page of the app, from the settings.
    QString rateMeUrl;

    QRectF boundingRect() const override { return {}; }
    // Puts the panel at the top of its window and bounds its scrolling by the window's height.
    void updateDeltaScroll(const QRectF& window);

protected:
    // Shares each row between its label and its value or control.
    void layOut() override;
    bool scrolls() const override { return deltaScroll < 0; }
    void scrollToShow(const platform::Clip& row) override;

private:
    // What assistive technology reads of each row.
    void describeRows();
    void mdFnct(platform::Event& e);
    void muFnct();
    // A row's tap acts only while the page is not leaving.
    void onRow(platform::Clip* button, void (OptionsSettings::*act)());
    platform::Clip* button(const QString& name, const QRectF& area);
    platform::TextField* label(const QString& name, int row, const QString& english);

    void metricFnct();
    void imperialFnct();
    void chooseUnits(const QString& units);
    void vibrateFnct();
    void menuRowFnct();
    void rateMeFnct();

    struct LabelRoom {
        platform::TextField* label;
        double room;
    };
    std::vector<LabelRoom> labelRooms();
    static constexpr double labelFrom = 20, labelGap = 12, valueTo = 350;
    static constexpr double labelLargest = 18, labelSmallest = 12;
    double labelSize_ = labelLargest;

    QString _units = QStringLiteral("metric");
    QRectF window_;
};
