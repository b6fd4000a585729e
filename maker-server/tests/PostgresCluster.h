#pragma once

#include "TestSupport.h"

#include <string>

namespace maker::test {

// A PostgreSQL cluster of its own for a test: made with initdb in a temporary folder, served
// on a free loopback port, stopped and removed at the end. Run as the postgres user when the
// tests run as root, which PostgreSQL refuses to be.
class PostgresCluster {
public:
    // max_connections as given; 0 leaves PostgreSQL's default (100), as a stock cluster has.
    explicit PostgresCluster(int maxConnections = 200);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Whether it is serving; the reason when not.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A new, empty database (UTF8 unless asked otherwise), as a postgresql:// URL.
    std::string createDatabase(const std::string& encoding = "UTF8");
    int port() const { return port_; }

    // A fast shutdown (open connections are ended) and a start on the same port.
    bool stop();
    bool start();
    // Sends the signal to the postmaster and every process it started: SIGSTOP freezes the
    // cluster (connections stay open, nothing answers), SIGCONT lets it go on.
    bool signalAll(int signal);

private:
    bool run(const std::vector<std::string>& command, std::string* output = nullptr);
    void stopOrphans();

    TempDir dir_;
    std::string data_;
    int port_ = 0;
    int maxConnections_ = 200;
    int databases_ = 0;
    bool running_ = false;
    std::string error_;
};

} // namespace maker::test
