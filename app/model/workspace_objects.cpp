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
int select_by_association(CDrawingWorkspace& ws, int number, const std::string& text) {
    Kelvo_pick_clear(&ws.last_status);
    Kelvo_pick_assoz(number, AssocBeginsWith, reinterpret_cast<uintptr_t>(&text), &ws.last_status);
    return ws.last_status == 0 ? 1 : 0;
}

int select_current(CDrawingWorkspace& ws, int kind) {
    return select_by_association(ws, kind, association_name(*table_of_kind(ws, kind)));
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
    if (t.GetBackgroundColor() > 0) {
        Kelvo_text_type_set(4, &last_status);
        Kelvo_text_bgcolor_set(t.GetBackgroundColor() - 1, &last_status);
    }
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

} // namespace velmar
