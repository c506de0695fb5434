// Device fonts: the Qt font nearest to a logical font, made for a device with its metrics, and
// the cache that keeps them with the widths and stamps of the texts drawn in them.
#include "platform/gdi/dc_internal.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>

namespace platform::gdi {

namespace {

constexpr int default_cell = 16;
constexpr int max_pixel_size = 4096;

QString family_for(const std::string& face) {
    const QString name = cp1252_to_qstring(face).trimmed();
    const QString default_family = QGuiApplication::font().family();
    if (name.isEmpty() || name.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return default_family;
    if (QFontDatabase::hasFamily(name))
        return name;
    static const QString fallback = QStringLiteral("DejaVu Sans");
    if (QFontDatabase::hasFamily(fallback))
        return fallback;
    return default_family;
}

QFont make_font(const FontSpec& wanted, const QPaintDevice* device) {
    QFont f(family_for(wanted.face));
    f.setStyleStrategy(QFont::NoAntialias);
    f.setItalic(wanted.italic);
    f.setUnderline(wanted.underline);
    f.setStrikeOut(wanted.strike_out);
    f.setWeight(wanted.weight <= 0 ? QFont::Normal
                                   : static_cast<QFont::Weight>(std::min(wanted.weight, 1000)));
    if (wanted.height < 0) {
        f.setPixelSize(static_cast<int>(
            std::min<long long>(-static_cast<long long>(wanted.height), max_pixel_size)));
        return f;
    }
    // The pixel size whose cell (ascent + descent) is nearest to the height asked for.
    const int want = wanted.height == 0 ? default_cell : std::min(wanted.height, max_pixel_size);
    auto cell = [&](int px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f, device);
        return fm.ascent() + fm.descent();
    };
    int px = std::max(1, static_cast<int>(std::lround(want / 1.17)));
    const int c = cell(px);
    if (c > 0)
        px = std::clamp(static_cast<int>(std::lround(px * static_cast<double>(want) / c)), 1,
                        max_pixel_size);
    int best = px;
    int best_diff = INT_MAX;
    for (int q = std::max(1, px - 2); q <= std::min(max_pixel_size, px + 2); ++q) {
        const int diff = std::abs(cell(q) - want);
        if (diff < best_diff) {
            best = q;
            best_diff = diff;
        }
    }
    f.setPixelSize(best);
    return f;
}

// What a device font is made from: the logical font without its escapement (text is turned when
// drawn) and the resolution of the device it is made for.
struct FontKey {
    std::string face;
    int height = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int dpi_x = 0;
    int dpi_y = 0;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        std::size_t h = std::hash<std::string>{}(k.face);
        for (const int v : {k.height, k.weight,
                            (k.italic ? 1 : 0) | (k.underline ? 2 : 0) | (k.strike_out ? 4 : 0),
                            k.dpi_x, k.dpi_y})
            h = h * 1000003u ^ std::hash<int>{}(v);
        return h;
    }
};

// Texts and stamp runs kept over all device fonts together. Beyond either bound further texts
// are measured or drawn as they come, without being kept, until fonts leave the cache: forgetting
// what is kept to make room would measure and draw a drawing of more texts afresh at every redraw.
constexpr std::size_t max_texts = std::size_t{1} << 17;
constexpr std::size_t max_stamp_runs = std::size_t{1} << 21;
std::size_t texts_kept = 0;
std::size_t stamp_runs_kept = 0;
// The last serial given to a font's texts.
std::uint64_t last_font_serial = 0;

// The device fonts made so far, most recently used first, at most `capacity` of them. A context
// holds its selected font by a shared pointer, so a font that leaves the cache stays usable there.
class FontCache {
public:
    std::shared_ptr<const DeviceFont> get(const FontSpec& wanted, const QPaintDevice* device) {
        FontKey key{wanted.face,
                    wanted.height,
                    wanted.weight,
                    wanted.italic,
                    wanted.underline,
                    wanted.strike_out,
                    device != nullptr ? device->logicalDpiX() : 0,
                    device != nullptr ? device->logicalDpiY() : 0};
        if (const auto found = index_.find(key); found != index_.end()) {
            fonts_.splice(fonts_.begin(), fonts_, found->second);
            return found->second->second;
        }
        auto made = std::make_shared<const DeviceFont>(make_font(wanted, device), device);
        if (capacity_ == 0)
            return made;
        fonts_.emplace_front(std::move(key), made);
        index_.emplace(fonts_.front().first, fonts_.begin());
        trim();
        return made;
    }

    std::size_t capacity() const { return capacity_; }
    void set_capacity(std::size_t capacity) {
        capacity_ = capacity;
        ++generation_;
        trim();
    }
    // Changes whenever fonts may have left the cache or its capacity changed.
    std::uint64_t generation() const { return generation_; }

private:
    void trim() {
        while (fonts_.size() > capacity_) {
            index_.erase(fonts_.back().first);
            fonts_.pop_back();
            ++generation_;
        }
    }

    using Entry = std::pair<FontKey, std::shared_ptr<const DeviceFont>>;
    std::list<Entry> fonts_;
    std::unordered_map<FontKey, std::list<Entry>::iterator, FontKeyHash> index_;
    std::size_t capacity_ = 64;
    std::uint64_t generation_ = 1;
};

FontCache& font_cache() {
    static FontCache cache;
    return cache;
}

} // namespace

DeviceFont::DeviceFont(const QFont& made, const QPaintDevice* device)
    : font(made), metrics(made, device) {
    ascent = metrics.ascent();
    descent = metrics.descent();
    leading = metrics.leading();
    ave_char_width = metrics.averageCharWidth();
    max_char_width = metrics.maxWidth();
    serial = ++last_font_serial;
}

DeviceFont::~DeviceFont() {
    forget_texts();
}

void DeviceFont::forget_texts() const {
    for (const auto& [key, entry] : texts)
        for (const TextEntry::Turned& t : entry.stamps)
            stamp_runs_kept -= t.stamp.runs.size();
    texts_kept -= texts.size();
    texts.clear();
    last_text = nullptr;
    serial = ++last_font_serial;
}

const DeviceFont::TextEntry* DeviceFont::text(std::string_view text) const {
    // Fonts made afresh for every selection measure afresh too.
    if (text.empty() || font_cache().capacity() == 0)
        return nullptr;
    // A text is mostly measured and then drawn: the last one found is looked at first.
    if (last_text != nullptr && last_text->first == text)
        return &last_text->second;
    if (const auto found = texts.find(text); found != texts.end()) {
        last_text = &*found;
        return &found->second;
    }
    if (texts_kept >= max_texts)
        return nullptr;
    TextEntry entry;
    entry.width = metrics.horizontalAdvance(cp1252_to_qstring(text));
    ++texts_kept;
    last_text = &*texts.emplace(text, std::move(entry)).first;
    return &last_text->second;
}

const DeviceFont::TextEntry* DeviceFont::text(std::string_view text, TextMark* mark) const {
    if (mark == nullptr)
        return this->text(text);
    if (mark->font_serial == serial && mark->entry != nullptr && font_cache().capacity() != 0) {
        const auto* kept = static_cast<const std::pair<const std::string, TextEntry>*>(mark->entry);
        if (kept->first == text)
            return &kept->second;
    }
    const TextEntry* entry = this->text(text);
    mark->entry = entry != nullptr ? last_text : nullptr;
    mark->font_serial = serial;
    mark->stamp = -1;
    return entry;
}

int DeviceFont::width(std::string_view text) const {
    if (const TextEntry* entry = this->text(text))
        return entry->width;
    return text.empty() ? 0 : metrics.horizontalAdvance(cp1252_to_qstring(text));
}

const TextStamp* DeviceFont::keep_stamp(std::string_view text, int escapement, bool bottom,
                                        TextStamp stamp) const {
    if (stamp_runs_kept + stamp.runs.size() > max_stamp_runs || this->text(text) == nullptr)
        return nullptr;
    stamp_runs_kept += stamp.runs.size();
    auto& stamps = last_text->second.stamps;
    stamps.push_back({escapement, bottom, std::move(stamp)});
    return &stamps.back().stamp;
}

bool stamp_room() {
    return stamp_runs_kept < max_stamp_runs;
}

std::shared_ptr<const DeviceFont> device_font(const Font& font, const QPaintDevice* device) {
    FontCache& cache = font_cache();
    const int dpi_x = device != nullptr ? device->logicalDpiX() : 0;
    const int dpi_y = device != nullptr ? device->logicalDpiY() : 0;
    // What the font kept is what the cache would answer, as long as no font left the cache.
    if (font.made && font.made_generation == cache.generation() && font.made_dpi_x == dpi_x &&
        font.made_dpi_y == dpi_y)
        return font.made;
    std::shared_ptr<const DeviceFont> made = cache.get(font.logical, device);
    if (cache.capacity() == 0) {
        font.made.reset();
        return made;
    }
    font.made = made;
    font.made_dpi_x = dpi_x;
    font.made_dpi_y = dpi_y;
    font.made_generation = cache.generation();
    return made;
}

void font_cache_set_capacity(std::size_t capacity) {
    font_cache().set_capacity(capacity);
}

std::size_t font_cache_capacity() {
    return font_cache().capacity();
}

} // namespace platform::gdi
