/*
 * Turns a chart configuration into the values of a kv_graf_config and tells a builder during the
 * read which elements to make. graf_config_reset has to run first, because the keys change the
 * state they find and leave the rest as it was. graf_config_parse then gives the stream to a
 * reader, whose loop takes a key token, fetches its value and applies it at once, so a key sees
 * only what earlier keys have set. The builder may therefore have made elements before a later
 * token is refused. chart_file_open stands apart and finds a chart's file by name.
 */
#include "engine/types/graf_config.h"

#include "engine/core/config_file.h"
#include "engine/core/error_report.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokens.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

namespace kelvo {

namespace {

constexpr int ERROR_OPENING_FILE = 5;

// A word shorter than the prefix does not match: "ba" does not start with "bar", while "bars"
// does.
bool starts_with(std::string_view word, std::string_view prefix) {
    return word.substr(0, prefix.size()) == prefix;
}

// The first entry whose word begins `value`; `fallback` when none does.
int prefix_lookup(std::string_view value, std::span<const kv_graf_kind_word> table, int fallback) {
    for (const kv_graf_kind_word& entry : table) {
        if (starts_with(value, entry.word))
            return entry.kind;
    }
    return fallback;
}

// "%d": an optionally signed run of digits after white space; 0 when none comes. Saturates far
// beyond every field, so a range check after it sees the overflow.
std::int64_t token_integer(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || token[i] == '\t' || token[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    std::int64_t value = 0;
    // Once the value reaches 2^40 further digits are passed over, so the result stays below about
    // 1.1e13 and cannot overflow 64 bits.
    constexpr std::int64_t cap = std::int64_t{1} << 40;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        if (value < cap)
            value = value * 10 + (token[i] - '0');
    }
    return negative ? -value : value;
}

// The absolute value of an integer token for a 16-bit field; false when it does not fit.
bool token_count(std::string_view token, std::int16_t& out) {
    // The sign is dropped before the range check: "-12" gives 12, "32768" is refused, and a token
    // without digits gives 0 and is accepted.
    const std::int64_t v = std::llabs(token_integer(token));
    if (v > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(v);
    return true;
}

// An attribute byte: the integer's low 8 bits.
std::uint8_t token_byte(std::string_view token) {
    // The conversion wraps instead of refusing: 256 becomes 0 and -1 becomes 255.
    return static_cast<std::uint8_t>(token_integer(token));
}

// One reader serves one configuration. It holds references to the stream, the configuration and
// the builder, which must outlive it, and its token views its own buffer, so a copied reader would
// view the buffer of the first.
class reader {
public:
    reader(platform::TextFile& in, kv_graf_config& c, kv_graf_builder& b) : in_(in), c_(c), b_(b) {}

    int run() {
        bool any = false;
        while (next()) {
            any = true;
            if (!key())
                return fail();
        }
        // A break where a key was expected ends the loop just as the end of the input does, so
        // only broken_ tells that the file was not read to its end.
        if (!any || broken_)
            return fail();
        const bool gantt = (c_.kind & KV_GRAF_GANTT) != 0;
        // These checks wait for the end because keys come in any order. The negated comparison
        // also refuses a NaN bound. A gantt chart may have 0 planes, but any other kind needs at
        // least 1 point.
        if (!(c_.max_x > c_.min_x) || (c_.points < 1 && !gantt) || curve_keys_ != c_.curves ||
            (gantt && c_.points > KV_GRAF_PLANES_MAX))
            return fail();
        return 1;
    }

private:
    // The next token into tok_; false at the end of the input.
    bool next() {
        bool end = false;
        // Each read overwrites the buffer, so a view of the previous token, the key's name
        // included, must be used or copied before the next call.
        const std::size_t n = tok_read(in_, buf_, KV_GRAF_TOKEN_MAX, end);
        tok_ = std::string_view(buf_, n);
        if (end)
            broken_ = broken_ || escape_broken();
        return !end;
    }
    // tok_read also ends on a broken escape; what is left unread then tells it apart from the
    // end of the input.
    bool escape_broken() { return !in_.eof(); }

    // The value token a key needs; a missing one is a format error.
    bool value() { return next(); }

    int fail() {
        b_.drop();
        return 0;
    }

    bool key() {
        if (tok_.empty() || tok_.back() != ':')
            return false;
        const std::string_view name = tok_.substr(0, tok_.size() - 1);
        int index = -1;
        for (int i = 0; i < KV_NKEYS; ++i) {
            if (kv_graf_keys[i].name == name) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return false;
        // This key has no value token; reading one here would swallow the key that follows.
        if (index == KV_KEY_AXIS_POINT)
            return true;
        if (!value())
            return false;
        return apply(static_cast<kv_graf_key>(index));
    }

    // The curve record the counter addresses (record 0 before the first `curve`); null beyond
    // the records.
    kv_graf_curve* addressed() {
        // Keys for curves past the last record still have their values read, but the null keeps
        // them from being stored.
        return c_.curve_counter <= KV_GRAF_CURVES_MAX
                   ? &c_.curve[static_cast<std::size_t>(c_.curve_counter)]
                   : nullptr;
    }
    // True for counter 0 as well, so `unit` and `topic` before the first `curve` go to record 0.
    bool counted() const { return c_.curve_counter <= c_.curves; }

    // Reads n more integer tokens after the current one into bytes.
    bool bytes(std::uint8_t* out, int n) {
        // key() has already read the first value, so only n - 1 more are fetched. Callers read
        // into a local array first, which leaves the curve record untouched when a value is
        // missing.
        out[0] = token_byte(tok_);
        for (int i = 1; i < n; ++i) {
            if (!value())
                return false;
            out[i] = token_byte(tok_);
        }
        return true;
    }

    bool apply(kv_graf_key key) {
        // Taken from the kind as it stands at this key: z_axis, z_type and z_units have no effect
        // before a `type` that selects bars, though their value is still consumed.
        const bool bars = (c_.kind & KV_GRAF_BARS) != 0;
        switch (key) {
        case KV_KEY_TYPE:
            // An unknown word keeps the current kind, whereas an unknown axis type falls back to
            // 0.
            c_.kind = prefix_lookup(tok_, kv_graf_value_words, c_.kind);
            return true;
        case KV_KEY_HEADER:
            // The height is recorded before the builder is called, so the builder finds it in the
            // configuration. A later `text_attr` changes h but not this recorded height.
            c_.header_height = c_.h;
            b_.title(c_, kv_graf_title::header, tok_);
            return true;
        case KV_KEY_SUBHEADER:
            c_.subheader_height = c_.h;
            b_.title(c_, kv_graf_title::subheader, tok_);
            return true;
        case KV_KEY_X_AXIS:
            c_.x_title_height = c_.h;
            b_.title(c_, kv_graf_title::x_axis, tok_);
            return true;
        case KV_KEY_Y_AXIS:
            c_.y_title_height = c_.h;
            b_.title(c_, kv_graf_title::y_axis, tok_);
            return true;
        case KV_KEY_X_TYPE:
            c_.x_type = prefix_lookup(tok_, kv_graf_axis_types, 0);
            c_.x_label_text = c_.text;
            c_.x_label_height = c_.h;
            return true;
        case KV_KEY_Y_TYPE:
            c_.y_type = prefix_lookup(tok_, kv_graf_axis_types, 0);
            c_.y_label_text = c_.text;
            c_.y_label_height = c_.h;
            return true;
        case KV_KEY_X_UNITS:
            c_.x_units = tok_;
            return true;
        case KV_KEY_Y_UNITS:
            c_.y_units = tok_;
            return true;
        case KV_KEY_MAXC_AX:
            return token_count(tok_, c_.x_label_width);
        case KV_KEY_MAXC_AY:
            return token_count(tok_, c_.y_label_width);
        case KV_KEY_NO_POINTS:
        case KV_KEY_NO_PLANES:
            return token_count(tok_, c_.points);
        case KV_KEY_MIN_POINTS:
        case KV_KEY_MAX_POINTS: {
            double v = str_to_double(tok_);
            // Only an xy chart keeps negative bounds, so its `type` key must come first. With -10
            // and 5 an xy chart gets the range -10..5, but another kind gets 10..5, which run()
            // refuses.
            if ((c_.kind & KV_GRAF_XY) == 0)
                v = std::fabs(v);
            (key == KV_KEY_MIN_POINTS ? c_.min_x : c_.max_x) = v;
            return true;
        }
        case KV_KEY_MIN_VAL:
            c_.min_val = str_to_double(tok_);
            return true;
        case KV_KEY_MAX_VAL:
            c_.max_val = str_to_double(tok_);
            return true;
        case KV_KEY_AXIS_VAL:
            c_.axis_val = str_to_double(tok_);
            return true;
        case KV_KEY_NO_CURVES:
            if (!token_count(tok_, c_.curves) || c_.curves > KV_GRAF_CURVES_MAX)
                return false;
            b_.plot_area(c_);
            // The next `curve` addresses record 1 again, but curve_keys_ goes on counting over the
            // whole file.
            c_.curve_counter = 0;
            return true;
        case KV_KEY_CURVE:
            return curve();
        case KV_KEY_LINE_ATTR: {
            std::uint8_t v[3];
            if (!bytes(v, 3))
                return false;
            if (kv_graf_curve* r = addressed()) {
                r->look.line_type = v[0];
                r->look.line_width = v[1];
                r->look.line_color = v[2];
            }
            return true;
        }
        case KV_KEY_POINT_ATTR: {
            std::uint8_t v[2];
            if (!bytes(v, 2))
                return false;
            if (kv_graf_curve* r = addressed()) {
                r->look.marker_type = v[0];
                r->look.marker_color = v[1];
            }
            return true;
        }
        case KV_KEY_CURVE_ATTR: {
            std::uint8_t v[3];
            if (!bytes(v, 3))
                return false;
            if (kv_graf_curve* r = addressed()) {
                r->look.fill_style = v[0];
                r->look.fill_index = v[1];
                r->look.fill_color = v[2];
            }
            return true;
        }
        case KV_KEY_TEXT_ATTR:
            return text_attr();
        case KV_KEY_EFFECTS:
            // The shape is only noted here; curve() copies it into the record, so curves already
            // begun keep theirs.
            c_.fill_shape = starts_with(tok_, "3D") ? 16 : starts_with(tok_, "SHADOW") ? 8 : 0;
            c_.fill_depth = 10;
            return true;
        case KV_KEY_MARK_TEXTS:
            // Any other word leaves the setting alone, so a later "no" does not switch it off.
            if (starts_with(tok_, "yes"))
                c_.value_texts = true;
            return true;
        case KV_KEY_GRIDS:
            // "xy" is tried before "x", which would match it too. Single letters add up: "x" and
            // then "y" switch both grids on. A word starting with "z" changes nothing, and any
            // other word switches both off.
            if (starts_with(tok_, "xy")) {
                c_.grid_x = c_.grid_y = true;
            } else if (starts_with(tok_, "x")) {
                c_.grid_x = true;
            } else if (starts_with(tok_, "y")) {
                c_.grid_y = true;
            } else if (!starts_with(tok_, "z")) {
                c_.grid_x = c_.grid_y = false;
            }
            return true;
        case KV_KEY_UNIT:
            if (counted() && addressed() != nullptr)
                addressed()->unit = tok_.substr(0, 7);
            return true;
        case KV_KEY_TOPIC:
            if (counted() && addressed() != nullptr)
                addressed()->topic = tok_.substr(0, 15);
            return true;
        case KV_KEY_ELEMENTS:
            return elements();
        case KV_KEY_Z_AXIS:
            if (bars)
                b_.title(c_, kv_graf_title::z_axis, tok_);
            return true;
        case KV_KEY_Z_TYPE:
            if (bars)
                c_.y_type = prefix_lookup(tok_, kv_graf_axis_types, 0);
            return true;
        case KV_KEY_Z_UNITS:
            if (bars)
                c_.z_units = tok_;
            return true;
        case KV_KEY_Z_PLANES:
            c_.planes_3d = starts_with(tok_, "yes");
            return true;
        default:
            return false;
        }
    }

    bool curve() {
        // Counts curves beyond the declared number too, so that run() can refuse a file with 3
        // `curve` keys for 2 curves.
        ++curve_keys_;
        ++c_.curve_counter;
        if (!counted())
            return true;
        kv_graf_curve& r = c_.curve[static_cast<std::size_t>(c_.curve_counter)];
        r.text = c_.text;
        r.look.fill_shape = c_.fill_shape;
        r.look.fill_depth = c_.fill_depth;
        // A record can be addressed again after a second `no_curves`, so its old unit and topic
        // are removed. Line, marker and the other fill attributes stay as they were.
        r.unit.clear();
        r.topic.clear();
        if (!tok_.empty()) {
            const int c = static_cast<int>(c_.curve_counter);
            c_.legend[static_cast<std::size_t>(c)] = tok_;
            b_.legend(c_, c, tok_);
        }
        return true;
    }

    bool text_attr() {
        // The values come as font, size, colour, and each is converted before the next read
        // replaces the token.
        c_.text.font = token_byte(tok_);
        if (!value())
            return false;
        const double size = str_to_double(tok_);
        if (!value())
            return false;
        c_.text.color = token_byte(tok_);
        // Tenths, to the nearest, held by a byte: at most 25.5.
        const double tenths = std::nearbyint(size * 10.0);
        // The first test also turns NaN into 0. A size of 1.5 gives t = 15, and 30 gives 300, held
        // at 255.
        const int t = !(tenths > 0.0) ? 0 : tenths > 255.0 ? 255 : static_cast<int>(tenths);
        c_.text.size = static_cast<std::uint8_t>(t);
        // Half the size, with halves rounded up: t = 14 gives 7 and t = 15 gives 8.
        c_.text.width = static_cast<std::uint8_t>(platform::trunc_sat<int>(t * 0.5 + 0.5));
        // The factor 0.1 turns tenths back into units: t = 15 with size factor 2 gives a height of
        // 3.0.
        c_.h = t * static_cast<double>(c_.size_factor) * 0.1;
        return true;
    }

    bool elements() {
        const std::int64_t n = token_integer(tok_);
        if (n < 0)
            return false;
        // Makes a bound a whole row number of at least 1: -3.7 becomes 3, and 0.4 or NaN becomes
        // 1.
        auto fix = [](double v) {
            const double whole = std::fabs(std::trunc(v));
            return whole >= 1.0 ? whole : 1.0;
        };
        c_.min_val = fix(c_.min_val);
        c_.max_val = fix(c_.max_val);
        // Dropping signs can reverse the bounds: -5 and 3 become 5 and 3, and the swap gives rows
        // 3 to 5.
        if (c_.max_val < c_.min_val)
            std::swap(c_.min_val, c_.max_val);
        c_.y_label_text = c_.text;
        c_.y_label_height = c_.h;
        const bool gantt = (c_.kind & KV_GRAF_GANTT) != 0;
        // All n labels are read even when none is shown, otherwise the next one would be taken for
        // a key. A count larger than the file holds ends with a refused read.
        for (std::int64_t k = 1; k <= n; ++k) {
            if (!value())
                return false;
            const auto row = static_cast<double>(k);
            if (gantt && row >= c_.min_val && row <= c_.max_val)
                b_.gantt_label(c_, static_cast<int>(k), tok_);
        }
        return true;
    }

    platform::TextFile& in_;
    kv_graf_config& c_;
    kv_graf_builder& b_;
    char buf_[KV_GRAF_TOKEN_MAX + 1]{};
    std::string_view tok_;
    std::int64_t curve_keys_ = 0;
    bool broken_ = false;
};

kv_graf_text chart_text(const kv_graf_attr& a) {
    kv_graf_text t;
    t.font = a.text_font;
    t.size = a.text_size;
    t.color = a.text_color;
    t.type = a.text_type;
    // Same rounding as in text_attr(), so a chart's own text and a `text_attr` of equal size get
    // the same width.
    t.width = static_cast<std::uint8_t>(platform::trunc_sat<int>(a.text_size * 0.5 + 0.5));
    t.line_feed = 15;
    return t;
}

// Gives null without reporting anything, so that chart_file_open can still try the second place.
std::unique_ptr<platform::TextFile> open_existing(std::string_view name) {
    const auto path = platform::resolve_existing(name);
    if (!path)
        return nullptr;
    return platform::TextFile::open(*path, platform::TextMode::read);
}

} // namespace

void graf_config_reset(kv_graf_config& config, const kv_graf_values& chart) {
    // Built from the defaults and then moved over the target, so no unit, legend or counter of an
    // earlier read remains. The chart's own kind and x range are not taken over.
    kv_graf_config c;
    c.kind = KV_GRAF_POINTS_LINES;
    c.curves = chart.curves;
    c.points = chart.points;
    c.min_val = chart.min_val;
    c.max_val = chart.max_val;
    c.size_factor = chart.size_factor;
    c.top_left = chart.top_left;
    c.bottom_right = chart.bottom_right;
    c.text = chart_text(chart.attr);
    c.h = chart.attr.text_size * static_cast<double>(chart.size_factor) * 0.1;
    c.header_height = c.subheader_height = c.x_title_height = c.y_title_height = c.h;
    c.x_label_height = c.y_label_height = c.legend_height = c.h;
    c.x_label_text = c.y_label_text = c.text;
    // Record 0 is included, since attribute keys may address it. The fill shape and depth set here
    // last only until a counted `curve` replaces them with the current effect.
    for (kv_graf_curve& r : c.curve) {
        r.look = chart.attr.look;
        r.text = c.text;
    }
    config = std::move(c);
}

int graf_config_parse(platform::TextFile& in, kv_graf_config& config, kv_graf_builder& builder) {
    return reader(in, config, builder).run();
}

std::unique_ptr<platform::TextFile> chart_file_open(std::string_view name, int where) {
    if (auto file = open_existing(name))
        return file;
    const char* folder = nullptr;
    int type = 0;
    int index = 0;
    // Without a data folder there is no second place to look, so the error carries the name as
    // given.
    if (log_id_get(KV_DAT_PTH, folder, type, index) != 0 || folder == nullptr) {
        error_report(ERROR_OPENING_FILE, name, where);
        return nullptr;
    }
    std::size_t dir_len = 0;
    std::size_t name_len = 0;
    const std::string_view file_part = path_split(name, dir_len, name_len).value_or("");
    // Only the file part is joined to the folder; any directory in the name counts for the first
    // try alone.
    if (auto file = open_existing(path_join(folder, file_part)))
        return file;
    error_report(ERROR_OPENING_FILE, file_part, where);
    return nullptr;
}

} // namespace kelvo
