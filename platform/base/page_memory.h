// Page-granular memory for long-lived allocators that carve it up themselves.
#pragma once

#include <cstddef>

namespace platform {

// The unit of large_pages_alloc: a large page of the x86-64 and arm64 kernels.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A zero-filled region of `bytes` (a multiple of kLargePageBytes) aligned to kLargePageBytes,
// backed by large pages where the system offers them on request, so that touching it first
// costs one page fault per large page instead of one per small page. Null on failure.
void* large_pages_alloc(std::size_t bytes);
// Gives a region of large_pages_alloc back; null is ignored.
void large_pages_free(void* region, std::size_t bytes);

} // namespace platform
