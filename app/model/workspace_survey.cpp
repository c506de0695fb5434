// Survey points ("V2-Punkt"): a symbol at the measured point that carries the point's mark, number,
// height and creation stamp as associations, and two optional labels tied to it by that stamp.
#include "app/model/drawing_workspace.h"

#include "app/model/assoc_match.h"
#include "app/model/survey_input.h"
#include "app/model/survey_point.h"
#include "app/model/table_file.h"
#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/base/c_format.h"
#include "platform/base/clock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velmar {

namespace {

// Associations of a survey point's symbol: the mark, the number, the height (eight
// little-endian bytes) and the creation stamp, which the labels carry as well.
constexpr int kMark = 8;
constexpr int kNumber = 9;
constexpr int kHeight = 10;
constexpr int kStamp = 11;
constexpr char kMarkText[] = "V2P";
constexpr int32_t kHeightBytes = 8;

std::string number_of(const CSurveyPoint& point) {
    return {point.number.data(), ::strnlen(point.number.data(), CSurveyPoint::kMaxNumberLength)};
}

void set_number(CSurveyPoint& point, const char* bytes, std::size_t length) {
    length = std::min<std::size_t>(length, CSurveyPoint::kMaxNumberLength);
    std::memcpy(point.number.data(), bytes, length);
    point.number[length] = '\0';
}

int set_association(CDrawingWorkspace& ws, int number, const void* bytes, std::size_t length) {
    Kelvo_pick_set_assoz(number, 0, bytes, static_cast<int32_t>(length), &ws.last_status);
    return ws.last_status == 0 ? 1 : 0;
}

// The association of the first selected element: 1 with its bytes, 0 when it has none.
int get_association(CDrawingWorkspace& ws, int number, const void*& bytes, int32_t& length) {
    int32_t flags = 0;
    bytes = nullptr;
    length = 0;
    Kelvo_pick_get_assoz(number, &flags, &bytes, &length, &ws.last_status);
    return ws.last_status == 0 && length > 0 && bytes != nullptr ? 1 : 0;
}

// The first selected element's first point into the record's position and found position.
void read_position(CDrawingWorkspace& ws, CSurveyPoint& point) {
    ws.InquirePicked(0);
    if (ws.element.points.empty())
        return;
    point.x = point.found_x = ws.element.points[0].x;
    point.y = point.found_y = ws.element.points[0].y;
}

// A height only from exactly eight bytes; anything else leaves it.
void read_height(CDrawingWorkspace& ws, CSurveyPoint& point) {
    const void* bytes = nullptr;
    int32_t length = 0;
    if (get_association(ws, kHeight, bytes, length) == 1 && length == kHeightBytes)
        point.height = ReadLeDouble(static_cast<const unsigned char*>(bytes));
}

// A label of the new point beside it, tied to the symbol by the stamp.
int create_label(CDrawingWorkspace& ws, double x, double y, const std::string& text,
                 const std::string& stamp) {
    if (ws.CreateText(x, y, text, 0) == 0)
        return 0;
    set_association(ws, kStamp, stamp.data(), stamp.size());
    return 1;
}

// The symbol file of the current point definition: a name with a drive or a leading "/" as it
// stands, any other in the current symbol folder.
std::string point_symbol_file(CDrawingWorkspace& ws) {
    const std::string name = ws.point_objects.GetSymbolName();
    if (name.find(":\\") != std::string::npos || (!name.empty() && name.front() == '/'))
        return name;
    return ws.GetSymbolDirectory() + name;
}

} // namespace

int AskSurveyPointPosition(CDrawingWorkspace& ws, kelvo_point& position) {
    std::string number;
    if (!RunTextPrompt(platform::appkit::load_string(res::IDS_NUMBER_PROMPT), number,
                       CSurveyPoint::kMaxNumberLength))
        return 0;
    CSurveyPoint point;
    set_number(point, number.data(), number.size());
    int32_t stored = -1;
    int32_t status = 0;
    if (Kelvo_pick_store(&stored, &status) != 0 || status != 0)
        stored = -1;
    const int found = ws.FindSurveyPoint(point);
    Kelvo_pick_clear(&status);
    if (stored != -1)
        Kelvo_pick_restore(stored, &status);
    if (found == 0) {
        ws.ShowMessage(QStringLiteral("Punkt nicht gefunden :\n") + from_cp1252(number));
        return 0;
    }
    position = {point.x, point.y};
    return 1;
}

int CDrawingWorkspace::CreateSurveyPoint(CSurveyPoint point) {
    std::string stamp;
    MakeTimeStamp(stamp);
    Kelvo_buffer_clear(&last_status);
    // The layer step moves the selection: the user's must not go to the point layer.
    Kelvo_pick_clear(&last_status);
    const int layer =
        point_objects.GetLayer() > 0 ? point_objects.GetLayer() : layers.GetWorkLayer();
    Kelvo_pick_set_layer(layer, &last_status);
    if (PlaceSymbol(point.x, point.y, point_symbol_file(*this), 0.0, 0) == 0)
        return 0;
    const std::string number = number_of(point);
    unsigned char height[kHeightBytes];
    WriteLeDouble(point.height, height);
    set_association(*this, kMark, kMarkText, std::strlen(kMarkText));
    set_association(*this, kNumber, number.data(), number.size());
    set_association(*this, kHeight, height, kHeightBytes);
    set_association(*this, kStamp, stamp.data(), stamp.size());

    survey_label = 1;
    if (point_objects.GetShowNumber() != 0) {
        ApplyPointLabelObject(1);
        if (create_label(*this, point.x + point_objects.GetNumberOffsetX(),
                         point.y + point_objects.GetNumberOffsetY(), number, stamp) == 0) {
            survey_label = 0;
            return 0;
        }
    }
    if (point_objects.GetShowElev() != 0) {
        ApplyPointLabelObject(0);
        if (create_label(*this, point.x + point_objects.GetElevOffsetX(),
                         point.y + point_objects.GetElevOffsetY(),
                         platform::format("%.2f", point.height), stamp) == 0) {
            survey_label = 0;
            return 0;
        }
    }
    // Each label took the engine's layer for new elements: the whole point goes to the point
    // layer, as its symbol did.
    Kelvo_pick_clear(&last_status);
    Kelvo_buffer_paste(&last_status);
    Kelvo_pick_set_layer(layer, &last_status);
    Kelvo_buffer_clear(&last_status);
    Kelvo_pick_clear(&last_status);
    survey_label = 0;
    return 1;
}

int CDrawingWorkspace::FindSurveyPoint(CSurveyPoint& point) {
    const std::string number = number_of(point);
    Kelvo_pick_clear(&last_status);
    Kelvo_pick_assoz(kNumber, AssocNumberEquals, reinterpret_cast<uintptr_t>(&number),
                     &last_status);
    if (last_status != 0)
        return 0;
    read_position(*this, point);
    read_height(*this, point);
    return 1;
}

int CDrawingWorkspace::CollectSurveyPoints() {
    static const std::string mark = kMarkText;
    Kelvo_buffer_clear(&last_status);
    Kelvo_pick_clear(&last_status);
    Kelvo_pick_assoz(kMark, AssocEquals, reinterpret_cast<uintptr_t>(&mark), &last_status);
    if (last_status != 0)
        return 0;
    Kelvo_buffer_copy(&last_status);
    return last_status == 0 ? 1 : 0;
}

int CDrawingWorkspace::NextSurveyPoint(CSurveyPoint& point) {
    Kelvo_pick_clear(&last_status);
    Kelvo_buffer_pop(&last_status);
    if (last_status != 0)
        return 0;
    ReadSurveyPoint(point);
    return 1;
}

void CDrawingWorkspace::ReadSurveyPoint(CSurveyPoint& point) {
    read_position(*this, point);
    const void* bytes = nullptr;
    int32_t length = 0;
    if (get_association(*this, kNumber, bytes, length) == 1)
        set_number(point, static_cast<const char*>(bytes), static_cast<std::size_t>(length));
    else
        point.number[0] = '\0';
    read_height(*this, point);
}

int CDrawingWorkspace::PickSurveyPointInteractive(QWidget* view) {
    if (PickSymbolInteractive(view, 0) == 0)
        return 0;
    const void* bytes = nullptr;
    int32_t length = 0;
    if (get_association(*this, kStamp, bytes, length) == 0) {
        ShowMessage(QStringLiteral("Kein V2-Punkt angetippt !"));
        return 0;
    }
    const std::string stamp(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
    Kelvo_pick_assoz(kStamp, AssocEquals, reinterpret_cast<uintptr_t>(&stamp), &last_status);
    return last_status == 0 ? 1 : 0;
}

void CDrawingWorkspace::MakeTimeStamp(std::string& text) {
    const std::int64_t now = platform::clock_now_ms();
    std::int64_t second = now / 1000;
    std::int64_t ms = now % 1000;
    if (now < 0) {
        second = (now - 999) / 1000;
        ms = now - second * 1000;
    }
    // Within the second of the last stamp the milliseconds run on past it, so that the points an
    // import makes in one millisecond keep apart.
    if (second == last_stamp_second_ && ms <= last_stamp_ms_)
        ms = last_stamp_ms_ + 1;
    last_stamp_second_ = second;
    last_stamp_ms_ = ms;
    platform::CalendarTime t{};
    if (!platform::local_time(second, t))
        t = platform::CalendarTime{1970, 1, 1, 0, 0, 0, 4, 0, false};
    text = platform::format("%4d%2d%2d%2d%2d%2d%u", t.year, t.month, t.day, t.hour, t.minute,
                            t.second, static_cast<unsigned>(ms));
}

} // namespace velmar
