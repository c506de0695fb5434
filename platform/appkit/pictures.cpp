/*
 * Paints resource pictures on first request and keeps them by id for later calls. A new table
 * empties the cache, as the same id may then stand for another picture.
 */
#include "platform/appkit/pictures.h"

#include <QPainter>

#include <map>

namespace platform::appkit {

namespace {

std::span<const PictureResource> g_pictures;

std::map<int, QImage>& painted() {
    static std::map<int, QImage> made;
    return made;
}

} // namespace

void set_picture_table(std::span<const PictureResource> table) {
    painted().clear();
    g_pictures = table;
}

QImage load_picture(int id) {
    auto& made = painted();
    if (const auto it = made.find(id); it != made.end())
        return it->second;
    for (const PictureResource& p : g_pictures) {
        if (p.id != id)
            continue;
        QImage image(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter ends with this block, before the image is shared with the cache.
            QPainter painter(&image);
            p.paint(painter);
        }
        made.emplace(id, image);
        return image;
    }
    return {};
}

} // namespace platform::appkit
