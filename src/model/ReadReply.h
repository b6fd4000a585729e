#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

// A reply of the maker server's read script, read once where it arrives: the latest readings
// and the block of run-time parameters. Every field is what a reader would make of it, so a
// value the server left out or sent in another type has its safe default here.
struct ReadReply {
    // The text was a JSON object; a reply that is not holds nothing and changes nothing.
    bool isObject = false;
    // The readings, newest first (`righe`); entries that are not objects are the list's to skip.
    QJsonArray righe;

    // The interstitial cap: a whole number, or a text that is one; 0 otherwise.
    int showNumMaxInterst = 0;
    // Ad switches, on only as the text "true".
    bool showAllADMob = false;
    bool showCityADMob = false;
    bool showEverADMob = false;
    // The service document's version on the server: a number or numeric text.
    std::optional<double> docVer;
    // The language pack's version on the server: a whole number or its text.
    std::optional<int> langPack4Ver;

    static ReadReply parse(const QString& json);
};
