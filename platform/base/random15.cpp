#include "platform/base/random15.h"

#include <atomic>

namespace platform {

namespace {

// Atomic so that calls from several threads are no data race; the sequence is then shared.
std::atomic<std::uint32_t> g_state{1};

} // namespace

void random15_seed(std::uint32_t seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

int random15_next() {
    std::uint32_t cur = g_state.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = cur * 1103515245u + 12345u;
    } while (!g_state.compare_exchange_weak(cur, next, std::memory_order_relaxed));
    return static_cast<int>((next / 65536u) % 32768u);
}

} // namespace platform
