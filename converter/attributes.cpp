/*
 * Translates the layer, colour, line type and text font of DXF entities into output numbers by
 * looking them up in tables held in g_mtl. The layer index that attrLayerNumber hands out is what
 * attrColor and attrLineType need to resolve by-layer values, so it is called first. A name or
 * colour that is not found is reported and gets a default, and unknown layers and colours are also
 * added to the tables so that later lookups find them. The table layers must be added and then
 * numbered before entities ask for layers, because added layers continue that numbering.
 */
#include "converter/attributes.h"

#include "converter/messages.h"
#include "converter/state.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace mtl {

namespace {

// The position in this array is the style number returned, so the order must match the KLV_
// constants.
constexpr std::array<std::string_view, 9> kLineStyleNames = {"HIDDEN",
                                                             "SOLID",
                                                             "DOTTED",
                                                             "DASHED",
                                                             "DASHED_DOTTED",
                                                             "DASH_DOT_DOTTED",
                                                             "LONG_DASHED",
                                                             "DASH_THREE_DOTTED",
                                                             "TWO_DASH_TWO_DOTTED"};

constexpr int kMaxLayer = 32000;

// A text that is wholly a C number (decimal, 0x hexadecimal, leading 0 octal).
bool wholeNumber(std::string_view s, long& value) {
    int base = 10;
    // The length tests keep a lone "0" decimal. "0x1F" gives 31 and "010" gives 8.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '0') {
        base = 8;
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 8)
        return false;
    long v = 0;
    for (char c : s) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        // A sign, a blank or a digit outside the base, such as the 8 in "08", rejects the whole
        // text and leaves value untouched.
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
    }
    value = v;
    return true;
}

} // namespace

void attrClearLayers() {
    g_mtl.layers.clear();
    g_mtl.layer_index.clear();
    // The remembered layer is an index into the list just emptied, so it has to go too.
    g_mtl.last_layer_name.clear();
    g_mtl.last_layer = kNoLayer;
}

void attrAddLayer(dxfLayerEntry layer) {
    // The size before the append is the index the entry will get, and the name must be read before
    // the move. With duplicate names the first entry stays the one found.
    g_mtl.layer_index.try_emplace(upperAscii(layer.name), g_mtl.layers.size());
    g_mtl.layers.push_back(std::move(layer));
}

void attrAddStyle(dxfStyleEntry style) {
    g_mtl.style_index.try_emplace(upperAscii(style.name), g_mtl.styles.size());
    g_mtl.styles.push_back(std::move(style));
}

void attrAddLtype(dxfLtypeEntry ltype) {
    g_mtl.ltype_names.insert(upperAscii(ltype.name));
    g_mtl.ltypes.push_back(std::move(ltype));
}

int attrLayerNumber(const dxfEntityHeader& header, std::size_t& layer_out) {
    // Entities in a row mostly share their layer: the last name found is looked up first.
    if (g_mtl.last_layer != kNoLayer && header.layer == g_mtl.last_layer_name) {
        // This shortcut compares the exact spelling; a name in other case falls through to the
        // upper-case index.
        layer_out = g_mtl.last_layer;
        return g_mtl.layers[layer_out].number;
    }
    const auto it = g_mtl.layer_index.find(upperAscii(header.layer));
    if (it != g_mtl.layer_index.end()) {
        layer_out = it->second;
        g_mtl.last_layer_name = header.layer;
        g_mtl.last_layer = layer_out;
        return g_mtl.layers[layer_out].number;
    }
    msgReport(608, header.layer);
    // Added layers follow the table layers; past the highest layer they share it.
    std::uint16_t& counter = g_mtl.added_layer_counter;
    // The counter holds the last number given: after table layers 0, 1 and 2 it is 2, and the
    // first added layer gets 3.
    ++counter;
    int number = counter;
    if (counter > kMaxLayer) {
        // Holding the counter just above the limit keeps the 16-bit value from wrapping to low
        // numbers, however many layers are added.
        counter = kMaxLayer + 1;
        number = kMaxLayer;
        msgReport(607, header.layer);
    }
    dxfLayerEntry layer;
    layer.name = header.layer;
    layer.color = 7;
    layer.ltype = "CONTINUOUS";
    layer.flags = 0;
    layer.number = static_cast<std::int16_t>(number);
    layer_out = g_mtl.layers.size();
    attrAddLayer(std::move(layer));
    return number;
}

int attrColor(int color, std::size_t layer) {
    int c = color;
    // By-block is resolved before by-layer because the block's colour may itself be by-layer.
    // Colour 0 with a block colour of 256 in a layer coloured -3 becomes 256, then 32000, then 3.
    if (c == 0)
        c = std::abs(static_cast<int>(g_mtl.byblock_color));
    if (c == 256)
        c = 32000;
    if (c == 32000)
        c = layer < g_mtl.layers.size() ? std::abs(static_cast<int>(g_mtl.layers[layer].color)) : 7;
    const auto it = g_mtl.color_index.find(c);
    if (it != g_mtl.color_index.end())
        return it->second;
    msgReportOnce("DXF_COLOR    ", c);
    msgReport(610);
    // Remembering the colour as 7 makes the next lookup succeed, so 610 comes once per colour.
    g_mtl.color_index.emplace(c, 7);
    g_mtl.colors.emplace_back(c, 7);
    return 7;
}

int attrLineType(const dxfEntityHeader& header, std::size_t layer) {
    const std::string& type = header.type_name;
    if (type != "LINE" && type != "ARC" && type != "CIRCLE" && type != "POLYCURV")
        return KLV_SOLID;
    std::string_view name = header.ltype;
    if (equalNoCase(name, "BYBLOCK"))
        name = g_mtl.byblock_ltype;
    // Tested after BYBLOCK, since the block's line type may be BYLAYER.
    if (equalNoCase(name, "BYLAYER") && layer < g_mtl.layers.size())
        name = g_mtl.layers[layer].ltype;
    // The row is not const because attrLineStyleIndex rewrites its style text in upper case.
    for (TranslationRow& row : g_mtl.line_table)
        if (equalNoCase(row.dxf, name))
            return attrLineStyleIndex(row.klv);
    if (msgReportOnce("DXF_LTYPE    ", name))
        msgReport(611, name);
    return KLV_SOLID;
}

int attrLineStyleIndex(std::string& style) {
    long number = -1;
    // Numbers 9 to 16 pass although they have no name here; "17" goes on to the name search and
    // ends as SOLID.
    if (wholeNumber(style, number) && number >= 0 && number <= 16)
        return static_cast<int>(number);
    style = upperAscii(style);
    for (std::size_t i = 0; i < kLineStyleNames.size(); ++i)
        if (style == kLineStyleNames[i])
            return static_cast<int>(i);
    if (msgReportOnce("KLV_LTYPE    ", style))
        msgReport(612, style);
    return KLV_SOLID;
}

int attrTextFont(dxfTextRecord& text, int& style_flags) {
    std::string font;
    const auto it = g_mtl.style_index.find(upperAscii(text.style));
    if (it != g_mtl.style_index.end()) {
        const dxfStyleEntry& style = g_mtl.styles[it->second];
        style_flags = style.flags;
        font = style.font;
        if (text.generation == 0)
            text.generation = style.generation;
    } else {
        if (msgReportOnce("DXF_FONT_STYL", text.style))
            msgReport(616, text.style);
        // An unknown style still goes through the font table, under this font name.
        font = "TXT8";
        style_flags = 64;
    }
    for (const TranslationRow& row : g_mtl.font_table)
        if (equalNoCase(row.dxf, font))
            return cfgFontNumber(row.klv);
    if (msgReportOnce("DXF_TEXT_STYL", font))
        msgReport(617, font);
    return 1;
}

int cfgFontNumber(const std::string& name) {
    // Font names are compared exactly, case included, unlike the DXF names above.
    for (const TextFontEntry& entry : g_mtl.font_list)
        if (entry.name == name)
            return entry.number;
    if (msgReportOnce("KLV_FONT_NAME", name))
        msgReport(615, name);
    return 1;
}

void attrNumberLayers() {
    int number = 0;
    for (dxfLayerEntry& layer : g_mtl.layers) {
        if (number > kMaxLayer) {
            layer.number = kMaxLayer;
            msgReport(607, layer.name);
        } else {
            layer.number = static_cast<std::int16_t>(number++);
        }
    }
    // The first added layer takes the number after the table layers.
    g_mtl.added_layer_counter = static_cast<std::uint16_t>(number - 1);
}

bool attrLtypeDefined(const dxfLayerEntry& layer) {
    return g_mtl.ltype_names.count(upperAscii(layer.ltype)) != 0;
}

void attrSetByblockColor(int color) {
    g_mtl.byblock_color = static_cast<std::int16_t>(color);
}

void attrSetByblockLtype(const std::string& ltype) {
    g_mtl.byblock_ltype = ltype;
}

} // namespace mtl
