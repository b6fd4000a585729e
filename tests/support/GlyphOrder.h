#pragma once

#include "platform/controls/TextField.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

// Where the pieces of a one-line text are drawn, from the field's laid-out glyphs: the middle
// of each piece along the line, in the order given (NaN for a piece the text lacks). A text
// read right to left has these falling from right to left.
inline std::vector<double> pieceCentres(const platform::TextField& field,
                                        const QStringList& pieces) {
    std::vector<double> centres;
    const QTextDocument* doc = field.document();
    if (!doc)
        return std::vector<double>(pieces.size(), std::nan(""));
    const QTextBlock block = doc->firstBlock();
    const QTextLine line = block.layout()->lineAt(0);
    const QString text = block.text();
    for (const QString& piece : pieces) {
        const qsizetype at = text.indexOf(piece);
        if (at < 0 || !line.isValid()) {
            centres.push_back(std::nan(""));
            continue;
        }
        double left = 1e9, right = -1e9;
        for (qsizetype i = at; i <= at + piece.size(); ++i) {
            const double x = line.cursorToX(int(i));
            left = std::min(left, x);
            right = std::max(right, x);
        }
        centres.push_back((left + right) / 2);
    }
    return centres;
}
