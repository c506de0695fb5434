// Object definitions applied to the engine's current attributes, the definition name written as
// an association of the new element, and the selections by definition or object name.
#include "app/model/drawing_workspace.h"

#include "app/model/assoc_match.h"

namespace velmar {

namespace {

// Definition names as associations are at most 20 characters.
constexpr std::size_t kMaxNameLength = 20;
constexpr int kObjectName = 10;

std::string association_name(const CObjDefTable& table) {
    std::string name = table.GetCurrentName();
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    return name;
}

// The definition's layer when above 0, else the work layer, given to the current selection.
void layer_step(CDrawingWorkspace& ws, const CObjDefTable& table) {
    const int layer = table.GetLayer() > 0 ? table.GetLayer() : ws.layers.GetWorkLayer();
    Kelvo_pick_set_layer(layer, &ws.last_status);
}

const CObjDefTable* table_of_kind(const CDrawingWorkspace& ws, int kind) {
    switch (kind) {
    case 1:
        return &ws.text_objects;
    case 2:
        return &ws.line_objects;
    case 3:
        return &ws.area_objects;
    case 4:
        return &ws.point_objects;
    case 5:
        return &ws.dimension_objects;
    case 6:
        return &ws.multiline_objects;
    default:
        return nullptr;
    }
}

// Selects every element whose association number begins with the text: 1 found.
// Selects the elements whose association of the number passes the test with the text.
int select_by_association(CDrawingWorkspace& ws, int number, const std::string& text,
                          kelvo_assoz_test test = AssocBeginsWith) {
    Kelvo_pick_clear(&ws.last_status);
    Kelvo_pick_assoz(number, test, reinterpret_cast<uintptr_t>(&text), &ws.last_status);
    return ws.last_status == 0 ? 1 : 0;
}

int select_current(CDrawingWorkspace& ws, int kind) {
    return ws.SelectByDefinitionName(kind, table_of_kind(ws, kind)->GetCurrentName());
}

// Gives the current definition of the kind anew to every element carrying its name: undrawn,
// restyled by the apply member (which also moves them to the definition's layer), drawn. The
// selection is then cleared, so that no later layer step moves these elements, and the box it
// covers is redrawn over what the undraw painted in the background colour.
int update_elements(CDrawingWorkspace& ws, int kind, void (CDrawingWorkspace::*apply)()) {
    ws.SelectByDefinitionName(kind, table_of_kind(ws, kind)->GetCurrentName());
    Kelvo_pick_undraw(&ws.last_status);
    (ws.*apply)();
    Kelvo_pick_change_attr(&ws.last_status);
    Kelvo_pick_draw(&ws.last_status);
    kelvo_point box[2] = {};
    Kelvo_pick_inquire_bounds(&box[0], &box[1], &ws.last_status);
    const bool have_box = ws.last_status == 0;
    Kelvo_pick_clear(&ws.last_status);
    if (have_box)
        Kelvo_view_draw_bounds(box, &ws.last_status);
    return 1;
}

// A definition's text background colour: 0 none, else the engine's colour one lower.
void apply_text_background(CDrawingWorkspace& ws, int background) {
    if (background > 0) {
        Kelvo_text_type_set(4, &ws.last_status);
        Kelvo_text_bgcolor_set(background - 1, &ws.last_status);
    }
}

} // namespace

void CDrawingWorkspace::ApplyLineObject() {
    SetLineColor(line_objects.GetLineColor());
    SetLineType(line_objects.GetLineType());
    SetLineWidth(line_objects.GetLineWidth());
    layer_step(*this, line_objects);
}

void CDrawingWorkspace::ApplyAreaObject() {
    SetLineColor(area_objects.GetLineColor());
    SetLineType(area_objects.GetLineType());
    SetLineWidth(area_objects.GetLineWidth());
    SetFillColor(area_objects.GetFillColor());
    SetFillPattern(area_objects.GetFillType());
    layer_step(*this, area_objects);
}

void CDrawingWorkspace::ApplyTextObject() {
    const CObjTextTable& t = text_objects;
    Kelvo_text_color_set(t.GetTextColor(), &last_status);
    Kelvo_text_font_set(t.GetFont() + 1, &last_status);
    text_height = t.GetLetterHeight();
    Kelvo_text_type_set(3, &last_status);
    if (t.GetFrame() != 0) // "Mit Rahmen"
        Kelvo_text_type_set(8, &last_status);
    apply_text_background(*this, t.GetBackgroundColor());
    // Only the first fonts have a letter width of their own.
    if (t.GetFont() < 3)
        Kelvo_text_width_set(t.GetLetterWidth(), &last_status);
    layer_step(*this, t);
    text_justification = t.GetJustificationCode();
}

void CDrawingWorkspace::ApplyMultilineObject() {
    const CObjMultTable& t = multiline_objects;
    MultilineMembers& m = multiline_members;
    for (int i = 0; i < CObjMultTable::kMembers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m.offset[k] = t.GetAxisDistance(i);
        // The definition's fill type is a fill pattern number.
        m.fill_pattern[k] = t.GetFillType(i);
        m.fill_color[k] = t.GetFillColor(i);
        m.line_color[k] = t.GetLineColor(i);
        m.line_type[k] = t.GetLineType(i);
        m.line_width[k] = t.GetLineWidth(i);
        m.on[k] = t.GetLineOn(i);
    }
    m.count = CObjMultTable::kMembers;
    layer_step(*this, t);
}

void CDrawingWorkspace::SetObjectAssociation(int kind) {
    const CObjDefTable* table = table_of_kind(*this, kind);
    if (table == nullptr)
        return;
    const std::string name = association_name(*table);
    Kelvo_pick_set_assoz(kind, 0, name.data(), static_cast<int32_t>(name.size()), &last_status);
}

void CDrawingWorkspace::ApplyPointLabelObject(int which) {
    const CObjPntTable& p = point_objects;
    Kelvo_text_color_set(which == 1 ? p.GetNumberColor() : p.GetElevColor(), &last_status);
    const int font = which == 1 ? p.GetNumberFont() : p.GetElevFont();
    Kelvo_text_font_set(font + 1, &last_status);
    SetTextHeight(which == 1 ? p.GetNumberTextHeight() : p.GetElevTextHeight());
    Kelvo_text_type_set(0, &last_status);
    apply_text_background(*this, which == 1 ? p.GetNumberBgColor() : p.GetElevBgColor());
    // Only the first fonts have a letter width of their own.
    if (font < 3)
        Kelvo_text_width_set(which == 1 ? p.GetNumberTextWidth() : p.GetElevTextWidth(),
                             &last_status);
    layer_step(*this, p);
}

void CDrawingWorkspace::ApplyDimensionObject() {
    const CObjBemTable& d = dimension_objects;
    SetLineColor(d.GetLineColor());
    SetLineType(d.GetLineType());
    SetLineWidth(d.GetLineWidth());
    layer_step(*this, d);
    Kelvo_text_color_set(d.GetTextColor(), &last_status);
    Kelvo_text_font_set(d.GetTextFont() + 1, &last_status);
    Kelvo_text_size_set(d.GetTextHeight(), &last_status);
    Kelvo_text_type_set(3, &last_status);
    apply_text_background(*this, d.GetTextBgColor());
}

int CDrawingWorkspace::UpdateTextObjectElements() {
    return update_elements(*this, 1, &CDrawingWorkspace::ApplyTextObject);
}

int CDrawingWorkspace::UpdateAreaObjectElements() {
    return update_elements(*this, 3, &CDrawingWorkspace::ApplyAreaObject);
}

int CDrawingWorkspace::UpdateLineObjectElements() {
    return update_elements(*this, 2, &CDrawingWorkspace::ApplyLineObject);
}

int CDrawingWorkspace::SelectByDefinitionName(int kind, const std::string& name) {
    return select_by_association(*this, kind, name.substr(0, kMaxNameLength), AssocEquals);
}

int CDrawingWorkspace::SelectCurrentTextObject() {
    return select_current(*this, 1);
}

int CDrawingWorkspace::SelectCurrentLineObject() {
    return select_current(*this, 2);
}

int CDrawingWorkspace::SelectCurrentAreaObject() {
    return select_current(*this, 3);
}

int CDrawingWorkspace::SelectCurrentPointObject() {
    return select_current(*this, 4);
}

int CDrawingWorkspace::SelectCurrentDimensionObject() {
    return select_current(*this, 5);
}

int CDrawingWorkspace::SelectCurrentMultilineObject() {
    return select_current(*this, 6);
}

int CDrawingWorkspace::SelectByObjectName(const std::string& text) {
    return select_by_association(*this, kObjectName, text);
}

void CDrawingWorkspace::SetTextJustification(int code) {
    text_justification = code;
}

void CDrawingWorkspace::SetTextAngle(double angle) {
    text_angle = angle;
}

void CDrawingWorkspace::SetTextHeight(double height) {
    text_height = height;
}

int CDrawingWorkspace::SetTextFont(int font) {
    Kelvo_text_font_set(font, &last_status);
    return last_status;
}

int CDrawingWorkspace::SetTextColor(int color) {
    Kelvo_text_color_set(color, &last_status);
    return last_status;
}

} // namespace velmar
