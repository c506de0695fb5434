// Dialog templates of the main frame: the object bar.
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"

namespace velmar::res {

namespace {

using platform::appkit::ControlKind;
using platform::appkit::DialogControl;
using platform::appkit::DialogTemplate;
using platform::appkit::kNoControlId;

// Six columns of a label over its list, then the layer button; 447 x 30 dialog units.
constexpr int kColumn = 66;
constexpr int kListWidth = 62;
constexpr int kListHeight = 100; // with the dropped-down list

constexpr DialogControl column_label(int column, const char* text) {
    return {ControlKind::Label, kNoControlId, text, 4 + column * kColumn, 3, kListWidth, 8};
}

constexpr DialogControl column_list(int column, int id) {
    return {ControlKind::DropList, id, nullptr, 4 + column * kColumn, 13, kListWidth, kListHeight};
}

constexpr DialogControl kObjectBarControls[] = {
    column_label(0, "Strecke:"),
    column_list(0, IDC_OBJ_LINE),
    column_label(1, "Fläche:"),
    column_list(1, IDC_OBJ_AREA),
    column_label(2, "Multiline:"),
    column_list(2, IDC_OBJ_MULT),
    column_label(3, "Text:"),
    column_list(3, IDC_OBJ_TEXT),
    column_label(4, "Bemaßung:"),
    column_list(4, IDC_OBJ_DIM),
    column_label(5, "Punkte"),
    column_list(5, IDC_OBJ_POINT),
    {ControlKind::Button, IDC_AKT_FOLIE, "Akt. Folie", 4 + 6 * kColumn, 12, 43, 14},
};

constexpr DialogTemplate kObjectBar = {IDD_OBJECT_BAR, nullptr, 447, 30, kObjectBarControls};

static_assert(4 + 6 * kColumn + 43 <= 447, "the layer button fits into the bar");

} // namespace

const DialogTemplate& object_bar_template() {
    return kObjectBar;
}

} // namespace velmar::res
