// VELMAR: makes the Qt application, sets up the application kit and the program's resources and
// runs the application object.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/res/resource_ids.h"
#include "app/shell/velmar_app.h"
#include "platform/appkit/application.h"
#include "platform/appkit/resources.h"

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

int main(int argc, char** argv) {
    // Without a display Qt would end the process on its own; say how to run the program instead.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
        std::fputs("VELMAR needs a display. Without one, start it under a virtual X server:\n"
                   "  xvfb-run -a scripts/velmar.sh start\n"
                   "or without any window on screen:\n"
                   "  QT_QPA_PLATFORM=offscreen scripts/velmar.sh start\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    platform::appkit::init(app);
    velmar::res::install_resources();

    QStringList args = QApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    velmar::CVelmarApp velmar_app;
    const int status = velmar_app.InitInstance(args) ? velmar_app.Run() : 1;
    velmar_app.ExitInstance();
    // The cursors made from the resources go with their table.
    platform::appkit::set_cursor_table({});
    return status;
}
