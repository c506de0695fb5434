#include "app/formats/sqd_workspace_reader.h"

#include <QString>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/model/drawing_workspace.h"
#include "app/model/table_file.h"
#include "include/kelvo.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/base/c_format.h"

namespace velmar {

namespace appkit = platform::appkit;

namespace {
// The association that tags an imported line with its record name and "<".
constexpr int kLineNameAssociation = 9;
} // namespace

CWorkspaceSicadTarget::CWorkspaceSicadTarget(CDrawingWorkspace* workspace) : workspace_(workspace) {
    workspace_->no_definition = 1;
    workspace_->SetTextFont(1);
}

void CWorkspaceSicadTarget::Message(const std::string& text) {
    workspace_->ShowMessage(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void CWorkspaceSicadTarget::SetSheet(double x_min, double y_min, double x_max, double y_max) {
    workspace_->SetDrawingBounds(x_min, y_min, x_max, y_max);
    workspace_->ZoomAll(1);
}

bool CWorkspaceSicadTarget::SurveyPoint(const CSurveyPoint& point) {
    return workspace_->CreateSurveyPoint(point) != 0;
}

void CWorkspaceSicadTarget::ApplyLineStyle(const SicadLineStyle& style) {
    workspace_->no_definition = 1;
    workspace_->SetLineWidth(0);
    workspace_->SetLineColor(style.colour);
    workspace_->SetLayer(style.layer);
    workspace_->SetLineType(style.line_type);
}

bool CWorkspaceSicadTarget::Line(SicadPoint start, SicadPoint end, const SicadLineStyle& style,
                                 const std::string& name) {
    ApplyLineStyle(style);
    if (workspace_->CreateLine(start.x, start.y, end.x, end.y, 0) == 0)
        return false;
    // The new line is the selection: it gets its name, then leaves the selection so that no
    // later element's attributes reach it.
    const std::string tag = name + "<";
    int32_t status = 0;
    Kelvo_pick_set_assoz(kLineNameAssociation, 0, tag.data(), static_cast<int32_t>(tag.size()),
                         &status);
    Kelvo_pick_clear(&status);
    return true;
}

bool CWorkspaceSicadTarget::AreaObjectDefined(const std::string& name) {
    return workspace_->area_objects.SelectByName(name) != 0;
}

bool CWorkspaceSicadTarget::Area(const std::vector<SicadPoint>& boundary,
                                 const std::string& object_name, int layer) {
    if (workspace_->area_objects.SelectByName(object_name) == 0)
        return false;
    std::vector<kelvo_point> points;
    points.reserve(boundary.size());
    for (const SicadPoint& p : boundary)
        points.push_back({p.x, p.y});
    // The area takes its definition; nothing selected before it changes with it.
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    workspace_->no_definition = 0;
    workspace_->SetLineWidth(0);
    workspace_->SetLineColor(1);
    workspace_->SetLayer(layer);
    // Made and left selected, the area joins the element buffer, which collects the pass's
    // areas for their restacking.
    const int made = workspace_->CreateArea(points.data(), static_cast<int>(points.size()), 0);
    workspace_->no_definition = 1;
    Kelvo_pick_clear(&status);
    areas_ += made != 0 ? 1 : 0;
    return made != 0;
}

void CWorkspaceSicadTarget::BeginAreas() {
    int32_t status = 0;
    Kelvo_buffer_clear(&status);
    areas_ = 0;
}

void CWorkspaceSicadTarget::EndAreas() {
    if (areas_ == 0)
        return;
    // Sending each area to the bottom as it is made walks the whole drawing each time; a few
    // walks for all of them give the same order, the latest area lowest. The buffer holds the
    // areas latest first, and sending them to the bottom in that order leaves the earliest
    // lowest; selected again in drawing order and sent to the bottom once more, they turn.
    int32_t status = 0;
    Kelvo_buffer_swap(&status);
    Kelvo_pick_bottom(&status);
    Kelvo_pick_sort_view(&status);
    Kelvo_pick_bottom(&status);
    Kelvo_pick_clear(&status);
    Kelvo_buffer_clear(&status);
    areas_ = 0;
}

bool CWorkspaceSicadTarget::SymbolExists(const std::string& name) {
    const std::filesystem::path found =
        appkit::resolve_existing(workspace_->GetSymbolDirectory() + name + ".VLM");
    std::error_code error;
    return !found.empty() && std::filesystem::is_regular_file(found, error);
}

bool CWorkspaceSicadTarget::Symbol(SicadPoint at, double angle, double factor,
                                   const std::string& name, int layer) {
    workspace_->no_definition = 1;
    workspace_->SetLayer(layer);
    const double scale[2] = {factor, factor};
    return workspace_->InsertSymbol(at.x, at.y, angle, scale, name, 1) != 0;
}

bool CWorkspaceSicadTarget::ContinueSymbols(const std::string& name) {
    const QString text = QStringLiteral("Symbol nicht vorhanden : ") + from_cp1252(name) +
                         QStringLiteral("\nSymbolkonvertierung fortfahren ?");
    return appkit::message_box(text, appkit::MbButtons::yes_no, appkit::MbIcon::question) ==
           appkit::IDYES;
}

bool CWorkspaceSicadTarget::Text(const SicadText& text) {
    workspace_->no_definition = 1;
    workspace_->SetTextFont(1);
    workspace_->SetLayer(text.layer);
    workspace_->SetTextHeight(text.height);
    workspace_->SetTextAngle(text.angle);
    workspace_->SetTextColor(text.colour);
    return workspace_->CreateText(text.at.x, text.at.y, text.text, 1) != 0;
}

bool CWorkspaceSicadTarget::Circle(SicadPoint centre, double radius, const SicadLineStyle& style) {
    ApplyLineStyle(style);
    workspace_->SetFillPattern(0);
    return workspace_->CreateCircle(centre.x, centre.y, centre.x + radius, centre.y, 1) != 0;
}

bool CWorkspaceSicadTarget::Arc(SicadPoint centre, SicadPoint start, SicadPoint end,
                                const SicadLineStyle& style) {
    ApplyLineStyle(style);
    workspace_->SetFillPattern(0);
    const kelvo_point points[3] = {{centre.x, centre.y}, {start.x, start.y}, {end.x, end.y}};
    return workspace_->CreateArcFromPoints(points, 1) != 0;
}

bool CWorkspaceSicadTarget::Cancelled(std::int64_t offset, std::int64_t size) {
    return cancel_test && cancel_test(offset, size);
}

CWorkspaceSicadReader::CWorkspaceSicadReader(CDrawingWorkspace* workspace,
                                             const std::string& file_name)
    : SicadTargetHolder(workspace), CSicadReader(target, file_name) {}

} // namespace velmar
