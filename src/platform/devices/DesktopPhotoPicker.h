#pragma once

#include "platform/devices/PhotoPicker.h"

#include <QPointer>

class QFileDialog;

namespace platform {

class DeviceAnswers;

// The desktop's file dialog (Qt's, so the desktop portal is used where there is one). A file
// given ahead by a script answers at once.
class DesktopPhotoPicker : public PhotoPicker {
public:
    explicit DesktopPhotoPicker(DeviceAnswers& answers) : answers_(answers) {}
    ~DesktopPhotoPicker() override;
    bool pick(const Request& request, std::function<void(const QString&)> chosen) override;

    // The file-dialog filter of a request: "Image (*.jpg *.jpeg *.png)".
    static QString nameFilter(const Request& request);

private:
    DeviceAnswers& answers_;
    QPointer<QFileDialog> dialog_;
};

} // namespace platform
