/*
 * Paints pictures on demand from a resource table and caches them by id; a new table empties the
 * cache first.
 */
#include "platform/appkit/bitmaps.h"

#include <map>

namespace platform::appkit {

namespace {

std::span<const BitmapResource> g_bitmaps;

std::map<int, QImage>& painted() {
    static std::map<int, QImage> images;
    return images;
}

} // namespace

void set_bitmap_table(std::span<const BitmapResource> table) {
    painted().clear();
    g_bitmaps = table;
}

QImage load_bitmap(int id) {
    auto& images = painted();
    if (const auto it = images.find(id); it != images.end())
        return it->second;
    // Reached only on a cache miss; with duplicate ids the first entry wins.
    for (const BitmapResource& b : g_bitmaps)
        if (b.id == id)
            return images.emplace(id, b.paint()).first->second;
    return {};
}

} // namespace platform::appkit
