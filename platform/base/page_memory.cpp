/*
 * Hands out zero-filled regions aligned to large pages, from mmap on Linux and from the C heap
 * elsewhere. Both variants refuse a size that is zero or not a multiple of the large page.
 */
#include "platform/base/page_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

#if defined(__linux__)

void* large_pages_alloc(std::size_t bytes) {
    if (bytes == 0 || bytes % kLargePageBytes != 0)
        return nullptr;
    // Mapped with a large page of slack, then cut to the aligned part.
    const std::size_t mapped = bytes + kLargePageBytes;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds up to the next 2 MiB boundary: a start of 0x300000 gives 0x400000, so head and tail
    // are 1 MiB each. An aligned start leaves head 0 and the whole slack as tail.
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = mapped - head - bytes;
    if (head > 0)
        ::munmap(raw, head);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* region = reinterpret_cast<void*>(aligned);
    // Only a hint: without large pages the region works the same.
    ::madvise(region, bytes, MADV_HUGEPAGE);
    return region;
}

// bytes must be the size that was allocated, as munmap removes just that range.
void large_pages_free(void* region, std::size_t bytes) {
    if (region != nullptr)
        ::munmap(region, bytes);
}

#else

void* large_pages_alloc(std::size_t bytes) {
    if (bytes == 0 || bytes % kLargePageBytes != 0)
        return nullptr;
    // aligned_alloc leaves the contents undefined, hence the memset.
    void* region = std::aligned_alloc(kLargePageBytes, bytes);
    if (region != nullptr)
        std::memset(region, 0, bytes);
    return region;
}

void large_pages_free(void* region, std::size_t) {
    std::free(region);
}

#endif

} // namespace platform
