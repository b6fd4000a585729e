#pragma once

#include "platform/controls/Picture.h"

#include <QHash>

// The weather picture used all over the app: one frame per kind of weather, chosen from a
// service's condition code through that service's own table. Frame 1 is the neutral picture.
class Condition : public platform::FrameClip {
    Q_OBJECT
public:
    Condition(platform::Clip* parent, const QString& name);

    // Read every code as a World Weather Online code (the family readings are shared in).
    bool dbMode = false;

    // Code -> frame label, one table per service, named as the services' code names.
    static const QHash<QString, QString> serviceMeteo0; // World Weather Online
    static const QHash<QString, QString> serviceMeteo1; // Open Weather Map

    // A code of the service in use (or, in dbMode, of World Weather Online).
    void settaMeteo(const QString& code);
    // An Open Weather Map code, whatever service is in use.
    void settaMeteoEach3hours(const QString& code);
    void resettaMeteo();

    // The table of a service code name; nullptr for an unknown name.
    static const QHash<QString, QString>* tableNamed(const QString& codeName);
    // The code name of the service in use.
    static QString serviceInUse();

private:
    void show(const QHash<QString, QString>* table, const QString& code);
};
