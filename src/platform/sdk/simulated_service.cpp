/*
 * Holds callbacks in a map sorted by due time and hands over the due ones from its front.
 */
#include "platform/sdk/simulated_service.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

double CallbackQueue::now() const {
    return time_.realtimeSinceStartup;
}

void CallbackQueue::schedule(double delaySeconds, Work work) {
    // The rising sequence number keeps keys distinct; without it, emplace would drop a second
    // callback due at the same instant.
    queue_.emplace(Key{now() + std::max(0.0, delaySeconds), nextSeq_++}, std::move(work));
}

void CallbackQueue::takeDue(std::vector<Work>& out) {
    const double t = now();
    // The front is the earliest, so the loop can stop at the first one not yet due.
    while (!queue_.empty() && time_.isDue(t, queue_.begin()->first.due)) {
        out.push_back(std::move(queue_.begin()->second));
        queue_.erase(queue_.begin());
    }
}

void addServiceDelivery(Engine& engine, std::function<void()> deliver) {
    engine.addCallbackDelivery(std::move(deliver));
}

const Time& engineTime(Engine& engine) {
    return engine.time();
}

void reportMissingService(std::string_view complaint) {
    Log::error(complaint);
}

}  // namespace hunt
