// The app turns the language-pack reply back into the pack with a fixed chain: decode the
// URL-encoded variables, encode the pairs again, URI-decode keeping escapes of reserved
// characters, unescape what is left. The chain is written out here on its own, apart from
// the server's codec, so that the test does not check the encoder against itself.
#include "LangPackReply.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

using maker::LangPackReply;

namespace {

// Takes either case and gives -1 for anything but a hex digit, which is how escapeAt tells an
// escape from a plain percent sign.
int hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Needs both digits inside the string: "%2" at the very end is no escape, nor is "%zz", and the
// callers then copy the percent sign as it stands.
bool escapeAt(const std::string& s, std::size_t i) {
    return i + 2 < s.size() && s[i] == '%' && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0;
}

// Three bytes are enough here, since the callers pass at most four hex digits, so nothing above
// U+FFFF. For example U+041C gives 0xC0 | 0x10 and 0x80 | 0x1C, the bytes D0 9C.
void appendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Step 1: URL-encoded variables, as a form decoder reads them.
std::vector<std::pair<std::string, std::string>> decodeVariables(const std::string& body) {
    auto unescapeForm = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Only this step reads a raw "+" as a space, so a plus sign in the pack has to arrive
            // as %2B.
            if (s[i] == '+') {
                out.push_back(' ');
            } else if (escapeAt(s, i)) {
                out.push_back(static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
                i += 2;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // With "<=" an empty body still gives one empty pair, and a trailing "&" gives one more, so a
    // stray separator shows up in the number of pairs.
    while (start <= body.size()) {
        auto end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        // The first "=" splits the pair and later ones stay in the value; without any, the whole
        // pair becomes the name and its value is empty.
        const auto equals = pair.find('=');
        pairs.emplace_back(unescapeForm(pair.substr(0, equals)),
                           equals == std::string::npos ? ""
                                                       : unescapeForm(pair.substr(equals + 1)));
        start = end + 1;
    }
    return pairs;
}

// Step 2: encodeURIComponent of each name and value.
std::string encodeComponent(const std::string& s) {
    static const std::string keep = "-_.!~*'()";
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // isalnum depends on the locale, so the second test makes sure that bytes from 0x80 up are
        // escaped.
        if (std::isalnum(b) && b < 0x80) {
            out.push_back(c);
        } else if (keep.find(c) != std::string::npos) {
            out.push_back(c);
        } else {
            // Room for the percent sign, two digits and the closing NUL.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", b);
            out += buffer;
        }
    }
    return out;
}

// Step 3: decodeURI; escapes of ; / ? : @ & = + $ , # stay as they are.
std::string decodeUri(const std::string& s) {
    static const std::string reserved = ";/?:@&=+$,#";
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (escapeAt(s, i)) {
            const char decoded = static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            // An escaped "&" stays "%26" until step 4, but "%25" becomes a bare "%", as the
            // percent sign is not in the reserved set. So "%2541" turns into "%41" here, which
            // step 4 then reads as an escape of its own.
            if (static_cast<unsigned char>(decoded) < 0x80 &&
                reserved.find(decoded) != std::string::npos)
                out.append(s, i, 3);
            else
                out.push_back(decoded);
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Step 4: unescape; %XX is the code point U+00XX and %uXXXX the code point U+XXXX.
std::string unescapeAll(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The bound asks for all six characters: "%u0041" gives "A", while a shorter tail falls
        // through and is copied.
        if (s[i] == '%' && i + 5 < s.size() && s[i + 1] == 'u' && hex(s[i + 2]) >= 0 &&
            hex(s[i + 3]) >= 0 && hex(s[i + 4]) >= 0 && hex(s[i + 5]) >= 0) {
            appendUtf8(out, static_cast<unsigned>(std::stoul(s.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else if (escapeAt(s, i)) {
            // The two digits name a code point, not a byte: "%D0" becomes U+00D0, written as C3
            // 90.
            appendUtf8(out, static_cast<unsigned>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Runs the four steps in order. A literal "%41" in the pack survives only if step 1 yields
// "%2541": step 2 makes that "%252541", step 3 "%2541" and step 4 "%41".
std::string throughTheAppsChain(const std::string& body) {
    std::string reencoded;
    for (const auto& [name, value] : decodeVariables(body)) {
        if (!reencoded.empty())
            reencoded.push_back('&');
        // The raw "=" stands in for the one that step 1 split at. A pair that had none would gain
        // one here, so a text without "=" cannot come back unchanged.
        reencoded += encodeComponent(name) + "=" + encodeComponent(value);
    }
    return unescapeAll(decodeUri(reencoded));
}

// Holds what a step could spoil: literal escapes such as "%41" and "%u0041", broken ones such as
// "%2" and "%zz", plus signs, "&" and "=", the reserved characters, and text of two and three
// bytes a character.
const std::string trickyPack = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<bvtlangpack><languages><version>130</version>"
                               "<charsetInput>A-Z a-z , \xD0\x80-\xD2\x81</charsetInput>"
                               "<list><lang><code>ar</code><label>العربية</label></lang>"
                               "<lang><code>ru</code><label>русский</label></lang></list>"
                               "<en><a>Fish &amp; chips = 100% tasty+cheap &lt;3</a>"
                               "<b>%41 %u0041 %% %25 %2 %zz 50%+ a+b=c &#38; d &#x25;</b>"
                               "<c>?x=1&amp;y=2#top;$@:,/ ~*'()!</c></en>"
                               "<ar><a>أمطار خفيفة ٪ = + &amp;</a></ar>"
                               "<ru><a>Москва: дождь — 100%</a></ru></languages></bvtlangpack>\n";

} // namespace

TEST(LangPackReply, TheAppsChainYieldsThePackByteForByte) {
    const auto reply = LangPackReply::render(trickyPack);
    ASSERT_TRUE(reply.ok) << reply.error;
    // One pair: nothing in the body may split it further.
    EXPECT_EQ(decodeVariables(reply.body).size(), 1u);
    EXPECT_EQ(throughTheAppsChain(reply.body), trickyPack);
}

TEST(LangPackReply, TheProjectsPackSurvivesTheChain) {
    // The literals are joined at compile time, so MAKER_SOURCE_DIR has to be defined as a quoted
    // string.
    const std::string path = MAKER_SOURCE_DIR "/../assets/lang/bvt_lang_pack.xml";
    // Stops here so that a missing file is reported as such, not as a pack that fails to render.
    ASSERT_TRUE(std::filesystem::exists(path))
        << "the project's language pack is missing: " << path;
    const std::string pack = maker::test::readFile(path);
    const auto reply = LangPackReply::render(pack);
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(throughTheAppsChain(reply.body), pack);
}

TEST(LangPackReply, RefusesTextsTheChainCannotCarry) {
    // "version=1" has its "=" and is valid UTF-8, yet must be refused too, as must empty and blank
    // texts.
    for (const std::string& bad :
         std::vector<std::string>{"<bvtlangpack><languages/></bvtlangpack>", // no "=" to split at
                                  "<?xml version=\"1.0\"?><a>\xC3</a>",      // not UTF-8
                                  "version=1", "", "   "}) {
        const auto reply = LangPackReply::render(bad);
        EXPECT_FALSE(reply.ok) << bad;
        EXPECT_FALSE(reply.error.empty());
    }
}

TEST(LangPackReply, ReadsThePacksVersion) {
    // The number comes from the version element, not from version="1.0" in the XML declaration; a
    // text without that element gives an empty string.
    EXPECT_EQ(LangPackReply::version(trickyPack), "130");
    EXPECT_EQ(LangPackReply::version("<a/>"), "");
}
