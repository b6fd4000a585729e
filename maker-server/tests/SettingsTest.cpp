/*
 * Checks how server settings are read from ini text, in three tests that share no state. The first
 * loads the committed ini through Settings::load and follows its file names to the language
 * folder, the service document and the banner, so a mismatch between those files shows up here.
 * The second gives Settings::parse a literal text and a base folder and compares the resulting
 * fields, defaults included. The third feeds it one broken text after another and looks for the
 * complaint in the error.
 */
#include "Settings.h"
#include "BannerImage.h"
#include "ServiceDocument.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using maker::Settings;

TEST(Settings, TheCommittedFileLoadsWithItsFilesBesideIt) {
    // MAKER_SOURCE_DIR is a string literal joined to the name at compile time, so the test finds
    // the ini from whatever folder it is run in.
    const std::string ini = MAKER_SOURCE_DIR "/brevant-maker.ini";
    const auto loaded = Settings::load(ini);
    // An assertion rather than an expectation, because the next line dereferences settings, which
    // is empty after a failed load.
    ASSERT_TRUE(loaded.settings) << loaded.error;
    const Settings& s = *loaded.settings;
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.documentSuffix.size(), 28u);
    // The switches are kept as text, not as bool, so the exact spelling is checked.
    for (const std::string* value :
         {&s.params.showAllADMob, &s.params.showCityADMob, &s.params.showEverADMob})
        EXPECT_TRUE(*value == "true" || *value == "false");

    // File names point from the ini file's folder, wherever the server is started.
    const auto folder = std::filesystem::path(ini).parent_path();
    // Equivalence compares the folders on disk, so a path with ".." in it matches one without. A
    // folder that does not exist throws and fails the test.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(s.langPackFile).parent_path(),
                                            folder / ".." / "assets" / "lang"));
    const auto document = maker::ServiceDocument::parse(maker::test::readFile(s.documentFile));
    ASSERT_TRUE(document.document) << document.error;
    // The ini and the document each carry the version; raising it in one alone fails here.
    EXPECT_EQ(document.document->docVer, s.params.docVer);
    // Adding or removing a key in the committed document means changing these two counts as well.
    EXPECT_EQ(document.document->wwolKeys.size(), 5u);
    EXPECT_EQ(document.document->owmKeys.size(), 3u);
    const auto banner = maker::BannerImage::render(maker::test::readFile(s.bannerFile));
    EXPECT_TRUE(banner.ok) << banner.error;
    EXPECT_EQ(banner.contentType, "image/png");
}

TEST(Settings, ReadsEveryKindOfValueAndResolvesRelativeNames) {
    // Port has spaces around its equals sign and the other keys have none, so both spellings are
    // covered.
    const auto loaded = Settings::parse("[server]\nport = 9000\nrequestsPerSecond=0.5\n"
                                        "readCache=false\ndatabase=data/r.sqlite\n"
                                        "requestDeadlineMs=750\nconnectionsPerAddress=4\n"
                                        "trustedProxies=127.0.0.1, ::1\n"
                                        "[params]\nshowNumMaxInterst=0\nshowEverADMob=true\n"
                                        "[files]\nbanner=/srv/banner.gif\ndocument=doc.ini\n"
                                        "documentSuffix=abcdefghijklmnopqrstuvwxyz01\n",
                                        "base");
    ASSERT_TRUE(loaded.settings) << loaded.error;
    const Settings& s = *loaded.settings;
    EXPECT_EQ(s.port, 9000);
    EXPECT_DOUBLE_EQ(s.requestsPerSecond, 0.5);
    EXPECT_FALSE(s.readCache);
    EXPECT_EQ(s.requestDeadlineMs, 750);
    EXPECT_EQ(s.connectionsPerAddress, 4);
    EXPECT_EQ(s.maxConnections, 0); // sized at start
    // This and the timeout are not in the text above, so these are the defaults.
    EXPECT_EQ(s.databaseConnections, 12);
    EXPECT_EQ(s.databaseTimeoutMs, 5000);
    EXPECT_EQ(s.params.showNumMaxInterst, 0);
    EXPECT_EQ(s.params.showEverADMob, "true");
    EXPECT_EQ(s.params.showAllADMob, "false"); // a switch not given stays off
    EXPECT_EQ(s.database, "base/data/r.sqlite");
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"127.0.0.1", "::1"}));
    // A database URL is no file name.
    const std::string url = "postgresql://maker@db.internal/readings?sslmode=require";
    // The URL must come back without "base/" in front. It also holds a second equals sign in
    // "sslmode=require", so the line may be split at the first one only.
    EXPECT_EQ(Settings::parse("[server]\ndatabase=" + url + "\n", "base").settings->database, url);
    EXPECT_EQ(s.documentFile, "base/doc.ini");
    // An absolute name is kept as it is, and a name not given stays empty instead of turning into
    // the base folder.
    EXPECT_EQ(s.bannerFile, "/srv/banner.gif");
    EXPECT_TRUE(s.langPackFile.empty());
}

TEST(Settings, RefusesMistakesWithTheLineThatHoldsThem) {
    // The complaint is a part of the expected message, not the whole of it.
    struct Case {
        const char* text;
        const char* complaint;
    };
    for (const Case& c : std::vector<Case>{
             {"[server]\nport=99999\n", "line 2: port must be a whole number"},
             {"[server]\nport=80x\n", "line 2: port"},
             {"[params]\n\nshowAllADMob=yes\n", "line 3: showAllADMob must be true or false"},
             {"[params]\nshowAllADMob=True\n", "must be true or false"},
             {"[params]\ndocVer=-1\n", "docVer must be a whole number"},
             {"[server]\nprot=80\n", "line 2: unknown key prot in [server]"},
             {"[server]\nport=1\nport=2\n", "line 3: key port is given twice"},
             {"port=1\n", "line 1: a key outside any [section]"},
             {"[server]\njust words\n", "line 2: expected key=value"},
             {"[server\n", "line 1: a section header"},
             {"[files]\ndocumentSuffix=short\n", "28 lower-case letters and digits"},
             {"[files]\ndocumentSuffix=ABCDEFGHIJKLMNOPQRSTUVWXYZ01\n", "28 lower-case"},
             {"[files]\ndocument=doc.ini\n", "needs documentSuffix"},
             {"[server]\nhost=\n", "host must not be empty"},
             {"[server]\ntrustedProxies=nginx\n", "trustedProxies must be a comma list"},
             {"[server]\nconnectionsPerAddress=0\n", "connectionsPerAddress must be a whole"},
             {"[server]\nrequestDeadlineMs=99\n", "requestDeadlineMs must be a whole number"},
             {"[server]\nmaxConnections=8\n", "maxConnections must be 0 (sized to the machine)"},
             {"[database]\nconnections=1\n", "connections must be a whole number from 2"},
             {"[database]\ntimeoutMs=10\n", "timeoutMs must be a whole number from 100"},
         }) {
        const auto loaded = Settings::parse(c.text, ".");
        EXPECT_FALSE(loaded.settings) << c.text;
        EXPECT_NE(loaded.error.find(c.complaint), std::string::npos)
            << c.text << " gave: " << loaded.error;
    }
    EXPECT_FALSE(Settings::load("/nonexistent/brevant-maker.ini").settings);
}
