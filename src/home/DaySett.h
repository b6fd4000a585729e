#pragma once

#include "platform/scene/Clip.h"

#include <QDomElement>

#include <array>

namespace platform {
class Picture;
class TextField;
} // namespace platform

// The weekday sub-dial: the seven short day names around a small dial and a hand that points
// at today.
class DaySett : public platform::Clip {
    Q_OBJECT
public:
    explicit DaySett(platform::Clip* parent, const QString& name = QStringLiteral("settTool"));

    platform::Picture* lancetta;
    platform::TextField *sun, *mon, *tue, *wed, *thu, *fri, *sat;

    // 0 = Sunday … 6 = Saturday; any other value leaves the hand where it is.
    void updateDay(int weekday);
    void setLang(const QDomElement& node);

    static double angleOf(int weekday) { return weekday * 360.0 / 7.0; }
    static constexpr double labelRadius = 29;

signals:
    // At every update: what feeds the dial can be counted.
    void updated();

private:
    std::array<platform::TextField*, 7> labels() const {
        return {sun, mon, tue, wed, thu, fri, sat};
    }
};
