#include "platform/devices/DesktopPhotoPicker.h"

#include "platform/devices/DeviceAnswers.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

DesktopPhotoPicker::~DesktopPhotoPicker() {
    delete dialog_.data();
}

QString DesktopPhotoPicker::nameFilter(const Request& request) {
    return request.filterName + QStringLiteral(" (") + request.patterns.join(' ') + ')';
}

bool DesktopPhotoPicker::pick(const Request& request, std::function<void(const QString&)> chosen) {
    if (auto file = answers_.take(DeviceAnswers::Kind::Picker)) {
        chosen(*file);
        return true;
    }
    if (answers_.headless()) {
        chosen(QString());
        return true;
    }
    // One picker at a time, as on a phone.
    if (dialog_)
        return false;
    // Over the app's window, and modal to it, as a phone's picker covers the app.
    dialog_ = new QFileDialog(QApplication::activeWindow(), request.title);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilter(nameFilter(request));
    dialog_->setDirectory(QDir::homePath());
    // Exactly one answer: a chosen file, or the empty text when the dialog closes without one.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog_, &QFileDialog::fileSelected, dialog_,
                     [chosen, answered](const QString& file) {
                         *answered = true;
                         chosen(file);
                     });
    QObject::connect(dialog_, &QFileDialog::finished, dialog_, [chosen, answered](int) {
        if (!*answered) {
            *answered = true;
            chosen(QString());
        }
    });
    dialog_->open();
    return true;
}

} // namespace platform
