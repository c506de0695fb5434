// The plot: a window of the edited drawing put on the printer's page at a scale and place, with
// masks around it and an optional frame. The edited drawing is not touched: a copy of it is
// read into drawing 2, cut and placed there, and printed from there.
#include "app/model/drawing_workspace.h"

#include "app/res/resource_ids.h"

#include <array>
#include <string>

namespace velmar {

namespace {

// The temporary drawings of a plot, in the run's scratch folder: the edited drawing as saved
// for the copy, and the plot drawing as printed.
constexpr const char* kPlotSource = "@@VELMAR";
constexpr const char* kPlotResult = "@@VELMAR.VLM";
constexpr int32_t kStoreBinary = 1;
constexpr int kPlotDrawing = 2;
// Kelvo_drawing_load: read, but a symbol the drawing refers to is missing; the copy still
// holds every element.
constexpr int32_t kSymbolMissing = 19;
// What a refused temporary save reports when there is no scratch folder to save into.
constexpr int32_t kNotWritable = 3;
// How far the masks reach beyond the window, in millimetres on the sheet.
constexpr double kMaskReach = 1000.0;
// The page width the engine is given beyond the plotted window, in millimetres.
constexpr double kPageMargin = 50.0;

// Millimetres per drawing unit (metre, centimetre, millimetre); another unit plots 1 : 1.
double MillimetresPerUnit(int unit) {
    constexpr std::array<double, 3> kPerUnit{1000.0, 10.0, 1.0};
    return unit >= 0 && unit < static_cast<int>(kPerUnit.size())
               ? kPerUnit[static_cast<std::size_t>(unit)]
               : 0.0;
}

// The name and change status of the current drawing, put back after a save that renames the
// drawing and marks it unchanged.
class DrawingIdentity {
public:
    DrawingIdentity() {
        int32_t status = 0;
        Kelvo_drawing_inquire_name(path_.data(), file_.data(), &status);
        named_ = status == 0;
        Kelvo_drawing_status_get(&change_);
    }
    void Restore() const {
        int32_t status = 0;
        if (named_)
            Kelvo_drawing_change_name(path_.data(), file_.data(), &status);
        Kelvo_drawing_status_set(change_ == 0 ? 1 : 0, &status);
    }

private:
    std::array<char, 256> path_{};
    std::array<char, 256> file_{};
    bool named_ = false;
    int32_t change_ = 0;
};

} // namespace

int CDrawingWorkspace::PlotDrawing(kelvo_dc printer) {
    if (engine_started == 0)
        return 0;
    const std::string scratch = GetScratchFolder().string();
    int printed = 0;
    if (plot_fit_to_sheet != 0) {
        Kelvo_printer_set_info(1, kelvo_point{0.0, 0.0}, kelvo_point{0.0, 0.0}, &last_status);
        Kelvo_drawing_print(printer, &last_status);
        if (last_status == 0)
            printed = 1;
        else
            ReportErrorId(res::IDS_WS_PLOT_NOT_MADE);
    } else {
        double f = 1.0;
        if (const double per_unit = MillimetresPerUnit(drawing_unit); per_unit != 0.0)
            f = per_unit / plot_scale;

        // The copy is made by saving, which renames the drawing and marks it unchanged: both
        // are put back, so that the drawing's own save and the close question still see it.
        {
            const DrawingIdentity identity;
            if (scratch.empty())
                last_status = kNotWritable;
            else
                Kelvo_drawing_save(scratch.c_str(), kPlotSource, kStoreBinary, &last_status);
            const int32_t saved = last_status;
            identity.Restore();
            last_status = saved;
        }
        if (last_status != 0) {
            ReportErrorId(res::IDS_WS_PLOT_SAVE_FAILED);
            return 0;
        }

        printed = [&] {
            if (SelectDrawing(kPlotDrawing) == 0)
                return 0;
            Kelvo_drawing_clear(&last_status);
            Kelvo_drawing_load(scratch.c_str(), kPlotSource, kPlotDrawing, &last_status);
            if (last_status != 0 && last_status != kSymbolMissing) {
                ReportErrorId(res::IDS_WS_PLOT_NOT_MADE);
                return 0;
            }
            Kelvo_pick_clear(&last_status);
            if (Kelvo_pick_all(1, &last_status); last_status != 0) {
                ReportErrorId(res::IDS_WS_PLOT_SELECTION);
                return 0;
            }
            if (Kelvo_pick_translate(-plot_window_x, -plot_window_y, &last_status);
                last_status != 0) {
                ReportError(QStringLiteral("Fehler in der Plottvorbereitung (1) !"));
                return 0;
            }
            if (f != 1.0) {
                if (Kelvo_pick_scale(0.0, 0.0, f, f, &last_status); last_status != 0) {
                    ReportError(QStringLiteral("Fehler bei der Plottvorbereitung (2) !"));
                    return 0;
                }
            }
            if (plot_origin_x != 0.0 || plot_origin_y != 0.0) {
                if (Kelvo_pick_translate(plot_origin_x, plot_origin_y, &last_status);
                    last_status != 0) {
                    ReportError(QStringLiteral("Fehler bei der Plottvorbereitung (3)!"));
                    return 0;
                }
            }
            // The window's size on the sheet, worked on copies: the plot settings stay as the
            // print command set them, so a second page with them plots the same window.
            const double length = plot_window_length * f;
            const double height = plot_window_height * f;
            DrawPlotFrame(length, height);
            const double right = length + plot_origin_x;
            const double top = height + plot_origin_y;
            if (Kelvo_drawing_set_bounds(0.0, 0.0, right, top, &last_status); last_status != 0) {
                ReportErrorId(res::IDS_WS_PLOT_NOT_MADE);
                return 0;
            }
            // True size from the page's corner; the box, with top and bottom 0, stays unused.
            Kelvo_printer_set_info(0, kelvo_point{0.0, 0.0}, kelvo_point{right + kPageMargin, 0.0},
                                   &last_status);
            if (Kelvo_drawing_print(printer, &last_status); last_status != 0) {
                ReportErrorId(res::IDS_WS_PLOT_NOT_MADE);
                return 0;
            }
            return 1;
        }();
    }

    // The plot drawing is kept on disk as printed and then emptied: nothing reads it before
    // the next plot fills it again, and it would hold a whole copy of the drawing meanwhile.
    const int32_t outcome = last_status;
    if (SelectDrawing(kPlotDrawing) != 0) {
        int32_t status = 0;
        if (!scratch.empty())
            Kelvo_drawing_save(scratch.c_str(), kPlotResult, kStoreBinary, &status);
        Kelvo_drawing_clear(&status);
    }
    SelectDrawing(1);
    ZoomAll(1);
    if (printed == 0)
        last_status = outcome;
    return printed;
}

void CDrawingWorkspace::DrawPlotFrame(double length, double height) {
    const double x0 = plot_origin_x;
    const double y0 = plot_origin_y;
    const double x1 = x0 + length;
    const double y1 = y0 + height;
    const double far_y = y1 + kMaskReach;

    no_definition = 1;
    SetLineColor(0);
    SetFillPattern(1);
    SetFillColor(0);
    // Made after the drawing's elements, the masks cover whatever of it lies outside the
    // window, up to their reach.
    const std::array<std::array<kelvo_point, 4>, 4> masks{{
        {{{0.0, y1}, {0.0, far_y}, {x1, far_y}, {x1, y1}}},
        {{{0.0, 0.0}, {0.0, far_y}, {x0, far_y}, {x0, 0.0}}},
        {{{0.0, 0.0}, {0.0, y0}, {x1, y0}, {x1, 0.0}}},
        {{{x1, 0.0}, {x1, far_y}, {x1 + kMaskReach, far_y}, {x1 + kMaskReach, 0.0}}},
    }};
    for (const auto& mask : masks)
        CreateArea(mask.data(), static_cast<int>(mask.size()), 1);
    no_definition = 0;

    if (plot_frame == 1) {
        CreateLine(x0, y0, x0, y1, 1);
        CreateLine(x0, y1, x1, y1, 1);
        CreateLine(x1, y1, x1, y0, 1);
        CreateLine(x1, y0, x0, y0, 1);
    } else if (plot_frame >= 2) {
        const std::array<kelvo_point, 5> frame{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
        CreateMultiline(frame.data(), static_cast<int>(frame.size()), 1);
    }
}

} // namespace velmar
