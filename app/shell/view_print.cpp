// Printing: the plot settings asked, the printer chosen, and the plot put on one page.
#include "app/dialogs/plotten_dlg.h"
#include "app/model/pictures_folder.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/print.h"
#include "platform/appkit/wait_cursor.h"
#include "platform/gdi/gdi.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace velmar {

namespace appkit = platform::appkit;

void CVelmarView::OnFilePrint() {
    CDrawingWorkspace& ws = *workspace_;
    // The window preset to the whole sheet at 1 : 1000; the dialog ticks the fit box itself.
    CPlottenDlg dialog(window());
    dialog.m_windowX = ws.sheet_x_min;
    dialog.m_windowY = ws.sheet_y_min;
    dialog.m_length = std::fabs(ws.sheet_x_max - ws.sheet_x_min);
    dialog.m_height = std::fabs(ws.sheet_y_max - ws.sheet_y_min);
    dialog.m_scale = 1000.0;
    dialog.m_fitToSheet = 0;
    dialog.m_unit = ws.drawing_unit;
    if (dialog.DoModal() != appkit::IDOK)
        return;
    ws.plot_origin_x = dialog.m_originX;
    ws.plot_origin_y = dialog.m_originY;
    ws.plot_window_x = dialog.m_windowX;
    ws.plot_window_y = dialog.m_windowY;
    ws.plot_window_length = dialog.m_length;
    ws.plot_window_height = dialog.m_height;
    ws.plot_frame = dialog.m_frame;
    ws.plot_fit_to_sheet = dialog.m_fitToSheet;
    ws.plot_scale = dialog.m_scale;
    ws.drawing_unit = dialog.m_unit;

    QPrinter& printer = appkit::printer();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer the page goes into a PDF file beside the drawings.
        const QString name = QFileInfo(doc_.GetTitle()).completeBaseName() + QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(PicturesFolder()).filePath(name));
    }
    if (!appkit::print_dialog())
        return;
    OnPrint(printer);
}

void CVelmarView::OnPrint(QPrinter& printer) {
    if (!started_)
        return;
    const appkit::WaitCursor wait;
    EngineCall call(*this);
    platform::gdi::Dc* dc = platform::gdi::dc_create_printer(&printer);
    if (dc == nullptr)
        return;
    // A click must not cut the page short: the drawing break is off while the plot draws.
    int32_t status = 0;
    Kelvo_cb_enable(0, 0, &status);
    workspace_->PlotDrawing(reinterpret_cast<kelvo_dc>(dc));
    Kelvo_cb_enable(0, 1, &status);
    // Deleting the context ends the document.
    platform::gdi::dc_delete(dc);
}

} // namespace velmar
