#include "Routes.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace maker;
using maker::test::myJson;
using maker::test::variable;
using maker::test::writeBody;
using namespace std::chrono_literals;

namespace {

const std::string suffix = "abcdefghijklmnopqrstuvwxyz01";

class RoutesTest : public testing::Test {
protected:
    RoutesTest() {
        settings.params = ReadParams{4, "true", "false", "false", 2, 130};
        settings.requestsPerSecond = 0;
        settings.langPackFile = dir.file("pack.xml");
        settings.documentFile = dir.file("document.ini");
        settings.bannerFile = dir.file("banner.png");
        settings.documentSuffix = suffix;
        store = ReadingStore::open(dir.file("r.sqlite")).store;
    }

    Routes& routes() {
        if (!routes_)
            routes_ = std::make_unique<Routes>(settings, *store);
        return *routes_;
    }

    Reply request(const std::string& method, const std::string& path, const std::string& body = "",
                  const std::string& client = "127.0.0.1") {
        HttpRequest r{method, path, {}, body, client};
        return routes().handle(r, Instant{start + elapsed, 1700000000 + elapsed / 1s});
    }
    Reply post(const std::string& path, const std::string& body = "") {
        return request("POST", path, body);
    }
    Reply write(const std::string& uuid, const std::string& location = "Milan, Italy") {
        return post("/tovrinLab/plemyWrite.php", writeBody(uuid, location));
    }
    Reply read(const std::string& body = "metodo=read&rn=30") {
        return post("/tovrinLab/plemyRead.php", body);
    }
    QJsonArray rows() { return myJson(read().body())["righe"].toArray(); }

    test::TempDir dir;
    Settings settings;
    std::unique_ptr<ReadingStore> store;
    std::unique_ptr<Routes> routes_;
    std::chrono::steady_clock::time_point start{};
    std::chrono::steady_clock::duration elapsed{};
};

void expectError(const Reply& reply, int status) {
    EXPECT_EQ(reply.status, status) << reply.body();
    EXPECT_EQ(reply.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(variable(reply.body(), "status"), "error") << reply.body();
    EXPECT_FALSE(variable(reply.body(), "message").empty()) << reply.body();
}

} // namespace

TEST_F(RoutesTest, ReadCarriesTheParamsAndTheNewestReadingOfEachInstallation) {
    EXPECT_EQ(write("uid1.1", "Milan, Italy").body(), "status=ok");
    elapsed = 5s;
    EXPECT_EQ(write("uid2.2", "Москва").status, 200);
    elapsed = 9s;
    EXPECT_EQ(write("uid1.1", "Genoa, Italy").status, 200);

    const Reply reply = read();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(variable(reply.body(), "status"), "ok");
    const QJsonObject json = myJson(reply.body());
    const QJsonObject param = json["param"].toObject();
    EXPECT_EQ(param["showNumMaxInterst"].toInt(), 4);
    EXPECT_EQ(param["showAllADMob"], QJsonValue("true")); // texts, not JSON booleans
    EXPECT_EQ(param["showCityADMob"], QJsonValue("false"));
    EXPECT_EQ(param["showEverADMob"], QJsonValue("false"));
    EXPECT_EQ(param["docVer"].toInt(), 2);
    EXPECT_EQ(param["langPack4Ver"].toInt(), 130);

    const QJsonArray righe = json["righe"].toArray();
    ASSERT_EQ(righe.size(), 2);
    const QJsonObject first = righe[0].toObject();
    EXPECT_EQ(first["location"].toString(), "Genoa, Italy");
    EXPECT_EQ(first["conditions"].toString(), "113");
    EXPECT_EQ(first["temperature"].toString(), "21");
    EXPECT_EQ(first["humidity"].toString(), "40");
    EXPECT_EQ(first["ts"].toInteger(), 1700000009);
    EXPECT_EQ(righe[1].toObject()["location"].toString(), "Москва");
    EXPECT_EQ(righe[1].toObject()["ts"].toInteger(), 1700000005);
    EXPECT_FALSE(first.contains("uuid")); // installation ids stay on the server
}

TEST_F(RoutesTest, ReadGivesAtMostThirtyRowsAndChecksItsVariables) {
    for (int i = 0; i < 35; ++i)
        ASSERT_EQ(write("uid" + std::to_string(i) + ".1").status, 200);
    struct Case {
        const char* body;
        int rows; // -1: refused
    };
    for (const Case& c : std::vector<Case>{{"metodo=read&rn=30", 30},
                                           {"metodo=read&rn=5", 5},
                                           {"metodo=read&rn=0", 0},
                                           {"metodo=read&rn=999", 30},
                                           {"metodo=read", 30},
                                           {"metodo=read&rn=abc", -1},
                                           {"metodo=read&rn=", -1},
                                           {"metodo=read&rn=-1", -1},
                                           {"metodo=read&rn=99999", -1},
                                           {"metodo=write&rn=30", -1},
                                           {"rn=30", -1},
                                           {"metodo=read&rn=30&rn=5", -1},
                                           {"metodo=%ZZread", -1}}) {
        const Reply reply = read(c.body);
        if (c.rows < 0) {
            expectError(reply, 400);
        } else {
            EXPECT_EQ(reply.status, 200) << c.body;
            EXPECT_EQ(myJson(reply.body())["righe"].toArray().size(), c.rows) << c.body;
        }
    }
    // Newest first: the last writer heads the list.
    EXPECT_EQ(rows()[0].toObject()["location"].toString(), "Milan, Italy");
}

TEST_F(RoutesTest, AWriteShowsInTheNextReadWithOrWithoutTheCache) {
    for (const bool cache : {true, false}) {
        settings.readCache = cache;
        routes_.reset();
        const auto before = rows().size();
        EXPECT_EQ(rows().size(), before); // a second read may come from the cache
        ASSERT_EQ(
            write("uid" + std::to_string(before + 100) + ".1", cache ? "Cached" : "Plain").status,
            200);
        const QJsonArray after = rows();
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after[0].toObject()["location"].toString(), cache ? "Cached" : "Plain");
    }
}

TEST_F(RoutesTest, ARefusedWriteStoresNothing) {
    write("uid1.1", "Milan, Italy");
    const std::string before = read().body();
    auto fields = test::writeFields("uid2.2");
    auto body = [&](std::size_t index, const std::string& value) {
        auto changed = fields;
        changed[index].second = value;
        return FormCodec::encodePairs(changed);
    };
    for (const std::string& bad : std::vector<std::string>{
             "", "garbage", "metodo=write&uuid", "%%%", writeBody("uid2.2") + "&uuid=uid3.3",
             body(0, "read"), body(1, "1;DROP TABLE readings"), body(2, std::string(101, 'x')),
             body(2, "Mil\xC3"), body(3, "21'--"), body(4, "40 OR 1=1"), body(5, "uid2.2'"),
             body(5, "uid1.1\"; DELETE FROM readings; --")}) {
        expectError(post("/tovrinLab/plemyWrite.php", bad), 400);
    }
    EXPECT_EQ(read().body(), before);
}

TEST_F(RoutesTest, UnknownScriptsAndWrongMethodsGetErrors) {
    expectError(post("/tovrinLab/plemyWrite"), 404);
    expectError(post("/tovrinLab/PLEMYREAD.PHP"), 404);
    expectError(post("/tovrinLab/read_document.php"), 404);
    expectError(post("/tovrinLab/read_document" + suffix.substr(1) + "x.php"), 404);
    expectError(post("/../../etc/passwd"), 404);
    expectError(request("GET", "/tovrinLab/plemyRead.php"), 405);
    expectError(post("/mobileapp/banner/banner.php"), 405);
    EXPECT_EQ(routes().routeName("POST", "/tovrinLab/read_document" + suffix + ".php"), "document");
    EXPECT_EQ(routes().routeName("POST", "/anything\n/else"), "unknown");
}

TEST_F(RoutesTest, PublishedFilesAreServedOnceTheyExistAndFollowTheirChanges) {
    const std::string packPath = "/tovrinLab/bvt_4_lp.php";
    expectError(post(packPath), 503);
    test::writeFile(settings.langPackFile, "<?xml version=\"1.0\"?><bvtlangpack/>");
    EXPECT_EQ(post(packPath).body(), "%3C%3Fxml%20version=%221.0%22%3F%3E%3Cbvtlangpack%2F%3E");
    test::writeFile(settings.langPackFile, "<?xml version=\"1.1\"?><bvtlangpack></bvtlangpack>");
    EXPECT_NE(post(packPath).body().find("1.1"), std::string::npos);
    test::writeFile(settings.langPackFile, "no xml here");
    expectError(post(packPath), 503);

    const std::string documentPath = "/tovrinLab/read_document" + suffix + ".php";
    expectError(post(documentPath), 503);
    test::writeFile(
        settings.documentFile,
        "[document]\nwwolKeys=abcdefghijklmnopqrstuvwx\n"
        "owmKeys=0123456789abcdef0123456789abcdef\nadPubs=a/1\nadInterst=a/2\ndocVer=2\n");
    EXPECT_EQ(myJson(post(documentPath).body())["docVer"].toInt(), 2);

    const std::string banner = "/mobileapp/banner/banner.php";
    test::writeFile(settings.bannerFile, "GIF89a....");
    HttpRequest get{"GET", banner, {{"appid", "BVT"}}, "", "127.0.0.1"};
    const Reply picture = routes().handle(get, Instant::now());
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/gif");
    EXPECT_EQ(picture.body(), "GIF89a....");
    get.query = {{"appid", "XYZ"}};
    expectError(routes().handle(get, Instant::now()), 404);
    test::writeFile(settings.bannerFile, "<html>not a picture</html>");
    get.query = {{"appid", "BVT"}};
    expectError(routes().handle(get, Instant::now()), 503);
}

TEST_F(RoutesTest, FilesOverTheSizeLimitAreNotServed) {
    settings.maxFileBytes = 1024;
    test::writeFile(settings.langPackFile, "<?xml version=\"1.0\"?>" + std::string(2000, 'a'));
    expectError(post("/tovrinLab/bvt_4_lp.php"), 503);
}

TEST_F(RoutesTest, EachClientIsHeldToItsRate) {
    settings.requestsPerSecond = 1;
    settings.burst = 2;
    EXPECT_EQ(read().status, 200);
    EXPECT_EQ(read().status, 200);
    expectError(read(), 429);
    expectError(write("uid9.9"), 429);
    EXPECT_EQ(request("POST", "/tovrinLab/plemyRead.php", "metodo=read", "10.0.0.2").status, 200);
    elapsed = 1s;
    EXPECT_EQ(read().status, 200);
    // The refused write was not stored.
    EXPECT_TRUE(store->latest(30)->empty());
}
