#include "app/dialogs/info_dlg.h"

#include "app/res/shell_resources.h"
#include "platform/appkit/dialog_template.h"

namespace velmar {

// The template holds picture, texts and "&OK"; OK closes the box, there is nothing to wire.
CInfoDlg::CInfoDlg(QWidget* parent) : CDialog(parent) {
    platform::appkit::build_dialog(this, res::about_box_template());
}

} // namespace velmar
