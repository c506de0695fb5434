// The creation commands that run point loops of their own: arcs and circle segments by three
// points, raster images and picture elements, parallels, regular polygons, and the two commands
// that only play a sound.
//
// A loop sets interaction state 2 (the view gives no feedback and takes no clicks of its own),
// copies the snap mode into the workspace and asks the workspace for one point after another
// until the user cancels. The view may be closed while a loop waits: then the view and its
// workspace are gone and the handler returns without touching either.
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "app/shell/view_point_loop.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/base/cp1252.h"
#include "platform/base/numeric.h"

#include <QPointer>

#include <optional>
#include <string>

namespace velmar {

namespace {

namespace appkit = platform::appkit;

// The largest regular polygon the workspace builds.
constexpr int kMaxCorners = 99;

// The CP1252 text of a chosen file's path; nullopt when the code page cannot hold it (the engine
// would be handed another file's name).
std::optional<std::string> engine_path(const QString& path) {
    for (const char32_t ch : path.toUcs4())
        if (platform::cp1252_encode(ch) < 0)
            return std::nullopt;
    return platform::utf16_to_cp1252(path.toStdU16String());
}

std::optional<QString> ask_open_file(const char* extension, const char* filter) {
    const QString ext = QString::fromLatin1(extension);
    return appkit::file_dialog(appkit::make_file_request(true, ext, QStringLiteral("*.") + ext,
                                                         QString::fromLatin1(filter)));
}

} // namespace

void CVelmarView::OnUpdateLoopCommand(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2);
}

void CVelmarView::OnUpdateValueLoopCommand(appkit::CmdUI& ui) {
    ui.Enable(interaction_state != 2 && HasValuePrompt());
}

// ---- Arcs and circle segments by three points ----

void CVelmarView::RunThreePointLoop(const std::array<int, 3>& prompts, bool apply_first,
                                    void (*create)(CDrawingWorkspace&, kelvo_point (&)[3])) {
    PointLoop loop(*this);
    if (apply_first)
        ApplyObjectBar();
    const QString prompt[3] = {appkit::load_string(prompts[0]), appkit::load_string(prompts[1]),
                               appkit::load_string(prompts[2])};
    CDrawingWorkspace& ws = *workspace_; // touched only while the loop reports the view alive
    for (;;) {
        kelvo_point points[3]{};
        if (!loop.Ask(points[0], prompt[0]))
            return;
        ws.DrawWorldMarker(points[0].x, points[0].y, 1);
        if (!loop.Ask(points[1], prompt[1])) {
            if (loop.Gone())
                return;
            ws.DrawWorldMarker(points[0].x, points[0].y, 1);
            continue;
        }
        ws.DrawWorldMarker(points[1].x, points[1].y, 1);
        const bool third = loop.Ask(points[2], prompt[2]);
        if (loop.Gone())
            return;
        ws.DrawWorldMarker(points[0].x, points[0].y, 1);
        ws.DrawWorldMarker(points[1].x, points[1].y, 1);
        if (!third)
            continue;
        ApplyObjectBar();
        EngineCall call(*this);
        create(ws, points);
    }
}

void CVelmarView::OnErzeugenKreisKreisbogen3Punkte() {
    RunThreePointLoop(
        {res::IDS_ARC_START_PROMPT, res::IDS_ARC_MIDDLE_PROMPT, res::IDS_ARC_END_PROMPT}, true,
        [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.CreateArc3Points(p, 1); });
}

void CVelmarView::OnErzeugenKreisKreisbogenMittelpunkt() {
    RunThreePointLoop(
        {res::IDS_CENTRE_POINT_PROMPT, res::IDS_ARC_START_PROMPT, res::IDS_ARC_END_PROMPT}, false,
        [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.CreateArcFromPoints(p, 1); });
}

void CVelmarView::OnKreissegmentUeber3PunkteErzeugen() {
    RunThreePointLoop(
        {res::IDS_ARC_START_PROMPT, res::IDS_ARC_MIDDLE_PROMPT, res::IDS_ARC_END_PROMPT}, true,
        [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.CreatePie3Points(p); });
}

void CVelmarView::OnKreissegmentUeberMittelpunktErzeugen() {
    RunThreePointLoop(
        {res::IDS_CENTRE_POINT_PROMPT, res::IDS_ARC_START_PROMPT, res::IDS_ARC_END_PROMPT}, false,
        [](CDrawingWorkspace& ws, kelvo_point(&p)[3]) { ws.CreatePieFromPoints(p); });
}

// ---- Raster images and picture elements ----

void CVelmarView::RunImageLoop(bool fitted) {
    const std::optional<QString> chosen =
        ask_open_file("BMP", "Bitmap Files (*.BMP)|*.BMP|GIF Files (*.GIF)|*.GIF||");
    if (!chosen)
        return;
    const std::optional<std::string> path = engine_path(*chosen);
    if (!path) {
        appkit::message_box(res::IDS_WS_IMAGE_NOT_READ);
        return;
    }
    PointLoop loop(*this);
    CDrawingWorkspace& ws = *workspace_;
    if (!fitted) {
        const QString prompt = appkit::load_string(res::IDS_UPPER_LEFT_PROMPT);
        kelvo_point at{};
        while (loop.Ask(at, prompt)) {
            ApplyObjectBar();
            EngineCall call(*this);
            ws.InsertImageAt(at.x, at.y, *path);
        }
        return;
    }
    const QString first_prompt = appkit::load_string(res::IDS_LOWER_LEFT_PROMPT);
    const QString second_prompt = appkit::load_string(res::IDS_UPPER_RIGHT_PROMPT);
    for (;;) {
        kelvo_point first{};
        kelvo_point second{};
        if (!loop.Ask(first, first_prompt))
            return;
        ws.DrawWorldMarker(first.x, first.y, 1);
        const bool given = loop.Ask(second, second_prompt);
        if (loop.Gone())
            return;
        ws.DrawWorldMarker(first.x, first.y, 1);
        if (!given)
            continue;
        ApplyObjectBar();
        EngineCall call(*this);
        ws.InsertImageInRect(first.x, first.y, second.x, second.y, *path);
    }
}

void CVelmarView::OnErzeugenBitmapOriginalgroesse() {
    RunImageLoop(false);
}

void CVelmarView::OnErzeugenBitmapBitmapEingepasst() {
    RunImageLoop(true);
}

void CVelmarView::OnSplineErzeugen() {
    const std::optional<QString> chosen = ask_open_file("VLM", "");
    if (!chosen)
        return;
    const std::optional<std::string> path = engine_path(*chosen);
    if (!path) {
        appkit::message_box(QStringLiteral("(140) Symbol nicht vorhanden !\n") + *chosen);
        return;
    }
    PointLoop loop(*this);
    const QString prompt = appkit::load_string(res::IDS_REFERENCE_POINT_PROMPT);
    kelvo_point at{};
    while (loop.Ask(at, prompt)) {
        EngineCall call(*this);
        workspace_->InsertPictureElement(at.x, at.y, *path);
    }
}

// ---- Parallels ----

void CVelmarView::OnErzeugenParallele() {
    QPointer<CVelmarView> self(this);
    double distance = 0.0;
    const bool ok = RunValuePrompt(appkit::load_string(res::IDS_DISTANCE_PROMPT), distance);
    if (self == nullptr || !ok)
        return;
    if (distance == 0.0) {
        appkit::message_box(res::IDS_VALUE_ZERO);
        return;
    }
    PointLoop loop(*this);
    const QString prompt = appkit::load_string(res::IDS_LINE_PROMPT);
    CDrawingWorkspace& ws = *workspace_;
    for (;;) {
        const int picked = ws.PickLineInteractive(this, prompt, status_bar, 1);
        if (self == nullptr || picked == 0)
            return;
        // The side is the clicked one: the pick's world point back in the window.
        kelvo_device_point click{-1, -1};
        EngineCall call(*this);
        int32_t status = 0;
        Kelvo_world_to_view(ws.last_pick_point.x, ws.last_pick_point.y, &click, &status);
        ws.CreateParallel(distance, click.x, click.y);
    }
}

// ---- Regular polygons ----

void CVelmarView::RunRegularPolygon(int by_radius) {
    QPointer<CVelmarView> self(this);
    double value = 0.0;
    bool ok = RunValuePrompt(QStringLiteral("Anzahl Seiten :"), value);
    if (self == nullptr || !ok)
        return;
    const int corners = platform::trunc_sat<int>(value);
    if (corners < 3) {
        appkit::message_box(QStringLiteral("Seitenanzahl muss mind. 3 betragen !"));
        return;
    }
    if (corners > kMaxCorners) {
        appkit::message_box(QStringLiteral("Seitenanzahl darf höchstens 99 betragen !"));
        return;
    }
    double size = 0.0;
    ok = RunValuePrompt(by_radius != 0 ? QStringLiteral("radialer Abstand :")
                                       : QStringLiteral("Seitenlänge :"),
                        size);
    if (self == nullptr || !ok)
        return;
    if (!(size > 0.0)) {
        appkit::message_box(by_radius != 0
                                ? QStringLiteral("Der radiale Abstand muss größer als 0.0 sein !")
                                : QStringLiteral("Die Seitenlänge muss größer als 0.0 sein !"));
        return;
    }
    PointLoop loop(*this);
    const QString prompt = QStringLiteral("Mittelpunkt bestimmen !");
    CDrawingWorkspace& ws = *workspace_;
    kelvo_point centre{};
    while (loop.Ask(centre, prompt)) {
        EngineCall call(*this);
        // The sides collect in the element buffer and become one group of their own, with a
        // number no element of the drawing has yet.
        int32_t status = 0;
        Kelvo_buffer_clear(&status);
        ws.UnusedGroupNumber();
        if (ws.CreateRegularPolygon(centre.x, centre.y, corners, size, by_radius, 0) != 0) {
            Kelvo_pick_clear(&status);
            Kelvo_buffer_paste(&status);
            Kelvo_pick_set_group(ws.group_number, &status);
            // The number is taken now: a dimension, which groups by the current number, gets
            // another.
            ws.NewGroupNumber();
        }
        Kelvo_buffer_clear(&status);
        Kelvo_pick_clear(&status);
    }
}

void CVelmarView::OnErzeugenNEckUeberSeitenlaenge() {
    RunRegularPolygon(0);
}

void CVelmarView::OnErzeugenNEckUeberRadius() {
    RunRegularPolygon(1);
}

// ---- Sounds ----

void CVelmarView::OnTextMehrzeiligErzeugen() {
    appkit::play_sound("WAV\\CORRECT.WAV");
    ApplyObjectBar();
}

void CVelmarView::OnParalleleErzeugen() {
    appkit::play_sound("WAV\\RUELPS.WAV");
}

} // namespace velmar
