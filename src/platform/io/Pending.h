#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Asynchronous work, owned by whoever waits for its answer: destroying or replacing the
// handle abandons the work, so an answer never reaches an object that has gone.
template <class Answer> class Pending {
public:
    using Done = std::function<void(Answer)>;

    // What the side doing the work keeps: it delivers the answer, on the waiter's thread, and
    // tells whether anyone still waits. It never owns the waiter's callback.
    class Delivery {
    public:
        bool wanted() const { return !state_.expired(); }
        void operator()(Answer answer) const {
            const auto state = state_.lock();
            if (!state)
                return;
            // The waiter may replace its handle from inside the answer: the callback is moved
            // out first and the state kept alive until it returns.
            state->finished = true;
            const Done done = std::move(state->done);
            done(std::move(answer));
        }

    private:
        friend class Pending;
        std::weak_ptr<typename Pending::State> state_;
    };

    Pending() = default;
    Pending(Pending&&) noexcept = default;
    Pending& operator=(Pending&&) noexcept = default;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    // A handle waiting with `done`, and the delivery of its answer.
    static std::pair<Pending, Delivery> waitingWith(Done done) {
        Pending handle;
        handle.state_ = std::make_shared<State>(State{std::move(done)});
        Delivery delivery;
        delivery.state_ = handle.state_;
        return {std::move(handle), std::move(delivery)};
    }

    bool pending() const { return state_ && !state_->finished; }
    void cancel() { state_.reset(); }

private:
    struct State {
        Done done;
        bool finished = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace platform
