// Attribute translation: layers, colours, line styles and fonts of the output elements.
#pragma once

#include "converter/records.h"

#include <cstddef>
#include <string>

namespace mtl {

// Output line style numbers.
enum : int {
    KLV_HIDDEN = 0,
    KLV_SOLID = 1,
    KLV_DOTTED = 2,
    KLV_DASHED = 3,
    KLV_DASHED_DOTTED = 4,
    KLV_DASH_DOT_DOTTED = 5,
    KLV_LONG_DASHED = 6,
    KLV_DASH_THREE_DOTTED = 7,
    KLV_TWO_DASH_TWO_DOTTED = 8
};

// The output layer of the entity's layer; an unknown layer is added (608). The layer's index in
// the layer list goes to layer_out.
int attrLayerNumber(const dxfEntityHeader& header, std::size_t& layer_out);
int attrColor(int color, std::size_t layer);
int attrLineType(const dxfEntityHeader& header, std::size_t layer);
// The number of an output line style, a number 0 to 16 or one of the nine names (the text is
// turned into upper case in place); 612 and SOLID for anything else.
int attrLineStyleIndex(std::string& style);
// The font number of a text; its generation flags take the style's when they are 0.
int attrTextFont(dxfTextRecord& text, int& style_flags);
int cfgFontNumber(const std::string& name);

// Numbers the table layers 0, 1, 2, ... (32000 from the 32002nd on, 607); added layers follow.
void attrNumberLayers();
bool attrLtypeDefined(const dxfLayerEntry& layer);

// Empties the layer list.
void attrClearLayers();
// Appends a table entry and keeps its name findable.
void attrAddLayer(dxfLayerEntry layer);
void attrAddStyle(dxfStyleEntry style);
void attrAddLtype(dxfLtypeEntry ltype);

void attrSetByblockColor(int color);
void attrSetByblockLtype(const std::string& ltype);

} // namespace mtl
