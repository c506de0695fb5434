// The resource tables of the program's windows: menu 128, accelerator table 128, the five tool
// bars, the object bar, the pictures and the cursors.
#pragma once

#include <QString>

#include <span>

#include "platform/appkit/dialog_template.h"
#include "platform/appkit/menus.h"

class QToolBar;

namespace velmar::res {

// Menu 128: the main menu with every pop-up, item, nesting and separator.
std::span<const platform::appkit::MenuEntry> main_menu();
// The menu bar the profile chooses: 129 (more imports, the exports, "&Fasen"), 149 (the exports
// and "&V2-Punkt"), any other id menu 128.
inline constexpr int kMenuBar128 = 128;
inline constexpr int kMenuBar129 = 129;
inline constexpr int kMenuBar149 = 149;
std::span<const platform::appkit::MenuEntry> main_menu_bar(int id);
// Accelerator table 128.
std::span<const platform::appkit::AccelEntry> main_accelerators();

// Where a tool bar docks first.
enum class Dock { Top, Left, Right, BesideBar };

struct ToolBarResource {
    int id;            // tool-bar resource, also its picture strip
    const char* title; // UTF-8; null for none
    std::span<const platform::appkit::ToolButton> buttons;
    Dock dock;
    int beside; // with Dock::BesideBar: the tool bar (resource id) it docks right of
};

// The five tool bars in the frame's member order.
std::span<const ToolBarResource> tool_bars();
// Tool bar 143 of the 3-D picture, which the frame keeps hidden until the view shows it.
const ToolBarResource& view3d_tool_bar();

// Width and height of one button picture in a tool bar's strip.
inline constexpr int kToolButtonWidth = 16;
inline constexpr int kToolButtonHeight = 15;

// The tool tip of a command: its menu text without "&" and accelerator, or the own text of a
// command no menu item of menu 128 carries; empty for an unknown id.
QString tool_tip(int id);

// Fills a tool bar from its resource: buttons with their pictures and tool tips, the title and
// the object name (the resource id).
void build_tool_bar(platform::appkit::CommandActions& actions, QToolBar* bar,
                    const ToolBarResource& resource);

// Dialog 162: the object bar.
const platform::appkit::DialogTemplate& object_bar_template();
// Dialog 100: the about box.
const platform::appkit::DialogTemplate& about_box_template();
// Dialog 117: the tip of the day.
const platform::appkit::DialogTemplate& tip_template();

// Texts of the frame and its file dialogs that have no string id.
inline constexpr const char* kObjectBarTitle = "Objekteinstellung";
inline constexpr const char* kUntitled = "Ohne Namen";
// The drawing files' filter in the file dialogs' resource form, their first file name and their
// extension.
inline constexpr const char* kDrawingFilter = "Velmar Files (*.VLM)|*.VLM||";
inline constexpr const char* kDrawingPattern = "*.VLM";
inline constexpr const char* kDrawingExtension = "VLM";

// The DXF import: its file dialog's filter, first name and extension, the status text while it
// converts, and its messages.
inline constexpr const char* kDxfFilter = "AutoCAD DXF-Files (*.DXF)|*.DXF||";
inline constexpr const char* kDxfPattern = "*.DXF";
inline constexpr const char* kDxfExtension = "DXF";
inline constexpr const char* kDxfConverting =
    "DXF-Datei wird konvertiert ... (Mausklick bricht ab)";
inline constexpr const char* kDxfInitFailed = "Fehler Init";
inline constexpr const char* kDxfFatal = "Fehler beim übersetzen !";
inline constexpr const char* kDxfCancelled = "Konvertierung abgebrochen !";
inline constexpr const char* kDxfNoReport = "Protokolldatei kann nicht angelegt werden !";

// The CADdy imports and export: the filter, first name and extension of the file dialogs of
// drawings (PIC), symbols (SYB) and the colour tables by layer (INF).
inline constexpr const char* kCaddyPicFilter = "CADdy Files (*.PIC)|*.PIC||";
inline constexpr const char* kCaddyPicPattern = "*.PIC";
inline constexpr const char* kCaddyPicExtension = "PIC";
inline constexpr const char* kCaddySybFilter = "CADdy Symbol (*.SYB)|*.SYB||";
inline constexpr const char* kCaddySybPattern = "*.SYB";
inline constexpr const char* kCaddySybExtension = "SYB";
inline constexpr const char* kCaddyInfFilter = "CADdy Info Files (*.INF)|*.INF||";
inline constexpr const char* kCaddyInfPattern = "*.INF";
inline constexpr const char* kCaddyInfExtension = "INF";

// Register the cursor and the picture tables with the application kit (install_resources calls
// them).
void install_cursors();
void install_pictures();

// Dialog 163: typed point entry (no caption).
const platform::appkit::DialogTemplate& punkteingabe_template();
// Dialogs 151 and 164: the text and the value prompt (no caption).
const platform::appkit::DialogTemplate& text_eingabe_template();
const platform::appkit::DialogTemplate& wert_eingabe_template();

// Menu 145, the snap pop-up, and menu 146, the selection pop-up: the items of each pop-up, its
// first level at level 0.
std::span<const platform::appkit::MenuEntry> snap_popup_menu();
std::span<const platform::appkit::MenuEntry> select_popup_menu();
// Menu 148, the 3-D dialog's "&Ansicht".
std::span<const platform::appkit::MenuEntry> view3d_menu();

} // namespace velmar::res
