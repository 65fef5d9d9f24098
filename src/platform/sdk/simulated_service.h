#pragma once
// What the simulated SDK services (the ad network, the consent service, the analytics service) share: one
// service of each kind is attached at a time and the SDK's calls reach it through current(); and each keeps
// a queue of callbacks that come due in real time and are delivered on the engine's main thread at the
// frame's callback delivery (frame step 3), never inside the call that caused them. Whether something is due
// (a callback, the end of a period, an expiry) is the engine's one rule, Time::isDue.
//
// Work queued while a delivery runs waits for the next one, so no callback arrives inside another. Due
// times count the engine's real time, so a time scale of 0 (or a paused application) does not stop them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace hunt {

class Engine;
struct Time;

class CallbackQueue {
  public:
    using Work = std::function<void()>;

    explicit CallbackQueue(const Time& time) : time_(time) {}

    // The engine's real time, in seconds since start-up.
    double now() const;
    // Due `delaySeconds` of real time from now (a negative delay counts as 0); runs at the earliest at the
    // next delivery. Work due at the same time runs in the order it was queued.
    void schedule(double delaySeconds, Work work);
    // Moves the work that is due and was queued before this call to `out`, in due order.
    void takeDue(std::vector<Work>& out);
    std::size_t size() const { return queue_.size(); }

  private:
    struct Key {
        double due;
        std::uint64_t seq;
        friend bool operator<(const Key& a, const Key& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        }
    };
    const Time& time_;
    std::map<Key, Work> queue_;
    std::uint64_t nextSeq_ = 0;
};

// The attachment of one service kind. The service constructed last is current; destroying it makes the one
// it replaced current again. The engine calls deliver() at every frame's callback delivery for as long as
// the service lives; a service that goes before its engine is simply no longer called.
template <class Service>
class AttachedService {
  public:
    AttachedService(const AttachedService&) = delete;
    AttachedService& operator=(const AttachedService&) = delete;

    static Service* current() { return static_cast<Service*>(current_); }
    // current(), or null after one error line per process saying what cannot work without a service: an
    // SDK call with nothing behind it would otherwise wait for ever in silence.
    static Service* require(std::string_view complaint);

  protected:
    explicit AttachedService(Engine& engine);
    virtual ~AttachedService();
    CallbackQueue& queue() { return queue_; }
    const CallbackQueue& queue() const { return queue_; }
    // Runs the due callbacks; the ad network overrides it to raise them from its own thread.
    virtual void deliver() { runDue(); }
    void runDue();

  private:
    struct Alive {
        AttachedService* service;
    };
    // The base, not the service: a service under construction or destruction is not one yet.
    static inline AttachedService* current_ = nullptr;
    static inline bool reportedMissing_ = false;
    AttachedService* previous_ = nullptr;
    CallbackQueue queue_;
    std::shared_ptr<Alive> alive_;
};

// Registers the delivery with the engine; defined in simulated_service.cpp for the three service kinds.
void addServiceDelivery(Engine& engine, std::function<void()> deliver);
const Time& engineTime(Engine& engine);
void reportMissingService(std::string_view complaint);

template <class Service>
AttachedService<Service>::AttachedService(Engine& engine)
    : previous_(current_), queue_(engineTime(engine)), alive_(std::make_shared<Alive>(Alive{this})) {
    current_ = this;
    addServiceDelivery(engine, [weak = std::weak_ptr<Alive>(alive_)] {
        if (auto alive = weak.lock(); alive && alive->service) alive->service->deliver();
    });
}

template <class Service>
AttachedService<Service>::~AttachedService() {
    alive_->service = nullptr;
    if (current_ == this) current_ = previous_;
}

template <class Service>
Service* AttachedService<Service>::require(std::string_view complaint) {
    if (!current_ && !reportedMissing_) {
        reportedMissing_ = true;
        reportMissingService(complaint);
    }
    return current();
}

template <class Service>
void AttachedService<Service>::runDue() {
    // Taken out first, so that work a callback queues waits for the next delivery. An empty vector does
    // not allocate, so a frame with nothing due costs nothing.
    std::vector<CallbackQueue::Work> due;
    queue_.takeDue(due);
    for (auto& w : due)
        w();
}

}  // namespace hunt
