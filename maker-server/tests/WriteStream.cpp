/*
 * Posts readings from several client threads and later compares a database with the ids that were
 * acknowledged. start() launches the threads, waitFor() polls their shared count, and join()
 * returns once each has met a refusal or run out of readings. Take acknowledged() after join(),
 * when the set no longer grows, and hand it to expectAllStored().
 */
#include "WriteStream.h"

#include "ReadingStore.h"
#include "TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

namespace maker::test {

void WriteStream::start(int port, int clients, int tag) {
    for (int c = 0; c < clients; ++c) {
        // With tag 2 the second client gets id 202 and sends "uid202000.0" first. Ids of different
        // tags stay apart up to 100 clients a stream.
        clients_.emplace_back([this, port, id = tag * 100 + c + 1] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(5, 0);
            for (int i = 0; i < 20000; ++i) {
                const std::string uuid = "uid" + std::to_string(id) + "000." + std::to_string(i);
                auto result =
                    client.Post("/tovrinLab/plemyWrite.php", writeBody(uuid, "City " + uuid),
                                "application/x-www-form-urlencoded");
                if (!result || result->status != 200 || result->body != "status=ok")
                    return; // the server is gone
                std::lock_guard lock(mutex_);
                acknowledged_.insert(uuid);
                ++count_;
            }
        });
    }
}

void WriteStream::waitFor(int n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running into the deadline is not reported here; the caller sees it from count().
    while (count_ < n && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void WriteStream::join() {
    for (auto& client : clients_)
        client.join();
    clients_.clear();
}

std::set<std::string> WriteStream::acknowledged() const {
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

void expectAllStored(const std::string& database, const std::set<std::string>& acknowledged,
                     std::size_t inFlight) {
    auto opened = ReadingStore::open(database, 1);
    // ASSERT leaves this function, not the test that called it.
    ASSERT_TRUE(opened.store) << opened.error;
    std::set<std::string> stored;
    ASSERT_TRUE(opened.store->visitAll([&](const Reading& reading, std::int64_t) {
        EXPECT_EQ(reading.location, "City " + reading.uuid);
        stored.insert(reading.uuid);
    }));
    std::size_t missing = 0;
    for (const auto& uuid : acknowledged)
        missing += stored.count(uuid) == 0;
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged";
    EXPECT_LE(stored.size(), acknowledged.size() + inFlight);
}

} // namespace maker::test
