// "Darzustellende Elemente": which element kinds the view shows, as six check values the caller
// sets before and reads after OK.
#pragma once

#include "platform/appkit/dialog.h"

#include <array>

namespace velmar {

class CDarzustellendeElementeDlg : public platform::appkit::CDialog {
public:
    explicit CDarzustellendeElementeDlg(QWidget* parent = nullptr);

    // Each check box with its value; the values keep the order of the workspace's display-kind
    // flags.
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

    // 1 shown, 0 hidden: arcs, circles and circle segments; areas and rectangles; raster images;
    // lines; texts; symbols. Cancel leaves them as the caller set them.
    std::array<int, 6> m_kinds{};
};

} // namespace velmar
