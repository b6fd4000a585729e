#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands for the desktop's opener of links (QDesktopServices::setUrlHandler).
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
