// The record of the picked element: what an inquiry of the first selected element reports, and
// what the settings sheet edits before the workspace writes it back.
#pragma once

#include <string>
#include <vector>

#include "include/kelvo.h"

namespace velmar {

class CElementInfo {
public:
    CElementInfo() = default;
    ~CElementInfo() = default;

    int kind = 0;        // engine element type (KV_LINE 2, KV_TEXT 8, KV_SYMBOL 15, ...)
    int point_count = 0; // the first count the engine reported
    std::vector<kelvo_point> points; // as the engine reports them for the type (point_count)
    int second_count = 0; // text length of a text, arrow and fill flags of a polyline, ...
    std::string text;     // CP1252: a text's text, a symbol's file title
    int id = 0;
    int mask = 0;
    std::string name; // CP1252: the object association (definition name)
    int layer = 0;
    int line_type = 0;
    int line_color = 0;
    int line_width = 0;
    int fill_pattern = 0; // pattern number 0..26
    int fill_color = 0;
    int fill_index = 0;
    int text_color = 0;
    int font = 0;
    int frame = 0;      // 1: the text gets a frame
    int background = 0; // 0 none; n > 0 background colour n - 1
    double sheet_letter_height = 0.0;
    double sheet_text_value = 0.0;
    double slant = 0.0; // degrees
    double text_size = 0.0;
    int text_type = 0;
    double geometry_values[2] = {0.0, 0.0}; // the settings sheet's own
    double base_height = 0.0;
    double object_height = 0.0;
    double area = 0.0;
    double length = 0.0;
    double direction = 0.0;  // radians: a line's direction, a text's angle, else 0
    std::string object_name; // CP1252: association 10
};

} // namespace velmar
