#pragma once

#include "platform/scene/Clip.h"

#include <QDomElement>

namespace platform {
class Picture;
class TextField;
} // namespace platform

// The social list's refresh indicator: a label and an arrow that turns in whole turns while
// the list refreshes. It sits just above the list's first row, where the pull reveals it.
class UpdateData : public platform::Clip {
    Q_OBJECT
public:
    explicit UpdateData(platform::Clip* container,
                        const QString& name = QStringLiteral("updateData"));

    platform::Picture* bgInit;
    platform::Picture* refreshEL;
    platform::TextField* updateTheData;

    // Whether another turn follows the one under way.
    bool updateNow = false;

    void setLang(const QDomElement& node);
    void aggiorna();
    void stoppa();

    static constexpr double turnSeconds = 0.8;
    static constexpr double height = 76;

protected:
    // The label fitted and the pair centred, once the pull is about to reveal them.
    void layOut() override;

private:
    void riaggiorna();
};
