#include "platform/controls/InputRestriction.h"

#include <algorithm>

namespace platform {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Never typed into a field: C0 and C1 controls (line breaks, tabs, escapes, DEL) and the
// surrogate halves, which are not characters of their own.
constexpr Range kNeverAllowed[] = {{0x00, 0x1f}, {0x7f, 0x9f}, {0xd800, 0xdfff}};

// The code points of a text; a lone surrogate half stays as its own value.
std::vector<char32_t> codePoints(const QString& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

// Sorts and joins overlapping or touching ranges.
std::vector<Range> merged(std::vector<Range> ranges) {
    std::sort(ranges.begin(), ranges.end());
    std::vector<Range> out;
    for (const Range& r : ranges) {
        if (!out.empty() && r.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    }
    return out;
}

std::vector<Range> without(const std::vector<Range>& ranges, Range cut) {
    std::vector<Range> out;
    for (const Range& r : ranges) {
        if (r.second < cut.first || r.first > cut.second) {
            out.push_back(r);
            continue;
        }
        if (r.first < cut.first)
            out.push_back({r.first, cut.first - 1});
        if (r.second > cut.second)
            out.push_back({cut.second + 1, r.second});
    }
    return out;
}

} // namespace

InputRestriction::InputRestriction(const QString& charset) : charset_(charset) {
    const std::vector<char32_t> cps = codePoints(charset);
    std::vector<Range> ranges;
    for (size_t i = 0; i < cps.size();) {
        if (i + 2 < cps.size() && cps[i + 1] == U'-') {
            // A reversed range names no character; its ends are not taken one by one either,
            // so a typo never lets more through than was written.
            if (cps[i] <= cps[i + 2])
                ranges.push_back({cps[i], cps[i + 2]});
            i += 3;
        } else {
            ranges.push_back({cps[i], cps[i]});
            i += 1;
        }
    }
    ranges = merged(std::move(ranges));
    for (const Range& cut : kNeverAllowed)
        ranges = without(ranges, cut);
    ranges_ = std::move(ranges);
}

bool InputRestriction::allows(char32_t c) const {
    // The first range that ends at or after c is the only one that can hold it.
    const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), c,
                                     [](const Range& r, char32_t v) { return r.second < v; });
    return it != ranges_.end() && it->first <= c;
}

QString InputRestriction::filter(const QString& text) const {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (allows(QChar::surrogateToUcs4(c, text[i + 1]))) {
                out.append(c);
                out.append(text[i + 1]);
            }
            ++i;
        } else if (allows(c)) {
            out.append(c);
        }
    }
    return out;
}

} // namespace platform
