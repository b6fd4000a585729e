/*
 * Runs the two server clients against a fake HTTP layer that keeps requests in http.sent until the
 * test answers them. An answer makes the client store the text and raise an event on the root
 * clip, raise a failure event, or do nothing. Php_comm follows a successful write with a read and
 * also fetches language packs; Php_doc reads a document. Index order in http.sent is therefore the
 * order in which the clients asked.
 */
#include "model/Model.h"
#include "platform/scene/Stage.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "server/UrlVariables.h"
#include "support/FakeHttp.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

struct Clients : ::testing::Test {
    // The Model is shared between tests, so it is dropped at both ends. This body runs after the
    // members below are initialised, so an instance created while building the clients goes too.
    Clients() { Model::discardInstance(); }
    ~Clients() override { Model::discardInstance(); }
    platform::VirtualClock clock;
    FakeHttp http{clock};
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    Php_comm* comm = new Php_comm(root, http, "http://maker.test");
    Php_doc* doc = new Php_doc(root, http, "http://maker.test", "0pqibfzsykmydy9n5dqnfhxkj3hz");
    QStringList events;
    void listen() {
        for (const char* n :
             {"parseDataEvent", "newLangPackEvent", "parseDocumentEvent", "getTheDataFailedEvent"})
            root->on(n, {this, n}, [this, n](platform::Event&) { events << n; });
    }
};

// Lets tests look up the fields of a request body by name, whatever order they were written in.
QUrlQuery form(const QByteArray& body) {
    return QUrlQuery(QString::fromUtf8(body));
}

} // namespace

TEST(UrlVariables, OnlyBodiesOfPairsCount) {
    EXPECT_FALSE(UrlVariables::parse(""));
    EXPECT_FALSE(UrlVariables::parse("<html>oops</html>"));
    // One part without an equals sign spoils the whole body, whereas an empty value, like x below,
    // is accepted.
    EXPECT_FALSE(UrlVariables::parse("a=1&b"));
    // The escapes in myJson decode to a small JSON object, and %E2%82%AC is the three UTF-8 bytes
    // of a single euro sign.
    const auto v = UrlVariables::parse("myJson=%7B%22a%22%3A1%7D&x=&y=%E2%82%AC");
    ASSERT_TRUE(v);
    EXPECT_EQ(UrlVariables::value(*v, "myJson"), R"({"a":1})");
    EXPECT_EQ(UrlVariables::value(*v, "x"), "");
    EXPECT_EQ(UrlVariables::value(*v, "y"), QString::fromUtf8("€"));
}

TEST(UrlVariables, LanguagePackChainGivesBackTheXmlTextSplitAtItsFirstEquals) {
    const QString xml = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><bvtlangpack><languages><version>130</version>"
        "<en><a>Rain &amp; snow = 100% + wind</a></en><ar><a>مطر</a></ar><ru><a>Дождь</a></ru>"
        "</languages></bvtlangpack>");
    // This sign belongs to the XML declaration, right after the word version. What precedes it
    // becomes the pair's name and the rest its value, so languagePackText has to put the sign back
    // between them.
    const qsizetype eq = xml.indexOf('=');
    // What a server sends: the one pair, with "&", "%" (and "+") escaped.
    auto escape = [](QString s) {
        // The percent sign has to go first; done later, it would turn the fresh %26 and %2B into
        // %2526 and %252B.
        return s.replace("%", "%25").replace("&", "%26").replace("+", "%2B");
    };
    // Later equals signs, such as the one after encoding, are sent as they are, so splitting at
    // more than the first would lose text.
    const QByteArray body = (escape(xml.left(eq)) + "=" + escape(xml.mid(eq + 1))).toUtf8();
    const auto pairs = UrlVariables::parse(body);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 1);
    EXPECT_EQ(UrlVariables::languagePackText(*pairs), xml);
}

TEST_F(Clients, WriteThenReadOnce) {
    listen();
    comm->setTheData({"113", "Milan, Italy", "21", "40", "uid1.5"});
    ASSERT_EQ(http.sent.size(), 1u);
    const auto& w = http.sent[0].request;
    EXPECT_EQ(w.url.toString(), "http://maker.test/tovrinLab/plemyWrite.php");
    const QUrlQuery q = form(w.body);
    EXPECT_EQ(q.queryItemValue("metodo"), "write");
    EXPECT_EQ(q.queryItemValue("my_location", QUrl::FullyDecoded), "Milan, Italy");
    EXPECT_EQ(q.queryItemValue("humidity"), "40");
    EXPECT_EQ(q.queryItemValue("uuid"), "uid1.5");
    // The flag is up while the write is under way and drops once a read brings text other than the
    // text held before, which was empty here.
    EXPECT_TRUE(comm->mod);
    http.answer(0, true, "ok=1");
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[1].request.url.path(), "/tovrinLab/plemyRead.php");
    EXPECT_EQ(form(http.sent[1].request.body).queryItemValue("rn"), "30");
    http.answer(1, true, "myJson=%7B%22param%22%3A%7B%7D%2C%22righe%22%3A%5B%5D%7D");
    EXPECT_EQ(comm->myJsonString, R"({"param":{},"righe":[]})");
    EXPECT_EQ(Model::instance().myJsonString, comm->myJsonString);
    EXPECT_EQ(events, QStringList({"parseDataEvent"}));
    EXPECT_FALSE(comm->mod); // the reply differs from the one before
    EXPECT_EQ(http.sent.size(), 2u);
}

TEST_F(Clients, FailedOrForeignRepliesChangeNothing) {
    listen();
    comm->setTheData({"113", "Milan", "21", "40", "uid1.5"});
    http.answer(0, false);
    EXPECT_EQ(http.sent.size(), 1u); // no read after a failed write
    comm->setTheData({"113", "Milan", "21", "40", "uid1.5"});
    // The transport succeeded, but a body without pairs does not confirm the write. The two
    // entries in sent are the two writes, with no read behind either.
    http.answer(1, true, "<html>Bad gateway</html>");
    EXPECT_EQ(http.sent.size(), 2u);
    comm->getTheData();
    http.answerLast(true, "Service unavailable");
    EXPECT_EQ(events, QStringList({"getTheDataFailedEvent"})); // a failed read, nothing else
    EXPECT_EQ(comm->myJsonString, "");
}

TEST_F(Clients, OnlyA200IsAReplyOfTheScripts) {
    listen();
    const int statuses[] = {200, 201, 204, 302, 400, 403, 404, 413, 429, 500, 503, 0};
    for (const int status : statuses) {
        SCOPED_TRACE(status);
        const bool ok = status == 200;
        // Emptying the list restarts its indexes, so the write is entry 0 in every round.
        http.sent.clear();
        events.clear();
        comm->myJsonString = Model::instance().myJsonString = "before";

        comm->setTheData({"113", "Milan", "21", "40", "uid1.5"});
        ASSERT_TRUE(http.answerWith(0, status, "status=ok"));
        EXPECT_EQ(http.sent.size(), ok ? 2u : 1u); // no read follows a failed write

        comm->getTheData();
        // After a 200 the write has queued a read of its own, left unanswered, so this one is
        // entry 2; otherwise it is entry 1. The body says status=error and is still taken on a
        // 200: the HTTP status decides, not that field.
        ASSERT_TRUE(http.answerWith(http.sent.size() - 1, status, "status=error&myJson=after"));
        EXPECT_EQ(comm->myJsonString, ok ? "after" : "before");
        EXPECT_EQ(Model::instance().myJsonString, comm->myJsonString);
        EXPECT_EQ(events, QStringList({ok ? "parseDataEvent" : "getTheDataFailedEvent"}));

        events.clear();
        doc->myJsonString = "before";
        doc->getTheData();
        ASSERT_TRUE(http.answerWith(http.sent.size() - 1, status, "status=ok&myJson=after"));
        EXPECT_EQ(doc->myJsonString, ok ? "after" : "before");
        // A failed document read raises none of the events listened for, unlike a failed read by
        // Php_comm.
        EXPECT_EQ(events, ok ? QStringList({"parseDocumentEvent"}) : QStringList());
    }
}

TEST_F(Clients, TwoDocumentRequestsInFlightBothAnswer) {
    listen();
    doc->getTheData();
    doc->getTheData();
    // The first answer must not drop the second request, so both calls have to find one still
    // waiting.
    ASSERT_TRUE(http.answer(0, true, "myJson=1"));
    ASSERT_TRUE(http.answer(1, true, "myJson=2"));
    EXPECT_EQ(events, QStringList({"parseDocumentEvent", "parseDocumentEvent"}));
    EXPECT_EQ(doc->myJsonString, "2");
}

TEST_F(Clients, TwoReadsInFlightBothAnswer) {
    listen();
    comm->getTheData();
    comm->getTheData();
    // The newer request is answered first, so the older one's text arrives last and is the one
    // that stays.
    http.answer(1, true, "myJson=2");
    http.answer(0, true, "myJson=1");
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(comm->myJsonString, "1"); // the last to arrive
}

TEST_F(Clients, LanguagePackDownload) {
    listen();
    // Set after comm was built, so the address has to be taken from the Model at the time of the
    // call.
    Model::instance().bvtLP = "http://maker.test/tovrinLab/bvt_4_lp.php";
    comm->getNewLanguagePack();
    EXPECT_EQ(http.lastUrl(), "http://maker.test/tovrinLab/bvt_4_lp.php");
    EXPECT_TRUE(http.sent.back().request.body.isEmpty());
    http.answerLast(true, "Service unavailable");
    EXPECT_TRUE(events.isEmpty()); // not URL-encoded variables
    // The pack's own text is one pair, split at the "=" of its declaration.
    comm->getNewLanguagePack();
    http.answerLast(true, "<?xml version=\"1.0\"?><bvtlangpack><languages><version>131</version>"
                          "</languages></bvtlangpack>");
    EXPECT_EQ(events, QStringList({"newLangPackEvent"}));
    EXPECT_EQ(comm->xmlLangPackPub.documentElement()
                  .firstChildElement("languages")
                  .firstChildElement("version")
                  .text(),
              "131");
    comm->getNewLanguagePack();
    // This passes as a pair, with a as the name and <broken as the value, but the rejoined text is
    // no XML, so the event count stays at 1.
    http.answerLast(true, "a=<broken");
    EXPECT_EQ(events.size(), 1);
    // Well-formed, but nested too deep to read safely: no pack.
    comm->getNewLanguagePack();
    // Every opened element is closed again, which leaves depth as the only ground for refusal.
    http.answerLast(true, "<?xml version=\"1.0\"?><bvtlangpack>" +
                              QByteArray("<x>").repeated(100000) +
                              QByteArray("</x>").repeated(100000) + "</bvtlangpack>");
    EXPECT_EQ(events.size(), 1);
}

TEST_F(Clients, DocumentScriptCarriesItsSuffix) {
    listen();
    doc->getTheData();
    // The suffix given to the constructor goes straight between read_document and .php, with no
    // separator.
    EXPECT_EQ(http.lastUrl(),
              "http://maker.test/tovrinLab/read_document0pqibfzsykmydy9n5dqnfhxkj3hz.php");
    EXPECT_EQ(QString("0pqibfzsykmydy9n5dqnfhxkj3hz").size(), 28);
    http.answerLast(true, "myJson=%7B%22docVer%22%3A2%7D");
    EXPECT_EQ(doc->myJsonString, R"({"docVer":2})");
    EXPECT_EQ(events, QStringList({"parseDocumentEvent"}));
}
