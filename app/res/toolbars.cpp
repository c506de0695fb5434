// The five tool bars of the main frame and the tool tips of their buttons.
#include <QAction>
#include <QToolBar>

#include <map>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/bitmaps.h"

namespace velmar::res {

namespace {

using platform::appkit::ToolButton;

// An id of 0 is no command but a gap between groups of buttons. Code that walks a button list has
// to skip it, as build_tool_bar below does before it asks for an action.
constexpr ToolButton kMainBar[] = {
    {ID_FILE_NEW},   {ID_FILE_OPEN}, {ID_FILE_SAVE},    {0},
    {ID_FILE_PRINT}, {ID_APP_ABOUT}, {ID_CONTEXT_HELP},
};

constexpr ToolButton kErzeugenBar[] = {
    {ID_ERZEUGEN_STRECKE},
    {ID_ERZEUGEN_POLYGON},
    {0},
    {ID_ERZEUGEN_VOLLKREIS},
    {ID_ERZEUGEN_KREISBOGEN_3_PUNKTE},
    {ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT},
    {ID_KREISSEGMENT_3_PUNKTE},
    {ID_KREISSEGMENT_MITTELPUNKT},
    {0},
    {ID_ERZEUGEN_RECHTECK},
    {ID_ERZEUGEN_MEHRFACHLINIE},
    {ID_ERZEUGEN_FLAECHE},
    {0},
    {ID_HILFSLINIE_HORIZONTAL},
    {ID_HILFSLINIE_VERTIKAL},
    {ID_HILFSLINIE_GEDREHT},
    {0},
    {ID_ERZEUGEN_SYMBOL},
    {ID_ERZEUGEN_BITMAP_ORIGINAL},
    {0},
    {ID_ERZEUGEN_TEXT},
    {0},
    {ID_ERZEUGEN_PARALLELE},
    {ID_SYMBOL_ERZEUGEN},
};

constexpr ToolButton kAendernBar[] = {
    {ID_AENDERN_LOESCHEN},
    {0},
    {ID_VERSCHIEBEN_VEKTOR},
    {ID_VERSCHIEBEN_CURSOR},
    {ID_KOPIEREN_VEKTOR},
    {ID_KOPIEREN_CURSOR},
    {0},
    {ID_DREHEN_WINKEL},
    {ID_DREHEN_DYNAMISCH},
    {0},
    {ID_AENDERN_SKALIEREN},
    {0},
    {ID_AENDERN_ANSCHLIESSEN},
    {ID_AENDERN_TRIMMEN},
    {0},
    {ID_AENDERN_HINTERGRUND},
    {ID_AENDERN_VORDERGRUND},
};

constexpr ToolButton kZoomBar[] = {
    {ID_ZOOMEN_ORIGINAL},    {ID_ZOOMEN_AUSSCHNITT},    {ID_ZOOMEN_VERGROESSERN},
    {ID_ZOOMEN_VERKLEINERN}, {ID_ZEICHNUNG_ZENTRIEREN}, {ID_BILD_NEU_ZEICHNEN},
};

constexpr ToolButton kBemassenBar[] = {
    {ID_STRECKE_BEMASSEN},    {ID_KETTENBEMASSUNG_HORIZONTAL}, {0},
    {ID_BEMASSUNG_VERTIKAL},  {ID_KETTENBEMASSUNG_VERTIKAL},   {0},
    {ID_BELIEBIGES_BEMASSEN},
};

// The row order is a contract with CMainFrame: CreateBars stores row i in bars_[i], and the toggle
// commands use fixed indices, 0 for the main bar up to 4 for "Bemaßen". Swapping two rows would
// make the menu items toggle the wrong bars. The order also places the bars docked beside another
// one: main bar, zoom bar and dimension bar are added to the top area one after the other.
constexpr ToolBarResource kToolBars[] = {
    {IDR_MAINFRAME, nullptr, kMainBar, Dock::Top, 0},
    {IDR_ERZEUGEN, "Erzeugen", kErzeugenBar, Dock::Left, 0},
    {IDR_AENDERN, "Ändern", kAendernBar, Dock::Right, 0},
    {IDR_ZOOM, "Zoom (Lupe)", kZoomBar, Dock::BesideBar, IDR_MAINFRAME},
    {IDR_BEMASSEN, "Bemaßen", kBemassenBar, Dock::BesideBar, IDR_ZOOM},
};

// Tool bar 143, shown while the view shows the 3-D picture.
constexpr ToolButton kView3DBar[] = {
    {ID_ANSICHT_3D},         {0}, {ID_3D_ZEICHNUNG}, {0}, {ID_3D_HORIZONTAL_DREHEN},
    {ID_3D_VERTIKAL_DREHEN},
};

// Kept out of kToolBars because it has no slot in the frame's bars_ and no toggle command;
// CreateBars builds it separately and hides it.
constexpr ToolBarResource kView3DToolBar = {IDR_ANSICHT_3D, nullptr, kView3DBar, Dock::Top, 0};

struct OwnTip {
    int id;
    const char* text;
};

// Commands that only a tool bar offers carry a tip of their own.
constexpr OwnTip kOwnTips[] = {
    {ID_KREISSEGMENT_3_PUNKTE, "Kreissegment über 3 Punkte"},
    {ID_KREISSEGMENT_MITTELPUNKT, "Kreissegment über Mittelpunkt"},
    {ID_ZEICHNUNG_ZENTRIEREN, "Zeichnung zentrieren"},
    {ID_BILD_NEU_ZEICHNEN, "Bild neu zeichnen"},
    {ID_STRECKE_BEMASSEN, "Strecke bemaßen"},
    {ID_KETTENBEMASSUNG_HORIZONTAL, "Kettenbemaßung horizontal"},
    {ID_BEMASSUNG_VERTIKAL, "Bemaßung vertikal"},
    {ID_KETTENBEMASSUNG_VERTIKAL, "Kettenbemaßung vertikal"},
    {ID_BELIEBIGES_BEMASSEN, "Beliebig bemaßen"},
    {ID_CONTEXT_HELP, "Kontexthilfe"},
    {ID_3D_ZEICHNUNG, "Zurück zur Zeichnung"},
    {ID_3D_HORIZONTAL_DREHEN, "3D-Ansicht horizontal drehen"},
    {ID_3D_VERTIKAL_DREHEN, "3D-Ansicht vertikal drehen"},
};

// A menu text as a tip: without the mnemonic "&" and without the accelerator after the tab.
QString tip_of_menu_text(const char* text) {
    // For example, "&Speichern\tCtrl+S" is cut at the tab to "&Speichern" and then becomes
    // "Speichern". A text without a tab gives an index of -1 and keeps its full length.
    QString tip = QString::fromUtf8(text);
    if (const qsizetype tab = tip.indexOf(u'\t'); tab >= 0)
        tip.truncate(tab);
    tip.remove(u'&');
    return tip;
}

// Built on the first call and kept for the life of the program, so the reference stays valid and
// later calls cost just a lookup.
const std::map<int, QString>& tips() {
    static const std::map<int, QString> made = [] {
        std::map<int, QString> m;
        // The own tips go in first because emplace leaves an existing key alone: an id that also
        // occurs in the menu keeps its own tip, and of several menu entries with one id the first
        // gives the text.
        for (const OwnTip& t : kOwnTips)
            m.emplace(t.id, QString::fromUtf8(t.text));
        for (const platform::appkit::MenuEntry& e : main_menu())
            if (e.text != nullptr && e.id != 0)
                m.emplace(e.id, tip_of_menu_text(e.text));
        return m;
    }();
    return made;
}

} // namespace

std::span<const ToolBarResource> tool_bars() {
    return kToolBars;
}

const ToolBarResource& view3d_tool_bar() {
    return kView3DToolBar;
}

// An id without a tip gives an empty string, and a QAction with an empty tool tip falls back to
// its own text.
QString tool_tip(int id) {
    const auto& m = tips();
    const auto it = m.find(id);
    return it != m.end() ? it->second : QString();
}

// The title is optional; the main bar and the 3-D bar have none. The object name is the resource
// id in decimal, which lets the bar be found among the frame's children.
void build_tool_bar(platform::appkit::CommandActions& actions, QToolBar* bar,
                    const ToolBarResource& resource) {
    bar->setObjectName(QString::number(resource.id));
    if (resource.title != nullptr)
        bar->setWindowTitle(QString::fromUtf8(resource.title));
    bar->setIconSize(QSize(kToolButtonWidth, kToolButtonHeight));
    actions.build_tool_bar(bar, resource.buttons, platform::appkit::load_bitmap(resource.id),
                           kToolButtonWidth);
    // The tip is set on the action, not on the button, so every button made from that action shows
    // it.
    for (const ToolButton& b : resource.buttons)
        if (b.id != 0)
            actions.action(b.id)->setToolTip(tool_tip(b.id));
}

} // namespace velmar::res
