// One window per sheet. The first copy of the program holds a lock beside its state file and
// answers on a channel named after it; a later start on the same state file finds the lock
// taken and asks the first copy, through that channel, to bring its window to the front.
// A lock left by a copy that crashed is taken over. Each implementation has its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace toolkit {

class SingleInstance {
public:
    enum class Outcome {
        First,      // this copy runs the window (also when no lock can be made at all)
        Raised,     // another copy has it and brought it to the front
        Unreachable // another copy has it but did not answer
    };

    // The lock's path is UTF-8.
    explicit SingleInstance(const std::string& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome outcome() const { return outcome_; }

    // In the first copy: runs `raise` on the event loop whenever a later start asks.
    void onRaise(std::function<void()> raise);

private:
    struct Held;
    std::unique_ptr<Held> held_;
    std::function<void()> raise_;
    Outcome outcome_ = Outcome::First;
};

} // namespace toolkit
