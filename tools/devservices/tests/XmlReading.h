#pragma once

// Reads replies back with QtXml, the reader the app itself uses.

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

inline QDomDocument parsedXml(const std::string& text) {
    QDomDocument document;
    QString error;
    int line = 0;
    const bool parsed = document.setContent(QByteArray::fromStdString(text), &error, &line);
    EXPECT_TRUE(parsed) << error.toStdString() << " at line " << line << "\n" << text;
    return document;
}

// The element at a path of child names below the root ("current_condition/temp_C"); a null
// element when any step is missing.
inline QDomElement elementAt(const QDomDocument& document, const QString& path) {
    QDomElement element = document.documentElement();
    for (const QString& name : path.split('/')) {
        if (element.isNull())
            break;
        element = element.firstChildElement(name);
    }
    return element;
}

inline std::string textAt(const QDomDocument& document, const QString& path) {
    return elementAt(document, path).text().toStdString();
}

inline std::string attribute(const QDomElement& element, const char* name) {
    return element.attribute(name).toStdString();
}

inline std::vector<QDomElement> children(const QDomElement& parent, const char* name) {
    std::vector<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        found.push_back(e);
    return found;
}
