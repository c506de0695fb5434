/* Public C interface of the kelvo graphics engine library (libkelvo.so).
 *
 * Every function declared here is exported by name from the shared library with default
 * visibility; nothing else of the engine is. The interface uses C types only.
 */
#ifndef KELVO_H
#define KELVO_H

#if defined(__GNUC__)
#define KELVO_API __attribute__((visibility("default")))
#else
#define KELVO_API
#endif

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A pair of doubles (x, y): map coordinates in metres or geographic coordinates in degrees
 * (longitude, latitude). Laid out like the engine's world point. */
typedef struct kelvo_dvector {
    double x;
    double y;
} kelvo_dvector;

/* Geodesy.
 *
 * Longitude and latitude are in degrees, east and north positive. In `flags`, bits 0..3 choose
 * the reference ellipsoid: 0 Bessel 1841, 1 International 1924, 2 Krassovsky 1940, 3 Australian
 * National 1966, 4 WGS 84. Bit 4 (value 16) makes the UTM functions use the caller's `zone`
 * instead of the zone of the longitude. An ellipsoid number above 4 computes nothing: the out
 * record becomes (0, 0) and the function answers 0 or NULL. */

/* UTM easting and northing (k0 = 0.9996, false easting 500000 m, northings negative south of
 * the equator) into *out. Answers 1, or 0 for a bad ellipsoid number or a NULL out. */
KELVO_API int Dvector_geo2utm(double longitude, double latitude, kelvo_dvector* out, int zone,
                              int flags);

/* Grid reference "ZZB CR E N": zone, latitude band, 100-km column and row letters and the
 * position inside the 100-km square in metres. The text is allocated with malloc and belongs to
 * the caller, who releases it with free(). NULL for a bad ellipsoid number or out of memory. */
KELVO_API char* Dchar_geo2utmstring(double longitude, double latitude, int zone, int flags);

/* UTM zone of the longitude: 1..60 for -180 <= longitude < 180 (180 gives 61). */
KELVO_API int Dint_utmzone(double longitude, double latitude);

/* Latitude band letter 'C'..'X' for latitudes from -80 to 80, '-' outside. */
KELVO_API char Dchar_utmband(double longitude, double latitude);

/* Plate carree on the sphere of the ellipsoid's semi-major axis, and its inverse. Both answer
 * out, or NULL for a bad ellipsoid number or a NULL out. */
KELVO_API kelvo_dvector* Dvector_geo2platt(double longitude, double latitude, kelvo_dvector* out,
                                           int flags);
KELVO_API kelvo_dvector* Dvector_platt2geo(double x, double y, kelvo_dvector* out, int flags);

/* Spherical Mercator on the sphere of the ellipsoid's semi-major axis, and its inverse. Both
 * answer out, or NULL for a bad ellipsoid number or a NULL out. */
KELVO_API kelvo_dvector* Dvector_geo2mercat(double longitude, double latitude, kelvo_dvector* out,
                                            int flags);
KELVO_API kelvo_dvector* Dvector_mercat2geo(double x, double y, kelvo_dvector* out, int flags);

/* ---- Engine session --------------------------------------------------------------------------
 *
 * Every function below except Kelvo_debug_printf takes the address of a status word as its last
 * argument, writes the status there (when the address is not NULL) and answers it: 0 success,
 * otherwise an engine error number. Output addresses that are NULL are skipped.
 *
 * One thread: every function and every callback it runs is called on the thread that called
 * Kelvo_init. Nothing is locked. A callback may call inquiring functions, but never ends the
 * session, loads, clears or unloads a drawing, and never throws.
 *
 * Texts are NUL-terminated CP1252 bytes; a NULL text counts as the empty text. */

/* A world point, box corners and an affine transform x' = a x + b y + c, y' = d x + e y + f,
 * laid out like the engine's own records; a device point in pixels. */
typedef struct kelvo_point {
    double x;
    double y;
} kelvo_point;
typedef struct kelvo_rect {
    double xmin;
    double ymin;
    double xmax;
    double ymax;
} kelvo_rect;
typedef struct kelvo_matrix {
    double a, b, c, d, e, f;
} kelvo_matrix;
typedef struct kelvo_device_point {
    int32_t x;
    int32_t y;
} kelvo_device_point;

/* Opaque handles of the platform layer (libvelmar_platform.so): a window, a device context, a
 * logical palette. The instance handle is not used. */
typedef struct kelvo_window_s* kelvo_window;
typedef struct kelvo_dc_s* kelvo_dc;
typedef struct kelvo_palette_s* kelvo_palette;
typedef struct kelvo_instance_s* kelvo_instance;

/* Init flags of Kelvo_init. */
enum kelvo_init_flag {
    KELVO_INIT_WINDOW = 0x001,        /* window mode; required */
    KELVO_INIT_BLINK = 0x002,         /* collect blinking elements after every load */
    KELVO_INIT_KEEP_CACHE = 0x004,    /* keep the symbol cache on load and clear */
    KELVO_INIT_BASE_BUFFER = 0x008,   /* Kelvo_view_adapt keeps a base buffer */
    KELVO_INIT_CHANNEL_FLUSH = 0x010, /* the script's ChannelUpdate copies the back buffer */
    KELVO_INIT_TRACE = 0x100          /* trace line of every function */
};

/* Element types. */
enum kelvo_element_type {
    KELVO_GRID = 0,
    KELVO_POINT = 1,
    KELVO_LINE = 2,
    KELVO_POLYLINE = 3,
    KELVO_ARC = 4,
    KELVO_CIRCLE = 5,
    KELVO_RECTANGLE = 6,
    KELVO_POLYGON = 7,
    KELVO_TEXT = 8,
    KELVO_ARC_PIE = 9,
    KELVO_ARC_SECTOR = 10,
    KELVO_PICTURE = 11,
    KELVO_SCALE = 12,
    KELVO_GRAF = 13,
    KELVO_CURVES = 14,
    KELVO_SYMBOL = 15,
    KELVO_DIAGRAM = 16,
    KELVO_SUPERLINE = 17,
    KELVO_INFO = 18,
    KELVO_PIXIMAGE = 19,
    KELVO_CSPLINE = 20
};

/* Attribute ids: 0..22 are the bytes of the current attribute record, all 41 name attributes of
 * elements for Kelvo_util_attr_set and Kelvo_util_attr_get. */
enum kelvo_attribute_id {
    KELVO_MARKER_TYPE = 0,
    KELVO_MARKER_SIZE = 1,
    KELVO_MARKER_COLOR = 2,
    KELVO_LINE_TYPE = 3,
    KELVO_LINE_COLOR = 4,
    KELVO_LINE_WIDTH = 5,
    KELVO_FILL_STYLE = 6,
    KELVO_FILL_INDEX = 7,
    KELVO_FILL_COLOR = 8,
    KELVO_FILL_SHAPE = 9,
    KELVO_FILL_DEPTH = 10,
    KELVO_TEXT_FONT = 11,
    KELVO_TEXT_TYPE = 12,
    KELVO_TEXT_COLOR = 13,
    KELVO_TEXT_SIZE = 14,
    KELVO_TEXT_BGCOL = 15,
    KELVO_TEXT_WIDTH = 16,
    KELVO_TEXT_SHAPE = 17,
    KELVO_TEXT_SLANT = 18,
    KELVO_TEXT_LFEED = 19,
    KELVO_TEXT_OFFSX = 20,
    KELVO_TEXT_OFFSY = 21,
    KELVO_GRID_COLOR = 22,
    KELVO_SYMBOL_CODE = 23,
    KELVO_SYMBOL_N_CHRS = 24,
    KELVO_SYMBOL_COLOR = 25,
    KELVO_SYMBOL_INFO = 26,
    KELVO_DIAG_N_UNIT = 27,
    KELVO_DIAG_N_TOPIC = 28,
    KELVO_DIAG_UNIT = 29,
    KELVO_DIAG_TOPIC = 30,
    KELVO_DIAG_INDEX = 31,
    KELVO_DIAG_SIZE = 32,
    KELVO_ELEM_LAYER = 33,
    KELVO_ELEM_GROUP = 34,
    KELVO_ELEM_ID = 35,
    KELVO_ELEM_MASK = 36,
    KELVO_ELEM_NAME = 37,
    KELVO_ELEM_TEXT = 38,
    KELVO_ELEM_VALUE = 39,
    KELVO_ELEM_TYP = 40
};

/* The progress function: called as fn(0, 0, client word); answers 0 to stop drawing. */
typedef int (*kelvo_progress_fn)(int, int, uintptr_t client);
/* The association test of Kelvo_pick_assoz: non-zero for a match. The bytes are followed by a
 * zero byte (not counted in the association's length). */
typedef int (*kelvo_assoz_test)(const void* bytes, uintptr_t client);
/* The association-change handler: called when an element's association is freed (mode 0) or
 * copied (mode 1, answering the copy of the bytes). */
typedef uintptr_t (*kelvo_assoz_handler)(int number, int flags, void* bytes, int length,
                                         uintptr_t user, int mode, uintptr_t reserved);

KELVO_API int32_t Kelvo_init(const char* config_file, int32_t flags, int32_t* status);
KELVO_API int32_t Kelvo_exit(int32_t* status);
KELVO_API int32_t Kelvo_debug_init(kelvo_instance instance, kelvo_window parent, const char* title,
                                   int32_t* status);
/* Formats into 256 bytes (255 characters kept) and appends to the trace window; answers the
 * length, negative when the text was cut. */
KELVO_API int32_t Kelvo_debug_printf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
KELVO_API int32_t Kelvo_warn_level_set(int32_t mask, int32_t* status);
KELVO_API int32_t Kelvo_warn_level_get(int32_t* mask, int32_t* status);
/* text: 32 bytes, context: 256 bytes; either may be NULL. */
KELVO_API int32_t Kelvo_error_get(int32_t* code, int32_t* where, char* text, char* context,
                                  int32_t* status);
/* The value text lives until the slot changes. */
KELVO_API int32_t Kelvo_log_id_get_name(int32_t id, const char** value, int32_t* kind,
                                        int32_t* number, int32_t* status);
KELVO_API int32_t Kelvo_log_id_set_name(int32_t id, const char* key, const char* value,
                                        int32_t kind, int32_t number, int32_t* status);
/* value: 257 bytes. */
KELVO_API int32_t Kelvo_log_id_inquire_name(int32_t id, char* value, int32_t* kind, int32_t* number,
                                            int32_t* status);
KELVO_API int32_t Kelvo_log_name_get_name(const char* name, const char** value, int32_t* kind,
                                          int32_t* number, int32_t* status);
KELVO_API int32_t Kelvo_log_name_remove(int32_t id, int32_t* status);
KELVO_API int32_t Kelvo_environment_get(kelvo_window* window, kelvo_dc* dc, kelvo_palette* palette,
                                        int32_t* status);
/* The fit flag and the box (left, top), (right, bottom) in millimetres. */
KELVO_API int32_t Kelvo_printer_set_info(int16_t fit, kelvo_point first, kelvo_point second,
                                         int32_t* status);
KELVO_API int32_t Kelvo_printer_get_info(int16_t* fit, kelvo_point* first, kelvo_point* second,
                                         int32_t* status);
KELVO_API int32_t Kelvo_cb_set(int16_t id, kelvo_progress_fn function, int32_t interval,
                               uintptr_t ignored, uintptr_t client, int32_t* status);
KELVO_API int32_t Kelvo_cb_enable(int16_t id, int32_t on, int32_t* status);

/* ---- Drawings -------------------------------------------------------------------------------
 * A drawing is named by the host's id; the functions act on the current drawing. */
KELVO_API int32_t Kelvo_drawing_load(const char* path, const char* file, int32_t id,
                                     int32_t* status);
KELVO_API int32_t Kelvo_drawing_select(int32_t id, int32_t* status);
KELVO_API int32_t Kelvo_drawing_select_name(const char* path, const char* file, int32_t* status);
KELVO_API int32_t Kelvo_drawing_id_get(int32_t* id, int32_t* status);
/* path and file: 256 bytes each (longer names are cut, status 90). */
KELVO_API int32_t Kelvo_drawing_inquire_name(char* path, char* file, int32_t* status);
KELVO_API int32_t Kelvo_drawing_change_name(const char* path, const char* file, int32_t* status);
/* A save that fails with status 3 leaves errno telling why (ENOSPC, EACCES, ENOENT, ...). */
KELVO_API int32_t Kelvo_drawing_save(const char* path, const char* file, int32_t format,
                                     int32_t* status);
KELVO_API int32_t Kelvo_drawing_config(int32_t* status);
KELVO_API int32_t Kelvo_drawing_print(kelvo_dc printer, int32_t* status);
KELVO_API int32_t Kelvo_drawing_unload(int32_t* status);
KELVO_API int32_t Kelvo_drawing_update(int32_t* status);
KELVO_API int32_t Kelvo_drawing_clear(int32_t* status);
KELVO_API int32_t Kelvo_drawing_status_set(int32_t unchanged, int32_t* status);
KELVO_API int32_t Kelvo_drawing_status_get(int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_bg(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_bg(int32_t* color, int32_t* status);
/* created and modified: 16 bytes each. */
KELVO_API int32_t Kelvo_drawing_get_date(char* created, char* modified, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_format(int32_t format, int32_t unit, int32_t orientation,
                                           int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_filter(int16_t action, int16_t mode, int32_t type,
                                           int32_t layer, int32_t group, int32_t named_only,
                                           uint32_t mask, int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_filter(int16_t* action, int16_t* mode, int32_t* type,
                                           int32_t* layer, int32_t* group, int32_t* named_only,
                                           uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_bounds(double x1, double y1, double x2, double y2,
                                           int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_bounds(kelvo_point* first, kelvo_point* second,
                                           int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_snap(double distance, int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_snap(double* distance, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_grid(double origin_x, double origin_y, double step_x,
                                         double step_y, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_grid_color(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_grid_type(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_grid_limit(int32_t limit, int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_info(char* buffer, int32_t size, int32_t* length,
                                         int32_t* status);
KELVO_API int32_t Kelvo_drawing_set_info(const char* bytes, int32_t length, int32_t* status);
KELVO_API int32_t Kelvo_drawing_get_store_format(int32_t* format, int32_t* status);
KELVO_API int32_t Kelvo_inquire_elemente_bounds(kelvo_point* first, kelvo_point* second,
                                                int32_t* status);
/* The number of elements in the current drawing's element list (its top level, as its redraw
 * counts them); 0 and status 1 without a current drawing. */
KELVO_API int32_t Kelvo_drawing_get_element_count(int32_t* count, int32_t* status);
KELVO_API int32_t Kelvo_drawing_part_load(const char* path, const char* file, double x, double y,
                                          double traced, int32_t* status);
KELVO_API int32_t Kelvo_drawing_part_save(const char* path, const char* file, double x, double y,
                                          int32_t format, int32_t* status);
KELVO_API int32_t Kelvo_drawing_font_load(const char* path, const char* file, int32_t* status);
KELVO_API int32_t Kelvo_drawing_font_save(const char* path, const char* file, int32_t form,
                                          int32_t* status);
KELVO_API int32_t Kelvo_drawing_pick_copy(int32_t source_id, double from_x, double from_y,
                                          double to_x, double to_y, int32_t traced,
                                          int32_t* status);
KELVO_API int32_t Kelvo_symbol_cache_init(int32_t* status);
KELVO_API int32_t Kelvo_symbol_cache_load(const char* folder, const char* name, int32_t* status);
KELVO_API int32_t Kelvo_symbol_cache_print(const char* file, int32_t* status);

/* ---- Views and coordinates ------------------------------------------------------------------
 * Views exist in window mode only. Kelvo_view_adapt passes the init flags as buffer flags:
 * KELVO_INIT_BASE_BUFFER keeps a base buffer. */
KELVO_API int32_t Kelvo_view_form(kelvo_window window, int32_t* status);
/* The view owns the palette from then on. */
KELVO_API int32_t Kelvo_view_init(kelvo_window window, kelvo_dc dc, kelvo_palette palette,
                                  const uint32_t* colors, int32_t count, int32_t* status);
KELVO_API int32_t Kelvo_view_assign(kelvo_window window, int32_t* status);
KELVO_API int32_t Kelvo_view_release(kelvo_window window, int32_t* status);
KELVO_API int32_t Kelvo_view_reset_colors(int32_t ignored, int32_t* status);
KELVO_API int32_t Kelvo_view_draw(int32_t* status);
KELVO_API int32_t Kelvo_view_draw_bounds(const kelvo_point* corners, int32_t* status);
KELVO_API int32_t Kelvo_view_inquire_bounds(kelvo_point* first, kelvo_point* second,
                                            int32_t* status);
KELVO_API int32_t Kelvo_view_update(int32_t* status);
KELVO_API int32_t Kelvo_view_zoom(double cx, double cy, double factor, int32_t* status);
KELVO_API int32_t Kelvo_view_zoom_pick(int32_t* status);
KELVO_API int32_t Kelvo_view_clear(int32_t* status);
KELVO_API int32_t Kelvo_view_adapt(int32_t* status);
KELVO_API int32_t Kelvo_view_flush_buffer(int32_t* status);
KELVO_API int32_t Kelvo_view_grid(int32_t on, int32_t* status);
KELVO_API int32_t Kelvo_view_to_world(int32_t x, int32_t y, kelvo_point* world, int32_t* status);
KELVO_API int32_t Kelvo_view_to_world_array(const kelvo_device_point* device, int32_t count,
                                            kelvo_point* world, int32_t* status);
KELVO_API int32_t Kelvo_view_to_world_grid(kelvo_device_point* device, kelvo_point* world,
                                           int32_t* status);
KELVO_API int32_t Kelvo_world_to_view(double x, double y, kelvo_device_point* device,
                                      int32_t* status);
KELVO_API int32_t Kelvo_pick_world_to_subworld(const kelvo_point* world, kelvo_point* local,
                                               int32_t count, int32_t* status);
KELVO_API int32_t Kelvo_pick_subworld_to_world(const kelvo_point* local, kelvo_point* world,
                                               int32_t count, int32_t* status);
KELVO_API int32_t Kelvo_hl_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_hl_type_set(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_hl_width_set(int16_t width, int32_t* status);

/* ---- Elements and selection ----------------------------------------------------------------- */
/* For a spline (KELVO_CSPLINE) first_count is its number of segments and second_count its kind:
 * 1..4 closed, -1..-4 open; a negative second_count of any other type answers 10. */
KELVO_API int32_t Kelvo_element_new(int32_t type, int16_t first_count, const void* first_data,
                                    int16_t second_count, const void* second_data,
                                    const uint32_t* id, int32_t* status);
KELVO_API int32_t Kelvo_pick(const kelvo_point* corners, int32_t* status);
KELVO_API int32_t Kelvo_pick_bounds(const kelvo_point* corners, int32_t mode, int32_t* status);
KELVO_API int32_t Kelvo_pick_all(int32_t mode, int32_t* status);
KELVO_API int32_t Kelvo_pick_id(uint32_t id, int32_t depth, int32_t* status);
KELVO_API int32_t Kelvo_pick_name(const char* name, int32_t* status);
KELVO_API int32_t Kelvo_pick_nameset(const char* pattern, int32_t* status);
KELVO_API int32_t Kelvo_pick_nearest(int32_t x, int32_t y, int32_t depth, int32_t* status);
KELVO_API int32_t Kelvo_pick_nearest_visible(int32_t x, int32_t y, int32_t depth, int32_t* status);
KELVO_API int32_t Kelvo_pick_next_element(int32_t x, int32_t y, int32_t* status);
/* Picks the element nearest to the window point as Kelvo_pick_next_element does, and in the same
 * search the one Kelvo_pick_next_element would pick next were the first made unpickable: the
 * two elements whose intersections a snap looks for. Each found element is toggled in the pick
 * set; 0 when two were found, 52 otherwise. */
KELVO_API int32_t Kelvo_pick_next_pair(int32_t x, int32_t y, int32_t* status);
KELVO_API int32_t Kelvo_pick_inside(int32_t x, int32_t y, int32_t depth, int32_t* status);
KELVO_API int32_t Kelvo_pick_layer(int32_t layer, int32_t* status);
KELVO_API int32_t Kelvo_pick_group(int32_t group, int32_t* status);
KELVO_API int32_t Kelvo_pick_assoz(int32_t number, kelvo_assoz_test test, uintptr_t client,
                                   int32_t* status);
KELVO_API int32_t Kelvo_pick_clear(int32_t* status);
KELVO_API int32_t Kelvo_pick_store(int32_t* id, int32_t* status);
KELVO_API int32_t Kelvo_pick_restore(int32_t id, int32_t* status);
KELVO_API int32_t Kelvo_pick_set(int32_t id_a, int32_t id_b, int32_t operation, int32_t* status);
KELVO_API int32_t Kelvo_pick_sort_view(int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* kind,
                                     int32_t* status);
KELVO_API int32_t Kelvo_pick_get_count(int32_t* count, int32_t* status);
KELVO_API int32_t Kelvo_pick_first(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_next(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_prev(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_down(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_up(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_draw(int32_t* status);
KELVO_API int32_t Kelvo_pick_undraw(int32_t* status);
KELVO_API int32_t Kelvo_pick_highlight(int32_t* status);
KELVO_API int32_t Kelvo_pick_blink(int32_t* status);
KELVO_API int32_t Kelvo_pick_update(int32_t* status);
KELVO_API int32_t Kelvo_pick_config(int32_t* status);
KELVO_API int32_t Kelvo_pick_set_highlight(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_type(uint32_t bits, int32_t on, int32_t* status);
KELVO_API int32_t Kelvo_pick_top(int32_t* status);
KELVO_API int32_t Kelvo_pick_bottom(int32_t* status);
KELVO_API int32_t Kelvo_pick_delete(int32_t* status);
KELVO_API int32_t Kelvo_pick_undelete(int32_t* status);
KELVO_API int32_t Kelvo_pick_kill(int32_t* status);
KELVO_API int32_t Kelvo_pick_translate(double dx, double dy, int32_t* status);
KELVO_API int32_t Kelvo_pick_transform(const kelvo_matrix* matrix, int32_t* status);
KELVO_API int32_t Kelvo_pick_rotate(double cx, double cy, double angle, int32_t* status);
KELVO_API int32_t Kelvo_pick_scale(double cx, double cy, double sx, double sy, int32_t* status);
KELVO_API int32_t Kelvo_pick_mirror(double x1, double y1, double x2, double y2, int32_t* status);
KELVO_API int32_t Kelvo_pick_copy_translate(double dx, double dy, int32_t* status);
KELVO_API int32_t Kelvo_pick_copy_transform(const kelvo_matrix* matrix, int32_t* status);
KELVO_API int32_t Kelvo_pick_copy_rotate(double cx, double cy, double angle, int32_t* status);
KELVO_API int32_t Kelvo_pick_copy_mirror(double x1, double y1, double x2, double y2,
                                         int32_t* status);
KELVO_API int32_t Kelvo_pick_align(int32_t code, int32_t* status);
KELVO_API int32_t Kelvo_pick_change_element(int16_t first_count, const kelvo_point* points,
                                            int16_t second_count, const char* bytes, uint32_t id,
                                            uint32_t mask, int32_t* status);
/* first_count goes in and out: in the room of points (a type may need more points than its
 * count), out the count, or with status 90 the room needed. bytes holds 512 bytes; second_count
 * goes to the type as its in/out count. Data that does not fit copies nothing (90). */
KELVO_API int32_t Kelvo_pick_inquire_element(int32_t* type, int32_t* first_count,
                                             kelvo_point* points, int32_t* second_count,
                                             char* bytes, uint32_t* id, uint32_t* mask,
                                             int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_attr(int32_t* status);
KELVO_API int32_t Kelvo_pick_change_attr(int32_t* status);
KELVO_API int32_t Kelvo_pick_change_color(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_pick_change_line_color(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_pick_change_text_color(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_pick_change_text(const char* text, int32_t* status);
KELVO_API int32_t Kelvo_pick_update_data(int32_t first, int32_t count, const double* values,
                                         uintptr_t word, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_data(int32_t first, int32_t count, double* values, int32_t* read,
                                      int32_t word, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_visible(int32_t value, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_blinking(int32_t on, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_pickable(int32_t code, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_changable(int32_t code, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_modifiable(int32_t code, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_state(int32_t* state, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_mask(uint32_t mask, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_id(uint32_t id, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_layer(int32_t layer, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_group(int32_t group, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_id(uint32_t* id, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_layer(int32_t* layer, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_group(int32_t* group, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_name(const char* name, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_name(char* buffer, int32_t size, int32_t* length, int32_t* status);
KELVO_API int32_t Kelvo_pick_get_fullname(char* buffer, int32_t size, int32_t* length,
                                          int32_t* status);
KELVO_API int32_t Kelvo_pick_write_names(const char* file, int32_t* status);
KELVO_API int32_t Kelvo_write_names_elements(const char* file, int32_t* status);
KELVO_API int32_t Kelvo_pick_set_assoz(int32_t number, int32_t flags, const void* bytes,
                                       int32_t length, int32_t* status);
/* The bytes live until the element or its association changes. */
KELVO_API int32_t Kelvo_pick_get_assoz(int32_t number, int32_t* flags, const void** bytes,
                                       int32_t* length, int32_t* status);
KELVO_API int32_t Kelvo_assoz_handler_set(kelvo_assoz_handler handler, uintptr_t user,
                                          int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_bounds(kelvo_point* first, kelvo_point* second,
                                            int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_distance(double x, double y, double* distance,
                                              int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_intersects(int32_t capacity, kelvo_point* points,
                                                int32_t* count, int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_length(double* length, int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_area(double* area, int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_point(double length, kelvo_point* point, int32_t* status);
KELVO_API int32_t Kelvo_pick_inquire_lines(int32_t line, int32_t second, int32_t word,
                                           kelvo_point* points, int32_t* count, int32_t* status);

/* ---- Input states ---------------------------------------------------------------------------
 * One input state belongs to a view; the current input state is that of the current drawing's
 * view. Every function below except Kelvo_state_create answers 98 without one. The host fills
 * the event records from its window's events; a callback runs inside the function whose event
 * raised it and must not destroy the state or its view. Kinds 0..15, reasons 0..8, cursor ids
 * 0..17, flag ids 0..4 (read only), 50..61, 70..73 and 100..109. */

/* A window event: the window the state draws on, the message, the key code or character byte,
 * the client point (x in the low 16 bits, y in the high 16 bits, both signed), the time in ms
 * and the pointer on the screen. */
typedef struct kelvo_state_event {
    kelvo_window window;
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
    uint32_t time;
    int32_t x;
    int32_t y;
} kelvo_state_event;

/* The messages the machine reads. */
enum kelvo_state_message {
    KELVO_MSG_KEY_DOWN = 256,
    KELVO_MSG_KEY_UP = 257,
    KELVO_MSG_CHAR = 258,
    KELVO_MSG_MOTION = 512,
    KELVO_MSG_LEFT_DOWN = 513,
    KELVO_MSG_LEFT_UP = 514,
    KELVO_MSG_RIGHT_DOWN = 516,
    KELVO_MSG_RIGHT_UP = 517,
    KELVO_MSG_MIDDLE_DOWN = 519,
    KELVO_MSG_MIDDLE_UP = 520
};

/* A point in world and in device coordinates. */
typedef struct kelvo_state_coor {
    double x;
    double y;
    int32_t device_x;
    int32_t device_y;
} kelvo_state_coor;

/* A callback of one reason: called as fn(0, user value, 0); its answer goes back to the
 * machine. */
typedef int (*kelvo_state_callback)(uintptr_t zero, uintptr_t user, uintptr_t reserved);

/* The world array must hold maximum + 1 points (maximum at least 2) and live until the state is
 * destroyed; 106 while the current drawing has no window view. */
KELVO_API int32_t Kelvo_state_create(kelvo_instance instance, kelvo_point* world, int32_t maximum,
                                     int32_t* status);
KELVO_API int32_t Kelvo_state_destroy(int32_t* status);
/* callbacks: 9 slots, one per reason, or NULL; NULL slots stay empty. */
KELVO_API int32_t Kelvo_state_init(int32_t kind, int32_t count,
                                   const kelvo_state_callback* callbacks, uintptr_t user,
                                   int32_t* status);
/* The event functions answer 203 for a NULL record where they need one. */
KELVO_API int32_t Kelvo_state_btn_down(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_btn_up(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_motion(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_key_down(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_key_up(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_enter(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_leave(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_expose(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_configure(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_next(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_end(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_exit(const kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_draw(int32_t* status);
KELVO_API int32_t Kelvo_state_undraw(int32_t* status);
/* *world becomes the caller's own array given to Kelvo_state_create. */
KELVO_API int32_t Kelvo_state_data_get(int32_t* sub_mode, int32_t* points, kelvo_point** world,
                                       int32_t* status);
KELVO_API int32_t Kelvo_state_key_get(int32_t* key, uint32_t* value, int32_t* status);
KELVO_API int32_t Kelvo_state_key_return_set(int32_t action, uint32_t value, int32_t* status);
KELVO_API int32_t Kelvo_state_coor_get(kelvo_state_coor* coor, int32_t* status);
KELVO_API int32_t Kelvo_state_last_coor_get(kelvo_state_coor* coor, int32_t* status);
KELVO_API int32_t Kelvo_state_reference_set(double x, double y, int32_t* status);
KELVO_API int32_t Kelvo_state_coor_mode_get(uint32_t* mode, int32_t* status);
KELVO_API int32_t Kelvo_state_coor_mode_set(uint32_t mode, int32_t* status);
KELVO_API int32_t Kelvo_state_type_get(int32_t* kind, int32_t* status);
KELVO_API int32_t Kelvo_state_flag_get(int32_t id, int32_t* value, int32_t* status);
KELVO_API int32_t Kelvo_state_flag_set(int32_t id, int32_t value, int32_t* status);
KELVO_API int32_t Kelvo_state_cursor_get(int32_t* id, int32_t* status);
KELVO_API int32_t Kelvo_state_cursor_set(int32_t id, int32_t* status);
/* The angle raster's step becomes |angle| modulo 360 (0: no raster); 10 for 0. */
KELVO_API int32_t Kelvo_state_angle_set(int32_t angle, int32_t* status);
/* The resize kind's sizer: its size and its offset from the pointer, in world units. */
KELVO_API int32_t Kelvo_state_sizer_set_box(double size_x, double size_y, double offset_x,
                                            double offset_y, int32_t* status);
KELVO_API int32_t Kelvo_state_confine_set_box(double x1, double y1, double x2, double y2,
                                              int32_t* status);
KELVO_API int32_t Kelvo_state_inquire_element(int32_t* type, uint32_t* id, uint32_t* mask,
                                              int32_t* layer, int32_t* group,
                                              int32_t* element_state, int32_t* in_pick_set,
                                              int32_t* cursor, int32_t* status);
KELVO_API int32_t Kelvo_state_event_get(kelvo_state_event* event, int32_t* status);
KELVO_API int32_t Kelvo_state_pick_copy(int32_t drawing_id, int32_t* status);
KELVO_API int32_t Kelvo_state_clean_up(int32_t* status);

/* ---- Layers, groups and the current attribute record ----------------------------------------
 * New elements take their layer and group from the session and their look from the current
 * attribute record. */

/* Layer and group of new elements: 0..31999, else 10 and the old value kept. */
KELVO_API int32_t Kelvo_layer_set(int32_t layer, int32_t* status);
KELVO_API int32_t Kelvo_layer_get(int32_t* layer, int32_t* status);
KELVO_API int32_t Kelvo_group_set(int32_t group, int32_t* status);
KELVO_API int32_t Kelvo_group_get(int32_t* group, int32_t* status);

/* Setters of the current attribute record; each answers 98 before Kelvo_init. A refused integer
 * keeps the old value: marker type 0..8 (10), line type and width 0..16 (10), fill style 0, 1, 2
 * or 4 (28), fill type (pattern index) 0..25 (10), text font 0..37 (31), text type 1..15 (27),
 * colours 0..127 (30). Sizes, widths, line feed and offsets are kept in tenths, the slant in
 * half degrees; a refused double stores its fallback: text size 0.1..25.5 (else 5.0; the text
 * width becomes 0.8 x size either way), text width 0.1..25.5 (else 3.3), line feed 0.5..2.55
 * (else 1.0), offsets both 0..25.5 (else both 0), all with 39; slant -60..60 degrees (else 0,
 * with 10). Kelvo_draw_colors_set sets the marker, line, text and grid colours. */
KELVO_API int32_t Kelvo_marker_type_set(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_marker_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_line_type_set(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_line_width_set(int32_t width, int32_t* status);
KELVO_API int32_t Kelvo_line_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_fill_style_set(int32_t style, int32_t* status);
KELVO_API int32_t Kelvo_fill_type_set(int32_t index, int32_t* status);
KELVO_API int32_t Kelvo_fill_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_text_font_set(int32_t font, int32_t* status);
KELVO_API int32_t Kelvo_text_type_set(int32_t type, int32_t* status);
KELVO_API int32_t Kelvo_text_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_text_bgcolor_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_text_size_set(double size, int32_t* status);
KELVO_API int32_t Kelvo_text_width_set(double width, int32_t* status);
KELVO_API int32_t Kelvo_text_lfeed_set(double lfeed, int32_t* status);
KELVO_API int32_t Kelvo_text_offset_set(double x, double y, int32_t* status);
KELVO_API int32_t Kelvo_text_slant_set(double degrees, int32_t* status);
KELVO_API int32_t Kelvo_grid_color_set(int32_t color, int32_t* status);
KELVO_API int32_t Kelvo_draw_colors_set(int32_t color, int32_t* status);

/* Getters of the current attribute record (doubles as set, the slant in degrees). */
KELVO_API int32_t Kelvo_text_attribs_get(int32_t* type, int32_t* font, int32_t* color, double* size,
                                         double* slant, int32_t* status);
KELVO_API int32_t Kelvo_text_bgcolor_get(int32_t* color, int32_t* status);
KELVO_API int32_t Kelvo_text_offset_get(double* x, double* y, int32_t* status);
KELVO_API int32_t Kelvo_text_width_get(double* width, int32_t* status);
KELVO_API int32_t Kelvo_text_lfeed_get(double* lfeed, int32_t* status);
KELVO_API int32_t Kelvo_line_attribs_get(int32_t* type, int32_t* color, int32_t* width,
                                         int32_t* status);
KELVO_API int32_t Kelvo_marker_attribs_get(int32_t* type, int32_t* size, int32_t* color,
                                           int32_t* status);
KELVO_API int32_t Kelvo_fill_attribs_get(int32_t* style, int32_t* index, int32_t* color,
                                         int32_t* status);

/* Symbol info: length bytes (0..1023, else 90) copied into the record's 1024-byte storage. The
 * getter copies the info bytes (no terminator) into the buffer of the size: all when the size is
 * above the length, else the first size bytes with 90. */
KELVO_API int32_t Kelvo_symbol_info_set(const char* text, int32_t length, int32_t* status);
KELVO_API int32_t Kelvo_symbol_attribs_get(int32_t* symbol, int32_t* symbol_chars, int32_t* length,
                                           char* buffer, int32_t size, int32_t* status);
/* Curves index and number of curves of new curves elements: 0..31, else 10. */
KELVO_API int32_t Kelvo_curves_index_set(int32_t index, int32_t* status);
KELVO_API int32_t Kelvo_curves_index_get(int32_t* index, int32_t* status);
KELVO_API int32_t Kelvo_curves_n_curves_set(int32_t count, int32_t* status);
KELVO_API int32_t Kelvo_curves_n_curves_get(int32_t* count, int32_t* status);
/* The curves unit text: length 0..7 (else 10); the getter's buffer needs 8 bytes. */
KELVO_API int32_t Kelvo_curves_unit_set(const char* text, int32_t length, int32_t* status);
KELVO_API int32_t Kelvo_curves_unit_get(char* buffer, int32_t* length, int32_t* status);

/* Stored copies of the current record: store hands out the smallest free id from 1 (0 with 90);
 * restore copies the record back and forgets the id (26 for an unknown id). */
KELVO_API int32_t Kelvo_attribs_store(int32_t* id, int32_t* status);
KELVO_API int32_t Kelvo_attribs_restore(int32_t id, int32_t* status);
/* The attribute-set file: 3 when it cannot be written, 2 when it cannot be read. Loading sets
 * only values inside their setter's range. */
KELVO_API int32_t Kelvo_attribs_save(const char* file_name, int32_t* status);
KELVO_API int32_t Kelvo_attribs_load(const char* file_name, int32_t* status);

/* ---- Attributes by id, colours, fonts, delimiters, scales and times -------------------------
 * These need no current drawing unless they say so. */

/* Sets attribute id on the elements the name pattern matches (NULL or empty: on the selection);
 * ~id sets it without repainting. Needs a current drawing (1). value points to an int32_t, a
 * double (sizes, width, slant, line feed, and the process value of KELVO_ELEM_VALUE, which word
 * accompanies) or a text (KELVO_ELEM_NAME, KELVO_ELEM_TEXT), by the id's value type. The first
 * target that fails ends the work with its status; the targets before it stay changed. */
KELVO_API int32_t Kelvo_util_attr_set(int32_t id, const char* name, int32_t word, const void* value,
                                      int32_t reserved, int32_t* status);
/* Reads attribute id of every element of an applicable type into value; 51 when they differ
 * (texts compared on their first 20 characters), 310 for a value type that cannot be read.
 * *count goes in as the size of a text buffer (at least 1: the text is cut and terminated) and
 * comes out as the count of the value read, for a text its full length. */
KELVO_API int32_t Kelvo_util_attr_get(int32_t id, const char* name, void* value, int32_t* count,
                                      int32_t reserved, int32_t* status);
/* Sets a colour of the current drawing's view; each component is taken modulo 256. 1 without a
 * current drawing, 102 while it has no window view, 10 for an index outside the table. Elements
 * keep the device colours of their last projection: Kelvo_view_update shows the new colour. */
KELVO_API int32_t Kelvo_set_new_color(int32_t index, const char* name, int32_t red, int32_t green,
                                      int32_t blue, int32_t* status);
/* The colour of an index as red | green << 8 | blue << 16; 0 without a current drawing or for an
 * index outside the view's table. */
KELVO_API int32_t Kelvo_get_color_id(int32_t index, uint32_t* color, int32_t* status);
/* Fonts cannot be replaced: -1 (1 without a current drawing). */
KELVO_API int32_t Kelvo_set_new_font(int32_t font, const char* name, int32_t* status);
/* There is no font information: 999, and the four values are not written. */
KELVO_API int32_t Kelvo_get_font_info(const char* name, int32_t* first, int32_t* second,
                                      int32_t* third, int32_t* fourth, int32_t* status);
/* Delimiters: 1 joins the levels of element names ('-'), 2 is the wildcard ('*'), 3 is kept for
 * the host ('^'); the character is taken as one byte. 12 for another selector. */
KELVO_API int32_t Kelvo_delimiter_set(int32_t selector, int32_t character, int32_t* status);
KELVO_API int32_t Kelvo_delimiter_get(int32_t selector, int32_t* character, int32_t* status);
/* An axis for the range: scale types 0 and 1 linear, 2..9 times in seconds, 10 and 11
 * logarithmic. An empty range answers 0 with the count 0 and writes nothing else. */
KELVO_API int32_t Kelvo_calc_scale_params(int32_t type, double minimum, double maximum,
                                          double* lower, double* upper, double* step,
                                          int32_t* count, int32_t* status);
KELVO_API int32_t Kelvo_calc_scale_format(int32_t type, double minimum, double maximum, double step,
                                          int32_t* digits, int32_t* decimals, int32_t* status);
/* Seconds of a text: mode 1 "h:mm", 2 "h:mm:ss", 3 "d.m.y" and 4 "d.m.y h:m" since 1.1.1970
 * (a year below 1900 is a two-digit year: below 70 in the 2000s). 10 for a text that does not
 * parse, an invalid date, one before 1970 or after 2038-01-19 03:14:07; 12 for another mode.
 * The seconds are 0 on failure. */
KELVO_API int32_t Kelvo_calc_seconds(int32_t mode, const char* text, int32_t* seconds,
                                     int32_t* status);

/* ---- Dynamics of the selection --------------------------------------------------------------
 * Each needs a current drawing (status 1). */

/* Dynamics kinds: 0 rotate, 1 scale, 2 move, 3 blink, 4 colour, 5 text, 6 visible, 7 append,
 * 8 path, 9 two-value move, 10 fill level, 11 path with turning. A kind outside 0..11 answers 16.
 * Parameters are the kind's points for the count (ranges, path points or a fixed block): room for
 * max(2 * count + 1, 6) points always holds them, going in and coming out. Under
 * KELVO_INIT_BLINK a blink record added also puts the element into the blink list. */
KELVO_API int32_t Kelvo_pick_dyna_add(int32_t kind, int32_t count, const kelvo_point* parameters,
                                      int32_t* status);
/* count goes in and out: in the room of parameters (in points), out the record's count. Points
 * that do not fit copy nothing (90). */
KELVO_API int32_t Kelvo_pick_dyna_inquire(int32_t kind, int32_t* count, kelvo_point* parameters,
                                          int32_t* status);
/* One double: of the two-value move (kind 9) its first value. */
KELVO_API int32_t Kelvo_pick_dyna_inquire_value(double* value, int32_t* status);
KELVO_API int32_t Kelvo_pick_dyna_remove(int32_t kind, int32_t* status);
KELVO_API int32_t Kelvo_pick_dyna_delete(int32_t* status);
/* One process value at value (a two-value move keeps its second value); word goes to the kinds
 * (a growing diagram's plane). */
KELVO_API int32_t Kelvo_pick_dyna_update(const double* value, int32_t word, int32_t* status);
/* As Kelvo_pick_dyna_update, but nothing is painted until the next draw. */
KELVO_API int32_t Kelvo_pick_dyna_set_val(const double* value, int32_t word, int32_t* status);
KELVO_API int32_t Kelvo_dyna_blink(int32_t* status);
KELVO_API int32_t Kelvo_dyna_blink_init(int32_t* status);

/* ---- Script interpreter and callbacks -------------------------------------------------------
 * The functions that need a script context answer 304 without one. */

/* The script context is that of the current drawing's view (made by Kelvo_view_form or
 * Kelvo_view_init). Scopes: 20 the process, 30 the view, 40 the frame whose function is being
 * called, 90 the first of 40, 30, 20 that has the name. Registering, defining, setting and
 * reading in scope 20 need no context; every other function needs one. Variables the host
 * defines or sets are constants for scripts. */
enum kelvo_kisp_scope {
    KELVO_KISP_PROCESS = 20,
    KELVO_KISP_VIEW = 30,
    KELVO_KISP_FRAME = 40,
    KELVO_KISP_SEARCH = 90
};

/* Value types: 3 a NUL-terminated text (const char*), 4 an int32_t, 5 a double. */
enum kelvo_kisp_type { KELVO_KISP_STRING = 3, KELVO_KISP_INT = 4, KELVO_KISP_DOUBLE = 5 };

/* Execution flags: 2 parses the text without calling anything. */
enum kelvo_kisp_exec_flag { KELVO_KISP_PARSE_ONLY = 2 };

/* The arguments of one call of a registered function. A block is valid only inside the call it
 * was passed to: every Kelvo_kisp_cbs_ function answers 304 for any other block. */
typedef struct kelvo_kisp_args kelvo_kisp_args;

/* A registered function: called as fn(context client word, registration client word, block);
 * it reports through the Kelvo_kisp_cbs_ functions. It may call other functions of kelvo.h, also
 * run scripts (nested runs count toward the depth limit of 5), but must not destroy the view
 * whose script is running. */
typedef void (*kelvo_kisp_function)(uintptr_t context_client, uintptr_t registration_client,
                                    kelvo_kisp_args* args);

/* Registers fn under a prototype ("void Name(int a, string* b);") or a bare name in scope 20 or
 * 30; a later registration of the name replaces it. 321 prototype error (with the messages in
 * the context's list when there is a context), 312 the name holds another kind of variable. */
KELVO_API int32_t Kelvo_kisp_callback_set(const char* prototype, kelvo_kisp_function fn,
                                          uintptr_t client, int32_t scope, int32_t* status);
/* The view store first, then the process store. *scope becomes 30, 20, or 0 when not found (302);
 * *prototype the prototype text ("" for a bare name), valid until the registration changes. */
KELVO_API int32_t Kelvo_kisp_callback_get(const char* name, kelvo_kisp_function* fn,
                                          uintptr_t* client, int32_t* scope, const char** prototype,
                                          int32_t* status);
/* Defines the variable as "", 0 or 0.0 in scope 20 or 30. */
KELVO_API int32_t Kelvo_kisp_var_define(const char* name, int32_t type, int32_t scope,
                                        int32_t* status);
/* value: the text itself for type 3, the address of the int32_t or double for 4 and 5. */
KELVO_API int32_t Kelvo_kisp_var_set(const char* name, const void* value, int32_t type,
                                     int32_t scope, int32_t* status);
/* *value as for Kelvo_kisp_var_set, valid until the variable changes or ends; *scope in: the
 * scope to search, out: where the name was found. A name found in no scope is read from the
 * process environment (type 3, scope 0). */
KELVO_API int32_t Kelvo_kisp_var_get(const char* name, const void** value, int32_t* type,
                                     int32_t* scope, int32_t* status);
/* Runs the text in a new frame; element names the element the text belongs to (variable OBJ) or
 * is NULL; the two words are not used. 321 when the run left messages. */
KELVO_API int32_t Kelvo_kisp_exec_string(const char* text, int32_t flags, const char* element,
                                         uintptr_t unused1, uintptr_t unused2, int32_t* status);
/* Runs the code of the element at the device point for the event code, the host's selection
 * kept: 52 no element there, 350 no code for the event. */
KELVO_API int32_t Kelvo_kisp_exec_code_by_pos(int32_t x, int32_t y, int32_t depth, int32_t event,
                                              int32_t flags, int32_t* status);
/* As above for the element with the name; NULL runs the drawing's own code ("KISP_PICTURE"). */
KELVO_API int32_t Kelvo_kisp_exec_code_by_name(const char* name, int32_t event, int32_t flags,
                                               int32_t* status);
/* The context's messages (at most 20), each text valid until the list changes: 46 no more. */
KELVO_API int32_t Kelvo_kisp_error_get_first(const char** text, int32_t* code, int32_t* status);
KELVO_API int32_t Kelvo_kisp_error_get_next(const char** text, int32_t* code, int32_t* status);
KELVO_API int32_t Kelvo_kisp_error_clear(int32_t* status);

/* Inside a registered function, on its own block. A message stops the script after the call;
 * 324 when the call already has 20. */
KELVO_API int32_t Kelvo_kisp_cbs_error_add(kelvo_kisp_args* args, const char* text, int32_t code,
                                           int32_t* status);
KELVO_API int32_t Kelvo_kisp_cbs_argc(kelvo_kisp_args* args, int32_t* count, int32_t* status);
/* Arguments are numbered from 1; 304 for a number outside 1..count (type 0, NULL text, 0). */
KELVO_API int32_t Kelvo_kisp_cbs_typ_get(kelvo_kisp_args* args, int32_t number, int32_t* type,
                                         int32_t* status);
/* *text is valid until the argument changes or the call returns; 304 for a number. */
KELVO_API int32_t Kelvo_kisp_cbs_str_get(kelvo_kisp_args* args, int32_t number, const char** text,
                                         int32_t* status);
/* A text argument is read as a number; a double is truncated, saturated to the int32_t range. */
KELVO_API int32_t Kelvo_kisp_cbs_int_get(kelvo_kisp_args* args, int32_t number, int32_t* value,
                                         int32_t* status);
KELVO_API int32_t Kelvo_kisp_cbs_dbl_get(kelvo_kisp_args* args, int32_t number, double* value,
                                         int32_t* status);
/* Replace the argument's value and type; an output parameter carries it back into its variable
 * after the call. */
KELVO_API int32_t Kelvo_kisp_cbs_str_set(kelvo_kisp_args* args, int32_t number, const char* text,
                                         int32_t* status);
KELVO_API int32_t Kelvo_kisp_cbs_int_set(kelvo_kisp_args* args, int32_t number, int32_t value,
                                         int32_t* status);
KELVO_API int32_t Kelvo_kisp_cbs_dbl_set(kelvo_kisp_args* args, int32_t number, double value,
                                         int32_t* status);
/* The status of the calling script's frame. */
KELVO_API int32_t Kelvo_kisp_cbs_sts_get(kelvo_kisp_args* args, int32_t* value, int32_t* status);
KELVO_API int32_t Kelvo_kisp_cbs_sts_set(kelvo_kisp_args* args, int32_t value, int32_t* status);
/* Runs the text in the calling script's frame; its messages go to the context's list and the
 * calling script goes on. */
KELVO_API int32_t Kelvo_kisp_cbs_macro(kelvo_kisp_args* args, const char* text, int32_t flags,
                                       int32_t* status);

/* ---- Buffer, levels, pick points and snap points --------------------------------------------
 * Each needs a current drawing (status 1). */

/* The element buffer: a stack of the drawing's elements beside the selection (the buffer does not
 * own them). Clear, paste and pop answer 54 on an empty buffer; copy, push and top 52 with
 * nothing selected. Swap answers 52 when the old buffer was empty: the selection has then gone
 * into the buffer and nothing is selected. */
KELVO_API int32_t Kelvo_buffer_clear(int32_t* status);
KELVO_API int32_t Kelvo_buffer_copy(int32_t* status);
KELVO_API int32_t Kelvo_buffer_swap(int32_t* status);
KELVO_API int32_t Kelvo_buffer_paste(int32_t* status);
KELVO_API int32_t Kelvo_buffer_pop(int32_t* status);
KELVO_API int32_t Kelvo_buffer_push(int32_t* status);
KELVO_API int32_t Kelvo_buffer_top(int32_t* status);

/* Levels. Create groups the selected elements (all in one list) into a new level with the
 * session's layer and group, the id read from *id (0 for NULL) and the count points as its
 * reference points; the level takes the place of the first of them and becomes the selection.
 * Move puts the buffered elements into the first selected element when it is an empty level or
 * frame, else right after it (17 empty buffer). Save writes the first selected level's contents
 * as a drawing file, its reference points as the file's snap points and its mask as the symbol
 * code; 10 above 255 reference points, 48 when the element holds no contents. */
KELVO_API int32_t Kelvo_pick_create_level(const uint32_t* id, int32_t count,
                                          const kelvo_point* points, int32_t* status);
KELVO_API int32_t Kelvo_pick_dissolve_level(int32_t* status);
KELVO_API int32_t Kelvo_pick_move_level(int32_t* status);
KELVO_API int32_t Kelvo_pick_save_level(const char* path, const char* file, int32_t format,
                                        int32_t* status);

/* Pick points: references to the defining points of the selected elements. Set_ex hands each
 * pick point with the first selected element to its type's setter: for a spline (KELVO_CSPLINE)
 * index 1 sets the control point, 2 the joint on its leg, 4 the shoulder point of its segment,
 * and mode bit 2 gives x alone as the joint parameter (2) or weight (4); other types change
 * nothing. Get copies at most capacity points, newest first, and reports the number copied. */
KELVO_API int32_t Kelvo_pick_point(double x, double y, int32_t* status);
KELVO_API int32_t Kelvo_pick_points(const kelvo_point* corners, int32_t* status);
KELVO_API int32_t Kelvo_pick_points_clear(int32_t* status);
KELVO_API int32_t Kelvo_pick_points_move(double dx, double dy, int32_t* status);
KELVO_API int32_t Kelvo_pick_points_set(double x, double y, int32_t* status);
KELVO_API int32_t Kelvo_pick_points_set_ex(double x, double y, int32_t index, int32_t mode,
                                           int32_t* status);
KELVO_API int32_t Kelvo_pick_points_get(kelvo_point* points, int32_t capacity, int32_t* count,
                                        int32_t* status);
/* The vertex editors of the one selected polyline or polygon: 50 nothing selected, 51 several,
 * 108 another type (or too few points to remove one), 203 a bad index. Insert without an index
 * puts the point onto the nearest segment. Remove takes the vertex nearest to the point (its
 * index written to *index) or, without a point, the vertex at *index. Get_point_index moves
 * *point onto the element and reports the nearer vertex of that segment and whether the point
 * lies before it (flag 1). */
KELVO_API int32_t Kelvo_pick_point_insert(double x, double y, const int32_t* index,
                                          int32_t* status);
KELVO_API int32_t Kelvo_pick_point_remove(const kelvo_point* point, int32_t* index,
                                          int32_t* status);
KELVO_API int32_t Kelvo_pick_get_point_index(kelvo_point* point, int32_t* index, int32_t* flag,
                                             int32_t* status);
/* Snaps the device point to the nearest candidate of the drawing's pick-type bits: the world
 * point into *world and its device position back into *device; 52 when there is none. */
KELVO_API int32_t Kelvo_pick_next_point(kelvo_device_point* device, kelvo_point* world,
                                        int32_t* status);

/* The drawing's fixed snap points, at most 255 in all: set appends count points (7, nothing
 * added, beyond 255); get copies at most *count points (in: the room of the array, out: the
 * number copied; 7 with 0 when there are none); display marks them in the view (102 without a
 * device context). */
KELVO_API int32_t Kelvo_snappoints_set(int32_t count, const kelvo_point* points, int32_t* status);
KELVO_API int32_t Kelvo_snappoints_get(int32_t* count, kelvo_point* points, int32_t* status);
KELVO_API int32_t Kelvo_snappoints_remove(int32_t* status);
KELVO_API int32_t Kelvo_snappoints_display(int32_t* status);

#ifdef __cplusplus
}
#endif

#endif /* KELVO_H */
