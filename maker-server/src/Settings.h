#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

// The run-time parameters handed to every app in each read reply.
struct ReadParams {
    std::int64_t showNumMaxInterst = 0;
    std::string showAllADMob = "false"; // the app turns a switch on only for the text "true"
    std::string showCityADMob = "false";
    std::string showEverADMob = "false";
    std::int64_t docVer = 0;
    std::int64_t langPack4Ver = 0;
};

// The server's settings file. File names in it are relative to the file's own folder.
struct Settings {
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string database = "brevant-maker.sqlite";
    int threads = 8; // event loops at most: one per CPU the server may run on, up to this
    std::size_t maxBodyBytes = 8192;
    std::size_t maxFileBytes = 1024 * 1024;
    double requestsPerSecond = 10;
    double burst = 30;
    int keepAliveRequests = 100;
    // A request's line, headers and body must all arrive within this time of its first byte.
    int requestDeadlineMs = 5000;
    // 0: sized at start to the descriptors and memory the server has (GuardedServer).
    int maxConnections = 0;
    int connectionsPerAddress = 32;
    // On PostgreSQL, the connections one server opens in all: one writes, the others read,
    // each on a reader thread of its own. The database's max_connections must take every
    // server's and its reserved ones: servers x connections + superuser_reserved_connections.
    int databaseConnections = 12;
    // A database call is given up after this long (503), whether the database refuses it
    // (statement_timeout, the same) or does not answer at all.
    int databaseTimeoutMs = 5000;
    bool readCache = true;
    bool logRequests = true;
    // Balancers in front of the server: for a request from one of these addresses, the
    // client is the one its X-Real-IP header names.
    std::vector<std::string> trustedProxies;

    ReadParams params;

    std::string langPackFile;
    std::string documentFile;
    std::string bannerFile;
    std::string documentSuffix; // the 28 characters after "read_document"

    struct Loaded;
    static Loaded load(const std::string& path);
    // baseDir is where relative file names point from.
    static Loaded parse(std::string_view text, const std::string& baseDir);
};

struct Settings::Loaded {
    std::optional<Settings> settings;
    std::string error;
};

} // namespace maker
