/* What the C session scenario needs of its host: the window, the folder for saved drawings and
 * a pixel probe of the window's surface. */
#ifndef SESSION_C_H
#define SESSION_C_H

#include "kelvo.h"

#ifdef __cplusplus
extern "C" {
#endif

struct session_host {
    kelvo_window window;
    const char* folder;
    uint32_t (*pixel)(void* context, int32_t x, int32_t y);
    void* context;
};

int session_scenario(const struct session_host* host);

#ifdef __cplusplus
}
#endif

#endif
