// Device contexts: making and deleting them, their ids, selected objects and drawing state.
#include "platform/gdi/dc_internal.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <unordered_map>
#include <utility>

namespace platform::gdi {

namespace {

// Finds living contexts by id. Ids count up from 1, so 0 can stand for no context.
struct DcRegistry {
    std::uint32_t next_id = 1;
    std::unordered_map<std::uint32_t, Dc*> live;
};

// Kept for the program's life (reachable, so never reported as a leak).
DcRegistry& registry() {
    static DcRegistry* r = new DcRegistry;
    return *r;
}

// Each context starts here with an id and the stock objects in its slots. The surface is not set:
// select_object() sets it for a memory context, the creating function for a window.
Dc* dc_new(Dc::Kind kind) {
    auto* dc = new Dc;
    dc->kind = kind;
    DcRegistry& r = registry();
    dc->id = r.next_id++;
    r.live.emplace(dc->id, dc);
    dc->pen = static_cast<Pen*>(stock(StockObject::BlackPen));
    dc->brush = static_cast<Brush*>(stock(StockObject::WhiteBrush));
    dc->font = static_cast<Font*>(stock(StockObject::SystemFont));
    dc->palette = static_cast<Palette*>(stock(StockObject::DefaultPalette));
    if (kind == Dc::Kind::Memory)
        dc->bitmap = static_cast<Bitmap*>(stock(StockObject::DefaultBitmap));
    return dc;
}

constexpr double mm_per_inch = 25.4;
constexpr double screen_dpi = 96.0;

} // namespace

// The area that may be drawn on, in device pixels: the page or the surface, cut by the clip
// rectangle. The viewport origin is not applied, so callers add it to their coordinates before
// they compare.
IRect Dc::drawable() const {
    IRect r;
    if (printer()) {
        r = {0, 0, page_pixels.cx, page_pixels.cy};
    } else if (surface != nullptr) {
        // A null image measures 0 x 0.
        r = {0, 0, surface->width(), surface->height()};
    }
    if (has_clip)
        r = r.intersect({clip.left, clip.top, clip.right, clip.bottom});
    return r;
}

void Dc::report_damage(const IRect& r) {
    if (!damage || r.empty())
        return;
    // While a hold is on, the areas grow into one bounding box: 0,0,10,10 and 50,50,60,60 become
    // 0,0,60,60, with the untouched pixels between them.
    if (damage_holds > 0) {
        held_damage = held_damage.empty()
                          ? r
                          : IRect{std::min(held_damage.l, r.l), std::min(held_damage.t, r.t),
                                  std::max(held_damage.r, r.r), std::max(held_damage.b, r.b)};
        return;
    }
    damage(Rect{static_cast<std::int32_t>(r.l), static_cast<std::int32_t>(r.t),
                static_cast<std::int32_t>(r.r), static_cast<std::int32_t>(r.b)});
}

void dc_hold_damage(Dc* dc) {
    if (dc != nullptr)
        ++dc->damage_holds;
}

void dc_release_damage(Dc* dc) {
    // Holds nest: after two holds only the second release reports. A release without a hold does
    // nothing.
    if (dc == nullptr || dc->damage_holds == 0 || --dc->damage_holds > 0)
        return;
    // The box is emptied before the callback runs, so drawing done from there starts with a new
    // one. An empty box is not reported.
    const IRect held = std::exchange(dc->held_damage, IRect{});
    dc->report_damage(held);
}

Dc* dc_create_memory(const Dc* /*like*/) {
    return dc_new(Dc::Kind::Memory);
}

// The surface is only pointed to, so it must live as long as the context uses it or until
// dc_set_surface() puts another in its place.
Dc* dc_create_window(QImage* surface, std::function<void(const Rect&)> damage) {
    Dc* dc = dc_new(Dc::Kind::Window);
    dc->surface = surface;
    dc->damage = std::move(damage);
    return dc;
}

// Only for windows; the surface of a memory context belongs to its selected bitmap. No damage is
// reported for the change.
void dc_set_surface(Dc* dc, QImage* surface) {
    if (dc != nullptr && dc->kind == Dc::Kind::Window)
        dc->surface = surface;
}

Dc* dc_create_printer(QPagedPaintDevice* device) {
    if (device == nullptr)
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    // The painter is started before the context is made, so a device that refuses leaves no entry
    // in the registry. The device stays the caller's and must outlive the context.
    if (!painter->begin(device))
        return nullptr;
    Dc* dc = dc_new(Dc::Kind::Printer);
    dc->device = device;
    dc->painter = std::move(painter);
    dc->page_pixels = {device->width(), device->height()};
    const QRectF mm = device->pageLayout().paintRect(QPageLayout::Millimeter);
    dc->page_width_mm = mm.width();
    dc->page_height_mm = mm.height();
    return dc;
}

Dc* dc_create_image_printer(Size pixels, double width_mm, double height_mm) {
    if (pixels.cx <= 0 || pixels.cy <= 0 ||
        std::int64_t{pixels.cx} * pixels.cy > (std::int64_t{1} << 26))
        return nullptr;
    auto image = std::make_unique<QImage>(pixels.cx, pixels.cy, QImage::Format_RGB32);
    if (image->isNull())
        return nullptr;
    // A new QImage holds undefined pixels; the page starts as white paper.
    image->fill(0xffffffffu);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(image.get()))
        return nullptr;
    Dc* dc = dc_new(Dc::Kind::ImagePrinter);
    // Moving the pointer leaves the image at its address, so the painter already working on it
    // stays valid.
    dc->page_image = std::move(image);
    dc->painter = std::move(painter);
    dc->page_pixels = pixels;
    dc->page_width_mm = width_mm;
    dc->page_height_mm = height_mm;
    return dc;
}

bool dc_delete(Dc* dc) {
    // A window context is refused and stays alive with its id.
    if (dc == nullptr || dc->kind == Dc::Kind::Window)
        return false;
    // From here on dc_from_id() answers null for this id instead of a dangling pointer.
    registry().live.erase(dc->id);
    // The painter must end while its device or page image still exists; deleting the context frees
    // the page image.
    if (dc->painter)
        dc->painter->end();
    object_release(dc->pen);
    object_release(dc->brush);
    object_release(dc->font);
    object_release(dc->palette);
    object_release(dc->bitmap);
    delete dc;
    return true;
}

// The pixels that can be read back, or null. An image printer answers its page; a context on a
// paged device has no surface and so answers null.
const QImage* dc_image(const Dc* dc) {
    if (dc == nullptr)
        return nullptr;
    if (dc->kind == Dc::Kind::ImagePrinter)
        return dc->page_image.get();
    if (dc->surface != nullptr && !dc->surface->isNull())
        return dc->surface;
    return nullptr;
}

bool dc_is_printer(const Dc* dc) {
    return dc != nullptr && dc->printer();
}

std::uint32_t dc_id(const Dc* dc) {
    return dc != nullptr ? dc->id : 0;
}

Dc* dc_from_id(std::uint32_t id) {
    const auto it = registry().live.find(id);
    return it != registry().live.end() ? it->second : nullptr;
}

namespace {

// Puts the object into the slot and answers what it replaces.
template <class T>
Object* swap_into(T*& slot, Object* object) {
    Object* previous = slot;
    // Retained before the previous one is released, so selecting the same object again cannot free
    // it in between.
    object_retain(object);
    slot = static_cast<T*>(object);
    object_release(previous);
    // A previous object deleted while selected is gone now; its address still tells the caller
    // what was selected, but it must not be selected again.
    return previous;
}

} // namespace

// Puts the object into the slot for its kind and answers the one it replaces. Null means refused,
// and the context is then unchanged.
Object* select_object(Dc* dc, Object* object) {
    if (dc == nullptr || object == nullptr || object->delete_pending)
        return nullptr;
    switch (object->kind) {
    case ObjectKind::Pen:
        return swap_into(dc->pen, object);
    case ObjectKind::Brush:
        return swap_into(dc->brush, object);
    case ObjectKind::Font:
        // The cached font was resolved for the previous selection, so it is dropped along with it.
        dc->resolved_for = nullptr;
        dc->resolved_font.reset();
        return swap_into(dc->font, object);
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A bitmap is drawn on by one memory context at a time, and only in colour.
        if (dc->kind != Dc::Kind::Memory || bitmap->mono ||
            (!bitmap->stock && bitmap->selections > 0 && dc->bitmap != bitmap))
            return nullptr;
        // Points into the bitmap itself, which swap_into() retains for as long as it is selected.
        dc->surface = bitmap->image.isNull() ? nullptr : &bitmap->image;
        return swap_into(dc->bitmap, object);
    }
    // These kinds have their own functions, select_clip_region() and select_palette().
    case ObjectKind::Region:
    case ObjectKind::Palette:
        break;
    }
    return nullptr;
}

bool select_clip_region(Dc* dc, const Region* region) {
    if (dc == nullptr)
        return false;
    // A null region takes the clip away. Otherwise its rectangle is copied, so later changes to
    // the region do not reach the context.
    dc->has_clip = region != nullptr;
    if (region != nullptr)
        dc->clip = region->rect;
    return true;
}

bool get_clip_rect(const Dc* dc, Rect* out) {
    if (dc == nullptr || !dc->has_clip)
        return false;
    if (out != nullptr)
        *out = dc->clip;
    return true;
}

int set_rop2(Dc* dc, int rop) {
    // An unknown mode is refused with 0 and the old one stays; otherwise the answer is the mode
    // replaced, which the caller can use to restore it.
    if (dc == nullptr || (rop != RopCopy && rop != RopNotXor && rop != RopXor && rop != RopMask))
        return 0;
    return std::exchange(dc->rop, rop);
}
int get_rop2(const Dc* dc) {
    return dc != nullptr ? dc->rop : 0;
}

int set_bk_mode(Dc* dc, int mode) {
    if (dc == nullptr || (mode != BkTransparent && mode != BkOpaque))
        return 0;
    return std::exchange(dc->bk_mode, mode);
}
int get_bk_mode(const Dc* dc) {
    return dc != nullptr ? dc->bk_mode : 0;
}

Color set_bk_color(Dc* dc, Color color) {
    // Only the low 24 bits are kept, so 0xff112233 is stored as 0x112233.
    return dc != nullptr ? std::exchange(dc->bk_color, color & 0xffffffu) : color_invalid;
}
Color get_bk_color(const Dc* dc) {
    return dc != nullptr ? dc->bk_color : color_invalid;
}

Color set_text_color(Dc* dc, Color color) {
    return dc != nullptr ? std::exchange(dc->text_color, color & 0xffffffu) : color_invalid;
}
Color get_text_color(const Dc* dc) {
    return dc != nullptr ? dc->text_color : color_invalid;
}

int set_text_align(Dc* dc, int align) {
    if (dc == nullptr)
        return 0;
    // Taken as given, with no check of the value.
    return std::exchange(dc->text_align, align);
}
int get_text_align(const Dc* dc) {
    return dc != nullptr ? dc->text_align : 0;
}

bool set_viewport_origin(Dc* dc, int x, int y, Point* old) {
    if (dc == nullptr)
        return false;
    if (old != nullptr)
        *old = dc->origin;
    dc->origin = {x, y};
    return true;
}
Point get_viewport_origin(const Dc* dc) {
    return dc != nullptr ? dc->origin : Point{};
}

bool move_to(Dc* dc, int x, int y, Point* old) {
    if (dc == nullptr)
        return false;
    if (old != nullptr)
        *old = dc->position;
    dc->position = {x, y};
    // Both pattern positions go back to 0, so a line after a move does not carry on the pattern of
    // the one before.
    dc->thin_style_pos = 0;
    dc->wide_dash_pos = 0;
    return true;
}
Point current_position(const Dc* dc) {
    return dc != nullptr ? dc->position : Point{};
}

DeviceCaps device_caps(const Dc* dc) {
    DeviceCaps caps;
    if (dc == nullptr)
        return caps;
    if (dc->printer()) {
        caps.horz_res = dc->page_pixels.cx;
        caps.vert_res = dc->page_pixels.cy;
        caps.horz_size_mm = dc->page_width_mm;
        caps.vert_size_mm = dc->page_height_mm;
        caps.printer = true;
        return caps;
    }
    const QImage* image = dc_image(dc);
    // Without an image the size is 1 by 1, so a caller who divides by it does not meet a zero.
    caps.horz_res = image != nullptr ? image->width() : 1;
    caps.vert_res = image != nullptr ? image->height() : 1;
    // Reckoned at 96 pixels per inch: 960 pixels give 254 mm.
    caps.horz_size_mm = caps.horz_res * mm_per_inch / screen_dpi;
    caps.vert_size_mm = caps.vert_res * mm_per_inch / screen_dpi;
    return caps;
}

Palette* select_palette(Dc* dc, Palette* palette, bool /*background*/) {
    if (dc == nullptr || palette == nullptr || palette->delete_pending)
        return nullptr;
    Palette* previous = dc->palette;
    // As in swap_into(), retained first so that the palette already selected survives being
    // selected again.
    object_retain(palette);
    dc->palette = palette;
    object_release(previous);
    return previous;
}

int realize_palette(Dc* dc) {
    if (dc == nullptr || dc->palette == nullptr)
        return 0;
    // Only counts the entries; no colours are mapped.
    return static_cast<int>(dc->palette->entries.size());
}

Color nearest_color(const Dc* dc, Color color) {
    // Colours are not reduced to the palette: the low 24 bits come back unchanged.
    return dc != nullptr ? (color & 0xffffffu) : color_invalid;
}

} // namespace platform::gdi
