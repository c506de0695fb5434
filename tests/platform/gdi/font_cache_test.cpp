// The cache of device fonts and of the widths and stamps of texts drawn in them: texts drawn
// through it, and through a cache that keeps only two fonts, leave the pixels and extents that
// fonts made afresh for every selection give; so do the marks callers keep with their texts.
#include "canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace gdi_test;

struct TextOp {
    gdi::FontSpec font;
    std::size_t font_index = 0; // which of the fonts it is
    int x = 0;
    int y = 0;
    std::string text;
    int align = gdi::AlignTop;
    int bk_mode = gdi::BkTransparent;
    gdi::Color color = 0;
};

// Texts of many fonts, sizes, turns and alignments in random order, each text and font coming
// back several times at other points, some of them partly outside the picture.
std::vector<TextOp> random_texts() {
    static const char* const faces[] = {"DejaVu Sans", "DejaVu Serif", "system", "No Such Face"};
    static const char* const texts[] = {"Raum",
                                        "K\xFC"
                                        "che 12",
                                        "WAND AVATAR",
                                        "office fifl",
                                        "Ma\xDF"
                                        "stab 1:100",
                                        "Tr\xE4ger \xD6l",
                                        "soft\xADhyphen",
                                        "T1",
                                        "x",
                                        "Geb\xE4ude 999 Flur",
                                        "\x80\x85\xA9\xFF"};
    std::mt19937 gen(20261218);
    auto below = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    std::vector<gdi::FontSpec> fonts;
    for (int i = 0; i < 24; ++i) {
        gdi::FontSpec f;
        f.face = faces[below(4)];
        f.height = below(5) == 0 ? -(1 + below(40)) : 1 + below(70);
        f.weight = below(3) == 0 ? 700 : 400;
        f.italic = below(4) == 0;
        f.underline = below(10) == 0;
        const int turn = below(6);
        f.escapement = turn < 4 ? turn * 900 : below(3600);
        fonts.push_back(f);
    }
    std::vector<TextOp> ops;
    for (int i = 0; i < 600; ++i) {
        TextOp op;
        op.font_index = static_cast<std::size_t>(below(static_cast<int>(fonts.size())));
        op.font = fonts[op.font_index];
        op.x = below(400) - 40;
        op.y = below(300) - 40;
        op.text = texts[below(static_cast<int>(std::size(texts)))];
        op.align = below(2) == 0 ? gdi::AlignTop : gdi::AlignBottom;
        op.bk_mode = below(8) == 0 ? gdi::BkOpaque : gdi::BkTransparent;
        op.color = gdi::rgb(below(256), below(256), below(256));
        ops.push_back(op);
    }
    return ops;
}

struct Drawn {
    QImage picture;
    std::vector<gdi::Size> extents;
};

// How the texts are handed their marks: none; each text its own, kept over both passes (an
// element redrawn); or the mark of another text, of other bytes or another font.
enum class Marks { None, Own, Others };

// Draws the texts twice over a random picture with the cache keeping `capacity` fonts; with
// `reuse` each font object is made once and selected for every text in it, as a view keeps them.
Drawn draw_with_cache(const std::vector<TextOp>& ops, std::size_t capacity, bool reuse = false,
                      Marks marks = Marks::None) {
    const std::size_t kept = gdi::font_cache_capacity();
    gdi::font_cache_set_capacity(capacity);
    Canvas canvas(360, 260);
    canvas.randomise(7);
    gdi::select_clip_region(canvas.dc(), nullptr);
    Drawn drawn;
    std::vector<gdi::Font*> reused;
    std::vector<gdi::TextMark> kept_marks(ops.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const TextOp& op = ops[i];
            gdi::TextMark* mark = nullptr;
            if (marks == Marks::Own)
                mark = &kept_marks[i];
            else if (marks == Marks::Others)
                mark = &kept_marks[(i * 7 + static_cast<std::size_t>(pass)) % ops.size()];
            if (reused.size() <= op.font_index)
                reused.resize(op.font_index + 1, nullptr);
            gdi::Font*& kept_font = reused[op.font_index];
            if (reuse && kept_font == nullptr)
                kept_font = gdi::font_create(op.font);
            gdi::Font* font = reuse ? kept_font : gdi::font_create(op.font);
            gdi::Object* previous = gdi::select_object(canvas.dc(), font);
            gdi::set_text_align(canvas.dc(), op.align);
            gdi::set_bk_mode(canvas.dc(), op.bk_mode);
            gdi::set_bk_color(canvas.dc(), gdi::rgb(255, 255, 0));
            gdi::set_text_color(canvas.dc(), op.color);
            gdi::Size size;
            gdi::text_extent(canvas.dc(), op.text, &size, mark);
            drawn.extents.push_back(size);
            gdi::text_out(canvas.dc(), op.x, op.y, op.text, mark);
            gdi::select_object(canvas.dc(), previous);
            if (!reuse)
                gdi::object_delete(font);
        }
    for (gdi::Font* font : reused)
        gdi::object_delete(font);
    drawn.picture = canvas.image().copy();
    gdi::font_cache_set_capacity(kept);
    return drawn;
}

TEST(GdiFontCache, CachedTextsDrawAsFontsMadeAfresh) {
    ensure_gui();
    const std::vector<TextOp> ops = random_texts();
    const Drawn afresh = draw_with_cache(ops, 0);
    const Drawn cached = draw_with_cache(ops, 64);
    const Drawn bounded = draw_with_cache(ops, 2);
    // Font objects selected again find their device font without the cache, which may have let
    // it go meanwhile.
    const Drawn reused = draw_with_cache(ops, 64, true);
    const Drawn reused_bounded = draw_with_cache(ops, 2, true);
    // Marks kept with each text spare the look-ups; a mark of another text, or of a font that
    // left the cache, is passed over.
    const Drawn marked = draw_with_cache(ops, 64, true, Marks::Own);
    const Drawn marked_bounded = draw_with_cache(ops, 2, true, Marks::Own);
    const Drawn marked_afresh = draw_with_cache(ops, 0, false, Marks::Own);
    const Drawn mismarked = draw_with_cache(ops, 64, true, Marks::Others);
    const Drawn mismarked_bounded = draw_with_cache(ops, 2, false, Marks::Others);
    const std::pair<const char*, const Drawn*> runs[] = {
        {"cached", &cached},
        {"bounded", &bounded},
        {"reused", &reused},
        {"reused, bounded", &reused_bounded},
        {"marked", &marked},
        {"marked, bounded", &marked_bounded},
        {"marked, afresh", &marked_afresh},
        {"other marks", &mismarked},
        {"other marks, bounded", &mismarked_bounded}};
    for (const auto& [name, d] : runs) {
        EXPECT_EQ(d->extents, afresh.extents) << name;
        int differ = 0;
        for (int y = 0; y < afresh.picture.height(); ++y)
            for (int x = 0; x < afresh.picture.width(); ++x)
                differ += d->picture.pixel(x, y) != afresh.picture.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differ, 0) << name;
    }
}

// A clip rectangle cuts a repeated text where it cuts the text drawn afresh.
TEST(GdiFontCache, ClippedStampsCutLikeTheirTexts) {
    ensure_gui();
    auto draw = [](std::size_t capacity) {
        const std::size_t kept = gdi::font_cache_capacity();
        gdi::font_cache_set_capacity(capacity);
        Canvas canvas(120, 80);
        gdi::FontSpec spec;
        spec.face = "DejaVu Sans";
        spec.height = 24;
        gdi::Font* font = gdi::font_create(spec);
        gdi::select_object(canvas.dc(), font);
        gdi::object_delete(font);
        gdi::set_bk_mode(canvas.dc(), gdi::BkTransparent);
        gdi::Region* clip = gdi::region_create_rect(15, 12, 70, 41);
        for (int x = 2; x < 60; x += 7) {
            gdi::select_clip_region(canvas.dc(), x % 2 == 0 ? clip : nullptr);
            gdi::text_out(canvas.dc(), x, x / 2, "Wg\xFC");
        }
        gdi::select_clip_region(canvas.dc(), nullptr);
        gdi::object_delete(clip);
        QImage picture = canvas.image().copy();
        gdi::font_cache_set_capacity(kept);
        return picture;
    };
    EXPECT_EQ(draw(64), draw(0));
}

} // namespace
