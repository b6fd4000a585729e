#pragma once

#include "platform/io/Http.h"

#include <memory>
#include <vector>

// An HTTP client whose requests a test answers by hand.
class FakeHttp : public platform::Http {
public:
    explicit FakeHttp(platform::Clock& clock) : Http(clock, 15000, 1 << 20) {}

    struct Sent {
        Request request;
        Done done;
        std::shared_ptr<bool> live = std::make_shared<bool>(true);
    };
    std::vector<Sent> sent;

    std::unique_ptr<Pending> send(const Request& request, Done done) override {
        sent.push_back({request, std::move(done)});
        struct Handle : Pending {
            std::shared_ptr<bool> live;
            ~Handle() override { *live = false; }
        };
        auto h = std::make_unique<Handle>();
        h->live = sent.back().live;
        return h;
    }
    // Answers request i, if it is still awaited; returns whether it was. A reply has the status
    // 200; a failure is no answer at all.
    bool answer(std::size_t i, bool ok, const QByteArray& body = {}) {
        return answerWith(i, ok ? 200 : 0, ok ? body : QByteArray());
    }
    // Answers with a status, judged as the real client judges it.
    bool answerWith(std::size_t i, int status, const QByteArray& body) {
        if (i >= sent.size() || !*sent[i].live)
            return false;
        *sent[i].live = false;
        auto done = sent[i].done;
        const bool ok = isAnswer(status, body);
        done(ok, status, ok ? body : QByteArray());
        return true;
    }
    bool answerLast(bool ok, const QByteArray& body = {}) {
        return answer(sent.size() - 1, ok, body);
    }
    QString lastUrl() const {
        return sent.empty() ? QString() : sent.back().request.url.toString(QUrl::FullyEncoded);
    }
    int count(const QString& pathPart) const {
        int n = 0;
        for (const auto& s : sent)
            if (s.request.url.path().contains(pathPart))
                ++n;
        return n;
    }
};
