/* The session scenario in C through kelvo.h alone: a start with the fixture configuration, a
 * fixture drawing and a missing one, a view on the host's window, elements added, picked, moved
 * and drawn, a rubber line on the input machine, the drawing saved in the three encodings and
 * loaded again, everything unloaded, the end, and a second start and end; then, each in a
 * session of its own, a process value, attribute colours, buffer, level and snap points, colours
 * and values by id, a C function called from a script, a script that loads a drawing with its
 * own start code, and a script's channel update shown at once. Answers 0, or the number of the
 * step that failed. */
#include "kelvo.h"

#include <stddef.h>
#include <stdio.h>

#include "session_c.h"

/* The answer and the status word both hold the expected status. */
static int ok(int32_t answer, const int32_t* status, int32_t expected) {
    return answer == expected && *status == expected;
}

/* Ink at the world point: its pixel differs from the background's in the window's corner. */
static int ink_at(const struct session_host* host, double x, double y) {
    kelvo_device_point d = {0, 0};
    int32_t s = -1;
    Kelvo_world_to_view(x, y, &d, &s);
    return s == 0 && host->pixel(host->context, d.x, d.y) != host->pixel(host->context, 1, 1);
}

static int add_elements(void) {
    const kelvo_point first[2] = {{10.0, 10.0}, {90.0, 10.0}};
    const kelvo_point second[2] = {{10.0, 40.0}, {90.0, 40.0}};
    const kelvo_point box[2] = {{20.0, 60.0}, {40.0, 80.0}};
    const double text_at[5] = {60.0, 85.0, 0.0, 1.0, 11.0};
    const uint32_t id = 7;
    int32_t s = -1;
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, first, 0, NULL, &id, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, second, 0, NULL, &id, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_element_new(KELVO_RECTANGLE, 2, box, 0, NULL, &id, &s), &s, 0))
        return 0;
    return ok(Kelvo_element_new(KELVO_TEXT, 0, text_at, 2, "AB", &id, &s), &s, 0);
}

static int count_all(void) {
    int32_t s = -1;
    int32_t count = -1;
    Kelvo_pick_clear(&s);
    Kelvo_pick_all(0, &s);
    Kelvo_pick_get_count(&count, &s);
    Kelvo_pick_clear(&s);
    return count;
}

/* Saves the current drawing in the format, loads the file into drawing 3 on the same view and
 * compares the element count and bounds. */
static int round_trip(kelvo_window window, const char* folder, const char* file, int32_t format) {
    int32_t s = -1;
    kelvo_point a = {0, 0}, b = {0, 0}, c = {0, 0}, d = {0, 0};
    if (!ok(Kelvo_drawing_save(folder, file, format, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_inquire_elemente_bounds(&a, &b, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_drawing_load(folder, file, 3, &s), &s, 0) ||
        !ok(Kelvo_view_assign(window, &s), &s, 0))
        return 0;
    if (count_all() != 4 || !ok(Kelvo_inquire_elemente_bounds(&c, &d, &s), &s, 0))
        return 0;
    if (a.x != c.x || a.y != c.y || b.x != d.x || b.y != d.y)
        return 0;
    return ok(Kelvo_drawing_unload(&s), &s, 0) && ok(Kelvo_drawing_select(2, &s), &s, 0);
}

/* The reasons the input state's callbacks raised, one digit each. */
static char reasons_seen[16];
static int note_reason(uintptr_t zero, uintptr_t user, uintptr_t reserved, int reason) {
    size_t n = 0;
    (void)user;
    while (n + 1 < sizeof reasons_seen && reasons_seen[n] != 0)
        ++n;
    if (n + 1 < sizeof reasons_seen)
        reasons_seen[n] = (char)(zero == 0 && reserved == 0 ? '0' + reason : '?');
    return 0;
}
static int first_taken(uintptr_t a, uintptr_t b, uintptr_t c) {
    return note_reason(a, b, c, 0);
}
/* The finished figure's point count and array, read inside the callback. */
static int32_t finished_points = -1;
static kelvo_point* finished_world = NULL;
static int finished(uintptr_t a, uintptr_t b, uintptr_t c) {
    int32_t s = -1;
    Kelvo_state_data_get(NULL, &finished_points, &finished_world, &s);
    return note_reason(a, b, c, 1);
}

static kelvo_state_event pointer_event(kelvo_window window, uint32_t message, int x, int y) {
    kelvo_state_event e;
    e.window = window;
    e.message = message;
    e.wparam = 0;
    e.lparam = (int32_t)(((uint32_t)(uint16_t)y << 16) | (uint16_t)x);
    e.time = 0;
    e.x = x;
    e.y = y;
    return e;
}

/* A rubber line on the input machine: down, motion, up; the figure's two points come back. */
static int rubber_line(kelvo_window window) {
    kelvo_point world[9];
    kelvo_state_callback callbacks[9] = {first_taken, finished, NULL, NULL, NULL,
                                         NULL,        NULL,     NULL, NULL};
    kelvo_state_event down = pointer_event(window, KELVO_MSG_LEFT_DOWN, 20, 30);
    kelvo_state_event drag = pointer_event(window, KELVO_MSG_MOTION, 60, 50);
    kelvo_state_event up = pointer_event(window, KELVO_MSG_LEFT_UP, 60, 50);
    int32_t s = -1;
    if (!ok(Kelvo_state_create(NULL, world, 8, &s), &s, 0) ||
        !ok(Kelvo_state_init(2, 0, callbacks, 0, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_state_motion(&down, &s), &s, 0) || !ok(Kelvo_state_btn_down(&down, &s), &s, 0) ||
        !ok(Kelvo_state_motion(&drag, &s), &s, 0) || !ok(Kelvo_state_btn_up(&up, &s), &s, 0))
        return 0;
    if (finished_points != 2 || finished_world != world || reasons_seen[0] != '0' ||
        reasons_seen[1] != '1' || reasons_seen[2] != 0)
        return 0;
    return ok(Kelvo_state_destroy(&s), &s, 0) && ok(Kelvo_state_destroy(&s), &s, 98);
}

/* A process value on a real kind: a line with a move record drawn, then moved by the value. */
static int process_value(const struct session_host* host) {
    const kelvo_point line[2] = {{10.0, 50.0}, {30.0, 50.0}};
    const kelvo_point move[3] = {{0.0, 0.0}, {100.0, 0.0}, {0.0, 0.0}};
    const double value = 40.0;
    double back = 0.0;
    int32_t s = -1;
    int moved = 0;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0))
        return 0;
    if (ok(Kelvo_drawing_load("", "missing.klv", 1, &s), &s, 2) &&
        ok(Kelvo_view_form(host->window, &s), &s, 0) &&
        ok(Kelvo_view_assign(host->window, &s), &s, 0) && ok(Kelvo_view_adapt(&s), &s, 0) &&
        ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0) &&
        ok(Kelvo_element_new(KELVO_LINE, 2, line, 0, NULL, NULL, &s), &s, 0) &&
        ok(Kelvo_pick_dyna_add(2, 1, move, &s), &s, 0) && ok(Kelvo_view_draw(&s), &s, 0) &&
        ink_at(host, 20.0, 50.0) && !ink_at(host, 60.0, 50.0) &&
        ok(Kelvo_pick_dyna_update(&value, 0, &s), &s, 0) &&
        ok(Kelvo_pick_dyna_inquire_value(&back, &s), &s, 0))
        moved = back == value && !ink_at(host, 20.0, 50.0) && ink_at(host, 60.0, 50.0);
    return ok(Kelvo_exit(&s), &s, 0) && moved;
}

/* A fresh session whose current attributes are set before each line is made: the lines show in
 * their own colours, the record comes back from its stored copy, and the layer reads back. */
static int attribute_colours(const struct session_host* host) {
    const kelvo_point red_line[2] = {{10.0, 30.0}, {90.0, 30.0}};
    const kelvo_point blue_line[2] = {{10.0, 70.0}, {90.0, 70.0}};
    kelvo_device_point red_at = {0, 0}, blue_at = {0, 0};
    int32_t s = -1, id = -1, type = -1, color = -1, width = -1, layer = -1;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0) ||
        !ok(Kelvo_drawing_load("", "colours.klv", 1, &s), &s, 2) ||
        !ok(Kelvo_view_form(host->window, &s), &s, 0) ||
        !ok(Kelvo_view_assign(host->window, &s), &s, 0) || !ok(Kelvo_view_adapt(&s), &s, 0) ||
        !ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_attribs_store(&id, &s), &s, 0) || id != 1)
        return 0;
    if (!ok(Kelvo_layer_set(3, &s), &s, 0) || !ok(Kelvo_line_width_set(2, &s), &s, 0) ||
        !ok(Kelvo_line_color_set(2, &s), &s, 0) || !ok(Kelvo_line_color_set(128, &s), &s, 30))
        return 0;
    Kelvo_pick_clear(&s);
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, red_line, 0, NULL, NULL, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_draw_colors_set(4, &s), &s, 0))
        return 0;
    Kelvo_pick_clear(&s);
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, blue_line, 0, NULL, NULL, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_view_clear(&s), &s, 0) || !ok(Kelvo_view_draw(&s), &s, 0) ||
        !ok(Kelvo_world_to_view(50.0, 30.0, &red_at, &s), &s, 0) ||
        !ok(Kelvo_world_to_view(50.0, 70.0, &blue_at, &s), &s, 0))
        return 0;
    if (host->pixel(host->context, red_at.x, red_at.y) != 0xff0000u ||
        host->pixel(host->context, blue_at.x, blue_at.y) != 0x0000ffu)
        return 0;
    if (!ok(Kelvo_attribs_restore(id, &s), &s, 0) ||
        !ok(Kelvo_line_attribs_get(&type, &color, &width, &s), &s, 0) || color != 1 || width != 0 ||
        !ok(Kelvo_layer_get(&layer, &s), &s, 0) || layer != 3)
        return 0;
    return ok(Kelvo_exit(&s), &s, 0);
}

/* Buffer, level and snap points in a session of their own: two lines buffered and popped back,
 * grouped into a level with two reference points, the level saved and loaded as a drawing whose
 * snap points are those points, and snap points set, read and removed. */
static int buffer_level_snap(const struct session_host* host) {
    const kelvo_point first[2] = {{10.0, 10.0}, {90.0, 10.0}};
    const kelvo_point second[2] = {{10.0, 40.0}, {90.0, 40.0}};
    const kelvo_point reference[2] = {{10.0, 10.0}, {90.0, 40.0}};
    const uint32_t one = 1, two = 2, level = 30;
    kelvo_point snap[4];
    int32_t s = -1;
    int32_t n = 0;
    int32_t type = -1;
    uint32_t id = 0;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0) ||
        !ok(Kelvo_drawing_load("", "missing.klv", 1, &s), &s, 2) ||
        !ok(Kelvo_view_form(host->window, &s), &s, 0) ||
        !ok(Kelvo_view_assign(host->window, &s), &s, 0) ||
        !ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0))
        return 0;
    /* Each new element stays picked and is copied in front of the buffer. */
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, first, 0, NULL, &one, &s), &s, 0) ||
        !ok(Kelvo_buffer_copy(&s), &s, 0) || !ok(Kelvo_pick_clear(&s), &s, 0) ||
        !ok(Kelvo_element_new(KELVO_LINE, 2, second, 0, NULL, &two, &s), &s, 0) ||
        !ok(Kelvo_buffer_copy(&s), &s, 0) || !ok(Kelvo_pick_clear(&s), &s, 0))
        return 0;
    if (!ok(Kelvo_buffer_pop(&s), &s, 0) || !ok(Kelvo_pick_get_id(&id, &s), &s, 0) || id != 2)
        return 0;
    if (!ok(Kelvo_buffer_paste(&s), &s, 0) || !ok(Kelvo_buffer_clear(&s), &s, 0) ||
        !ok(Kelvo_pick_get_count(&n, &s), &s, 0) || n != 2)
        return 0;
    if (!ok(Kelvo_pick_create_level(&level, 2, reference, &s), &s, 0) ||
        !ok(Kelvo_pick_inquire(NULL, &type, NULL, NULL, &s), &s, 0) || type != KELVO_SYMBOL ||
        !ok(Kelvo_pick_get_id(&id, &s), &s, 0) || id != level)
        return 0;
    if (!ok(Kelvo_pick_save_level(host->folder, "level.klv", 1, &s), &s, 0) ||
        !ok(Kelvo_drawing_load(host->folder, "level.klv", 2, &s), &s, 0))
        return 0;
    n = 4;
    if (!ok(Kelvo_snappoints_get(&n, snap, &s), &s, 0) || n != 2 || snap[1].x != 90.0 ||
        snap[1].y != 40.0 || count_all() != 2)
        return 0;
    if (!ok(Kelvo_snappoints_remove(&s), &s, 0) || !ok(Kelvo_snappoints_set(1, first, &s), &s, 0))
        return 0;
    n = 4;
    if (!ok(Kelvo_snappoints_get(&n, snap, &s), &s, 0) || n != 1 || snap[0].x != 10.0)
        return 0;
    return ok(Kelvo_exit(&s), &s, 0);
}

/* A line's colour set by id and its colour-table entry set, seen in its pixels; a date and time
 * read as seconds. In a session of its own. */
static int colours_and_values(const struct session_host* host) {
    const kelvo_point across[2] = {{10.0, 50.0}, {90.0, 50.0}};
    const kelvo_point box[2] = {{0.0, 45.0}, {100.0, 55.0}};
    const int32_t index = 20;
    kelvo_device_point d = {0, 0};
    uint32_t colour = 0;
    int32_t seconds = 0, read = 0, count = 1;
    int32_t s = -1;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0) ||
        !ok(Kelvo_drawing_load("", "missing.klv", 1, &s), &s, 2) ||
        !ok(Kelvo_view_form(host->window, &s), &s, 0) ||
        !ok(Kelvo_view_assign(host->window, &s), &s, 0) || !ok(Kelvo_view_adapt(&s), &s, 0) ||
        !ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_element_new(KELVO_LINE, 2, across, 0, NULL, NULL, &s), &s, 0) ||
        !ok(Kelvo_pick(box, &s), &s, 0) ||
        !ok(Kelvo_util_attr_set(KELVO_LINE_COLOR, NULL, 0, &index, 0, &s), &s, 0) ||
        !ok(Kelvo_util_attr_get(KELVO_LINE_COLOR, NULL, &read, &count, 0, &s), &s, 0) ||
        read != index || count != 1)
        return 0;
    if (!ok(Kelvo_set_new_color(index, "rot", 255, 0, 0, &s), &s, 0) ||
        !ok(Kelvo_get_color_id(index, &colour, &s), &s, 0) || colour != 0xffu)
        return 0;
    if (!ok(Kelvo_pick_clear(&s), &s, 0) || !ok(Kelvo_view_update(&s), &s, 0) ||
        !ok(Kelvo_world_to_view(50.0, 50.0, &d, &s), &s, 0) ||
        host->pixel(host->context, d.x, d.y) != 0xff0000u)
        return 0;
    if (!ok(Kelvo_calc_seconds(4, "24.12.96 18:30", &seconds, &s), &s, 0) || seconds != 851452200)
        return 0;
    return ok(Kelvo_exit(&s), &s, 0);
}

/* A C function registered by prototype and called from a script with a constant; a view's
 * script context passes 0 as the first argument. */
static int32_t script_number = -1;
static uintptr_t script_context_client = 1;
static void script_function(uintptr_t context_client, uintptr_t client, kelvo_kisp_args* args) {
    int32_t count = 0;
    script_context_client = context_client;
    if (client == 42 && Kelvo_kisp_cbs_argc(args, &count, NULL) == 0 && count == 1)
        Kelvo_kisp_cbs_int_get(args, 1, &script_number, NULL);
}

static int script_call(kelvo_window window) {
    int32_t s = -1;
    const char* text = NULL;
    int32_t code = 0;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0) ||
        !ok(Kelvo_drawing_load("", "missing.klv", 1, &s), &s, 2) ||
        !ok(Kelvo_view_form(window, &s), &s, 0) || !ok(Kelvo_view_assign(window, &s), &s, 0))
        return 0;
    if (!ok(Kelvo_kisp_callback_set("void CFunction(int n);", script_function, 42, KELVO_KISP_VIEW,
                                    &s),
            &s, 0) ||
        !ok(Kelvo_kisp_exec_string("CFunction(12);", 0, NULL, 0, 0, &s), &s, 0) ||
        script_number != 12 || script_context_client != 0 ||
        !ok(Kelvo_kisp_error_get_first(&text, &code, &s), &s, 46))
        return 0;
    return ok(Kelvo_exit(&s), &s, 0);
}

/* The association numbers of a drawing's start code and of an element's channel. */
enum { EVENT_START = 4025, ASSOZ_CHANNEL = 4040 };

/* A fresh session with the flags, drawing 1 (empty, bounds 0..100) on the host's window. */
static int start_on_window(const struct session_host* host, int32_t flags) {
    int32_t s = -1;
    return ok(Kelvo_init("config", flags, &s), &s, 0) &&
           ok(Kelvo_drawing_load("", "missing.klv", 1, &s), &s, 2) &&
           ok(Kelvo_view_form(host->window, &s), &s, 0) &&
           ok(Kelvo_view_assign(host->window, &s), &s, 0) && ok(Kelvo_view_adapt(&s), &s, 0) &&
           ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0);
}

/* What a script's load saw: the frame status right after DrawingLoad and the runs of the loaded
 * drawing's start code. */
static int32_t load_status = -1;
static int start_code_runs = 0;
static void note_load_status(uintptr_t context_client, uintptr_t client, kelvo_kisp_args* args) {
    (void)context_client;
    (void)client;
    Kelvo_kisp_cbs_sts_get(args, &load_status, NULL);
}
static void note_start_code(uintptr_t context_client, uintptr_t client, kelvo_kisp_args* args) {
    (void)context_client;
    (void)client;
    (void)args;
    ++start_code_runs;
}

/* A drawing whose own code ("KISP_PICTURE", start event) calls Started() is saved and loaded
 * again by a script into drawing 1. DrawingLoad answers the status of copying the back buffer to
 * the window: 105 without a back buffer (init flags 1), 0 with one, and only then does the start
 * code run. */
static int script_load(const struct session_host* host, int32_t flags, int32_t flushed) {
    const kelvo_point line[2] = {{10.0, 10.0}, {90.0, 90.0}};
    const char code[] = "Started();";
    char script[512];
    int32_t s = -1;
    int seen = 0;
    load_status = -1;
    start_code_runs = 0;
    if (!start_on_window(host, flags) ||
        !ok(Kelvo_element_new(KELVO_LINE, 2, line, 0, NULL, NULL, &s), &s, 0) ||
        !ok(Kelvo_pick_set_name("KISP_PICTURE", &s), &s, 0) ||
        !ok(Kelvo_pick_set_assoz(EVENT_START, 0, code, (int32_t)sizeof code, &s), &s, 0) ||
        !ok(Kelvo_drawing_save(host->folder, "started.klv", 0, &s), &s, 0) ||
        !ok(Kelvo_kisp_callback_set("void Started();", note_start_code, 0, KELVO_KISP_PROCESS, &s),
            &s, 0) ||
        !ok(Kelvo_kisp_callback_set("void LoadStatus();", note_load_status, 0, KELVO_KISP_PROCESS,
                                    &s),
            &s, 0))
        return 0;
    snprintf(script, sizeof script, "DrawingLoad(VIEW, \"%sstarted.klv\", 1); LoadStatus();",
             host->folder);
    if (ok(Kelvo_kisp_exec_string(script, 0, NULL, 0, 0, &s), &s, 0))
        seen = flushed ? load_status == 0 && start_code_runs == 1
                       : load_status == 105 && start_code_runs == 0;
    return ok(Kelvo_exit(&s), &s, 0) && seen;
}

/* A line on channel "K1" with a move record, drawn on a view with a back buffer (init flag 0x010
 * gives Kelvo_view_adapt one) and shown: a script's ChannelUpdate moves it by the value in the
 * back buffer and, since the same flag asks for it, copies that to the window at once. */
static int channel_flush(const struct session_host* host) {
    const kelvo_point line[2] = {{10.0, 50.0}, {30.0, 50.0}};
    const kelvo_point move[3] = {{0.0, 0.0}, {100.0, 0.0}, {0.0, 0.0}};
    const char channel[] = "K1";
    int32_t s = -1;
    int shown = 0;
    if (start_on_window(host, KELVO_INIT_WINDOW | KELVO_INIT_CHANNEL_FLUSH) &&
        ok(Kelvo_element_new(KELVO_LINE, 2, line, 0, NULL, NULL, &s), &s, 0) &&
        ok(Kelvo_pick_dyna_add(2, 1, move, &s), &s, 0) &&
        ok(Kelvo_pick_set_assoz(ASSOZ_CHANNEL, 0, channel, (int32_t)sizeof channel, &s), &s, 0) &&
        ok(Kelvo_pick_clear(&s), &s, 0) && ok(Kelvo_view_draw(&s), &s, 0) &&
        ok(Kelvo_view_flush_buffer(&s), &s, 0) && ink_at(host, 20.0, 50.0) &&
        !ink_at(host, 60.0, 50.0) &&
        ok(Kelvo_kisp_exec_string("ChannelUpdate(\"K1\", \"40\");", 0, NULL, 0, 0, &s), &s, 0))
        shown = ink_at(host, 60.0, 50.0);
    return ok(Kelvo_exit(&s), &s, 0) && shown;
}

int session_scenario(const struct session_host* host) {
    int32_t s = -1;
    int32_t count = -1;
    const kelvo_point stripe[2] = {{0.0, 0.0}, {100.0, 20.0}};
    kelvo_device_point at = {0, 0};

    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0))
        return 1;
    if (!ok(Kelvo_drawing_load("../klv/", "plan_a.klv", 1, &s), &s, 0))
        return 2;
    if (!ok(Kelvo_drawing_load("", "missing.klv", 2, &s), &s, 2))
        return 3;
    if (!ok(Kelvo_view_form(host->window, &s), &s, 0) ||
        !ok(Kelvo_view_assign(host->window, &s), &s, 0) || !ok(Kelvo_view_adapt(&s), &s, 0))
        return 4;
    if (!ok(Kelvo_drawing_set_bounds(0.0, 0.0, 100.0, 100.0, &s), &s, 0))
        return 5;
    if (!add_elements())
        return 6;
    Kelvo_pick_clear(&s);
    if (!ok(Kelvo_pick(stripe, &s), &s, 0) || !ok(Kelvo_pick_get_count(&count, &s), &s, 0) ||
        count != 1)
        return 7;
    Kelvo_pick_clear(&s);
    if (!ok(Kelvo_world_to_view(50.0, 40.0, &at, &s), &s, 0) ||
        !ok(Kelvo_pick_nearest(at.x, at.y, 1, &s), &s, 0))
        return 8;
    if (!ok(Kelvo_pick_translate(0.0, 15.0, &s), &s, 0))
        return 9;
    if (!ok(Kelvo_view_clear(&s), &s, 0) || !ok(Kelvo_view_draw(&s), &s, 0))
        return 10;
    if (!ink_at(host, 50.0, 55.0) || ink_at(host, 50.0, 40.0) || !ink_at(host, 50.0, 10.0))
        return 11;
    if (!rubber_line(host->window))
        return 16;
    if (!round_trip(host->window, host->folder, "ascii.klv", 0) ||
        !round_trip(host->window, host->folder, "binary.klv", 1) ||
        !round_trip(host->window, host->folder, "compact.klv", 2))
        return 12;
    if (!ok(Kelvo_drawing_unload(&s), &s, 0) || !ok(Kelvo_drawing_select(1, &s), &s, 0) ||
        !ok(Kelvo_drawing_unload(&s), &s, 0) || !ok(Kelvo_drawing_select(1, &s), &s, 1))
        return 13;
    if (!ok(Kelvo_exit(&s), &s, 0))
        return 14;
    if (!ok(Kelvo_init("config", KELVO_INIT_WINDOW, &s), &s, 0) || !ok(Kelvo_exit(&s), &s, 0))
        return 15;
    if (!process_value(host))
        return 22;
    if (!attribute_colours(host))
        return 20;
    if (!buffer_level_snap(host))
        return 24;
    if (!colours_and_values(host))
        return 21;
    if (!script_call(host->window))
        return 23;
    if (!script_load(host, KELVO_INIT_WINDOW, 0))
        return 25;
    if (!script_load(host, KELVO_INIT_WINDOW | KELVO_INIT_BASE_BUFFER | KELVO_INIT_CHANNEL_FLUSH,
                     1))
        return 26;
    if (!channel_flush(host))
        return 27;
    return 0;
}
