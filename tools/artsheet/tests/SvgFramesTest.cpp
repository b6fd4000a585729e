/*
 * Runs a table of small SVG documents through SvgFrames::ids and checks both the returned ids and
 * whether an error was reported. In these cases only children of the root that carry an id count,
 * and broken input gives an empty list with a message.
 */
#include "SvgFrames.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* svg;
    QStringList ids;
    bool fails;
};

TEST(SvgFrames, readsTheRootsChildrenInOrderAndRejectsBrokenDocuments) {
    const Case cases[] = {
        {"frames in document order",
         "<svg><g id='b'/><g id='a'/><path id='c' d='M0,0'/></svg>",
         {"b", "a", "c"},
         false},
        {"ids inside a frame and in defs are not frames",
         "<svg><defs><linearGradient id='g'/></defs><g id='one'><g id='inner'/></g></svg>",
         {"one"},
         false},
        {"children without an id are skipped", "<svg><g/><g id='x'/><rect/></svg>", {"x"}, false},
        {"no frames at all", "<svg><rect width='1' height='1'/></svg>", {}, false},
        {"truncated document", "<svg><g id='a'><g id='b'>", {}, true},
        {"not an svg root", "<html><g id='a'/></html>", {}, true},
        {"empty input", "", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QStringList ids = SvgFrames::ids(QByteArray(c.svg), &error);
        EXPECT_EQ(ids, c.ids);
        // The message alone tells failure apart: a document without frames also gives an empty
        // list, but must leave the error empty.
        EXPECT_EQ(!error.isEmpty(), c.fails) << error.toStdString();
    }
}

} // namespace
