#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The device's picker of one picture file to read.
class PhotoPicker {
public:
    struct Request {
        QString title;
        QString filterName;   // "Image"
        QStringList patterns; // "*.jpg", ...
    };
    virtual ~PhotoPicker() = default;
    // Opens the picker; `chosen` is called once with the chosen file, or with an empty text
    // when the user cancels. Returns false, calling nothing, when no picker can be opened.
    virtual bool pick(const Request& request, std::function<void(const QString&)> chosen) = 0;
};

} // namespace platform
