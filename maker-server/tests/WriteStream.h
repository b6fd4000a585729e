#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace maker::test {

// Clients writing readings to a server as fast as it answers, each from installations of its
// own, until the server stops answering or refuses; it keeps the ids that were acknowledged.
class WriteStream {
public:
    // `tag` sets these clients' ids apart from those of other streams.
    void start(int port, int clients = 2, int tag = 0);
    // Waits (60 s at most) until n writes in all have been acknowledged.
    void waitFor(int n);
    void join();
    int count() const { return count_; }
    std::set<std::string> acknowledged() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> acknowledged_;
    std::atomic<int> count_ = 0;
    std::vector<std::thread> clients_;
};

// Every acknowledged reading is in the database with the location the stream gave it, and
// at most `inFlight` readings more (the ones whose answer the stop cut off).
void expectAllStored(const std::string& database, const std::set<std::string>& acknowledged,
                     std::size_t inFlight);

} // namespace maker::test
