// The engine built-ins: attributes, associations, process values, channels, timers, work
// procedures and drawing loading, acting on the context's drawing through the view layer; the
// frame variables of element code and the running of an element's code.
#include "engine/core/attr_names.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/klv_asso.h"
#include "engine/core/text_helpers.h"
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_select.h"
#include "engine/view/util_attr.h"
#include "platform/base/c_format.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <cstdio>
#include <filesystem>

namespace kelvo {

namespace {

// Lets scripts work on the context's drawing and runs the code attached to its elements. Built-ins
// that take an object name open a selection with kisp_names_begin, act on it, close it and store
// the outcome as the frame status; those that change the drawing also raise the drawing-changed
// flag. Element code is the text of an association whose number is the event. ChannelUpdate and
// kisp_exec_code run such code with the element selected and the host's selection set aside, and
// put it back unless the code replaced the drawing.
constexpr int KV_INIT_FLUSH_CHANNEL = 0x010;
constexpr std::size_t KV_OBJ_NAME_MAX = 256;

// Callers that may meet an empty selection test the result for null before using it.
kv_element* first_picked(const kv_drawing* drawing) {
    return reinterpret_cast<kv_element*>(list_value(drawing->pick_set));
}

// The context holds a pointer to the flags, so a change made by their owner shows at the next
// call. No pointer counts as no flags.
int init_flags(const kv_kisp_context* context) {
    return context->init_flags != nullptr ? *context->init_flags : 0;
}

// The element's name (cut to the size), empty when it has none.
std::string element_name(const kv_element* element, std::size_t size) {
    int length = 0;
    // One byte more than the limit leaves room for the NUL. If a length of 300 is reported for a
    // limit of 256, the string is cut back to 256.
    std::string name(size + 1, '\0');
    if (elem_get_name(element, name.data(), static_cast<int>(name.size()), &length) < 2)
        return {};
    name.resize(std::min<std::size_t>(static_cast<std::size_t>(length), size));
    return name;
}

// The association's text: its bytes up to its length or its first NUL. False when the element
// has no association of the number.
bool asso_text(const kv_element* element, int number, std::string& out) {
    int flags = 0;
    void* data = nullptr;
    int length = 0;
    out.clear();
    if (elem_asso_get(element, number, &flags, &data, &length) == 0 || data == nullptr)
        return false;
    const auto* bytes = static_cast<const char*>(data);
    // A negative length counts as 0. The bytes a, b, NUL, c with length 4 give "ab", as the search
    // finds position 2; without a NUL the whole length is taken. An empty association still
    // returns true.
    const std::string_view all(bytes, static_cast<std::size_t>(length > 0 ? length : 0));
    out.assign(all.substr(0, all.find('\0')));
    return true;
}

// Puts the window and device context into text as ids, not pointers. DrawingLoad decodes such a
// text again. Empty when the drawing, window or device context is missing.
std::string view_text(const kv_drawing* drawing) {
    platform::wnd::Window* window = nullptr;
    platform::gdi::Dc* dc = nullptr;
    platform::gdi::LogPalette* palette = nullptr;
    if (drawing == nullptr || drawing_get_environment(drawing, &window, &dc, &palette) != 0 ||
        window == nullptr || dc == nullptr)
        return {};
    return kisp_view_handle_encode(window->id(), platform::gdi::dc_id(dc));
}

// Directory and file name are joined just as the drawing gives them, with no separator added.
// Either part may be missing.
std::string drawing_path(const kv_drawing* drawing) {
    const char* dir = nullptr;
    const char* file = nullptr;
    if (drawing == nullptr || drawing_get_name(drawing, &dir, &file) == 0)
        return {};
    std::string path = dir != nullptr ? dir : "";
    path += file != nullptr ? file : "";
    return path;
}

int frame_text_set(kv_kisp_frame* frame, const char* name, const std::string& value) {
    return Variable_define(frame->store, name, KV_KISP_HOST_FLAGS, value.c_str(), KV_VT_STRING);
}

// Turns a missing text into an empty one, so the result can go straight into a std::string.
const char* str_arg(kv_kisp_args* args, int n) {
    const char* text = nullptr;
    kisp_args_str(args, n, &text);
    return text != nullptr ? text : "";
}

// ---- Attributes ---------------------------------------------------------------------------------

// The value type of the attribute id of argument 2; -1 after setting the frame status 999 for
// an id outside the script attribute table or 310 for an attribute without a value type.
int attr_type(kv_kisp_args* args, std::int32_t& id) {
    // The id comes from the script, so its range is checked before it indexes the table.
    kisp_args_int(args, 2, &id);
    int status = KV_KISP_NOT_SUPPORTED;
    if (id >= 0 && id < KV_SCRIPT_ATTR_ROWS) {
        const int type = kv_util_attr_table[static_cast<std::size_t>(id)].type;
        if (type == KV_ATTR_TEXT || type == KV_ATTR_INTEGER || type == KV_ATTR_DOUBLE)
            return type;
        status = KV_VAR_BAD_TYPE;
    }
    kisp_frame_status_set(args->frame, status);
    return -1;
}

// The attribute's type decides how the text is converted before the name is resolved. An
// unsuitable id ends the call in attr_type, before the drawing-changed flag is raised; past that
// point the flag is raised even if setting the attribute fails.
void bi_attr_set(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    kv_kisp_context* ctx = frame->context;
    std::int32_t id = 0;
    const int type = attr_type(args, id);
    if (type < 0)
        return;
    std::string text = str_arg(args, 3);
    int arg4_type = 0;
    // The prototype names three arguments, so the fourth is looked at only if the call has one and
    // it is a string. The text is replaced only when kisp_tr_apply returns 1.
    if (args->count >= 4 && kisp_args_type(args, 4, &arg4_type) == 0 && arg4_type == KV_VT_STRING) {
        std::string out;
        if (kisp_tr_apply(str_arg(args, 4), text, out) == 1)
            text = std::move(out);
    }
    std::int32_t i = 0;
    double d = 0.0;
    // Points at the text, integer or double above, which therefore have to live until
    // util_attr_set has returned.
    void* value = nullptr;
    switch (type) {
    case KV_ATTR_TEXT:
        value = text.data();
        break;
    case KV_ATTR_INTEGER:
        i = platform::trunc_sat<std::int32_t>(kisp_text_number(text));
        value = &i;
        break;
    default:
        d = kisp_text_number(text);
        value = &d;
        break;
    }
    kv_kisp_names names;
    int status = kisp_names_begin(names, ctx, str_arg(args, 1), KV_NAME_ATTR);
    if (status == 0) {
        status = util_attr_set(names.drawing, id, kisp_names_pattern(names), 0, value, 0);
        kisp_names_end(names);
    }
    kisp_frame_status_set(frame, status);
    kisp_drawing_changed_set(ctx, 1);
}

// Argument 3 is written even when the lookup fails. It then gets the text of the starting values:
// empty for text, "0" for an integer or a double.
void bi_attr_get(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    std::int32_t id = 0;
    const int type = attr_type(args, id);
    if (type < 0)
        return;
    char buffer[1000];
    buffer[0] = '\0';
    std::int32_t i = 0;
    double d = 0.0;
    // For text this is the room in the buffer, 1000 bytes; for a number it is one value.
    int count = type == KV_ATTR_TEXT ? static_cast<int>(sizeof buffer) : 1;
    void* value = type == KV_ATTR_TEXT      ? static_cast<void*>(buffer)
                  : type == KV_ATTR_INTEGER ? static_cast<void*>(&i)
                                            : static_cast<void*>(&d);
    kv_kisp_names names;
    int status = kisp_names_begin(names, frame->context, str_arg(args, 1), KV_NAME_ATTR);
    if (status == 0) {
        status = util_attr_get(names.drawing, id, kisp_names_pattern(names), &count, value, 0);
        kisp_names_end(names);
    }
    // Guarantees an end for the string built below, even if the buffer was filled to the last
    // byte.
    buffer[sizeof buffer - 1] = '\0';
    // %g keeps six significant digits, so 1234567 comes back as "1.23457e+06".
    const std::string text = type == KV_ATTR_TEXT      ? std::string(buffer)
                             : type == KV_ATTR_INTEGER ? platform::format("%d", i)
                                                       : platform::format("%g", d);
    kisp_args_str_set(args, 3, text);
    kisp_frame_status_set(frame, status);
}

// ---- Associations and process values ------------------------------------------------------------

void bi_assoz_get(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    // Reads from the first selected element. The status tells an object that wasn't found from one
    // without the association, which gives 46; in both cases argument 3 becomes an empty text.
    kv_kisp_frame* frame = args->frame;
    std::int32_t number = 0;
    kisp_args_int(args, 2, &number);
    kv_kisp_names names;
    std::string text;
    int status = kisp_names_begin(names, frame->context, str_arg(args, 1), KV_NAME_EXACT);
    if (status == 0) {
        kv_element* element = first_picked(names.drawing);
        // Catching here makes sure that kisp_names_end still runs when copying the text runs out
        // of memory.
        try {
            status = element == nullptr                 ? static_cast<int>(KV_PICK_NOTHING_PICKED)
                     : asso_text(element, number, text) ? 0
                                                        : 46;
        } catch (const std::bad_alloc&) {
            kisp_msg_add(frame->messages, "Out of memory", KV_KISP_NO_MEMORY);
        }
        kisp_names_end(names);
    }
    if (kisp_args_str_set(args, 3, text) != 0)
        kisp_msg_add(frame->messages, "Out of memory", KV_KISP_NO_MEMORY);
    kisp_frame_status_set(frame, status);
}

// Shared by GUP and GupDyna; base picks which of the two update functions is called. The drawing
// is the context's own: arguments 1 and 2 aren't read, and the object name and value are 3 and 4.
void gup(kv_kisp_args* args, int base) {
    kv_kisp_frame* frame = args->frame;
    double value = 0.0;
    kisp_args_dbl(args, 4, &value);
    kv_kisp_names names;
    int status = kisp_names_begin(names, frame->context, str_arg(args, 3), KV_NAME_PATTERN);
    if (status == 0) {
        // The single value is passed as an array of length 1.
        status = base != 0 ? pick_dyna_update_base(names.drawing, &value, 1, 0)
                           : pick_dyna_update(names.drawing, &value, 1, 0);
        kisp_names_end(names);
    }
    kisp_frame_status_set(frame, status);
    kisp_drawing_changed_set(frame->context, 1);
}

void bi_gup(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    gup(args, 0);
}

void bi_gup_dyna(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    gup(args, 1);
}

// ---- Channels -----------------------------------------------------------------------------------

// The elements of the drawing whose channel association equals the name, ASCII case ignored,
// within the association's length.
kv_list channel_elements(const kv_drawing* drawing, std::string_view channel) {
    // The first pass collects the elements that have a channel association at all; the loop then
    // compares their texts. The list has its own nodes and is freed at the end, while the elements
    // stay with the drawing.
    kv_list all = elem_list_select_asso(drawing->elements, nullptr, KV_ASSO_CHANNEL, nullptr, 0);
    kv_list found = nullptr;
    kv_list_node* last = nullptr;
    std::string text;
    for (kv_list_node* node = all; node != nullptr; node = list_next(node)) {
        // Comparing the sizes first keeps a prefix from matching: channel "P1" doesn't select an
        // element on "P10".
        const auto* element = reinterpret_cast<const kv_element*>(list_value(node));
        if (!asso_text(element, KV_ASSO_CHANNEL, text) || text.size() != channel.size() ||
            str_ncompare_nocase(text, channel, channel.size()) != 0)
            continue;
        // Appending after the last node keeps the order of the first list. The first node made
        // becomes the head that is returned.
        last = list_insert_after(last, list_value(node));
        if (found == nullptr)
            found = last;
    }
    list_free(all);
    return found;
}

// Sends one value to the elements of a channel. An element with KV_EV_DYN_WRITE code runs that
// code, which finds the value in VAL and its own name in OBJ; another element gets the value as a
// number. Finding no element is reported in the status.
void bi_channel_update(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    kv_kisp_context* ctx = frame->context;
    const std::string channel = str_arg(args, 1);
    const std::string val = str_arg(args, 2);
    frame_text_set(frame, "VAL", val);
    kv_drawing* d = ctx->drawing;
    if (d == nullptr) {
        kisp_frame_status_set(frame, KV_PICK_NO_DRAWING);
        return;
    }
    // The host's selection and element buffer are set aside and put back at the end.
    int host_id = 0;
    // An id of 0 means that no selection was saved, and restore then leaves the selection empty.
    if (pick_store(d, &host_id) != 0)
        host_id = 0;
    pick_clear(d);
    // The drawing gets an empty buffer for the work below, so the host's list isn't mixed with the
    // channel's elements.
    kv_list saved_buffer = d->buffer;
    d->buffer = nullptr;
    // Frees the working buffer before the host's list returns to its place. The selection is
    // cleared first so that nothing of the channel remains in it.
    auto restore = [&] {
        d->buffer = list_free(d->buffer);
        d->buffer = saved_buffer;
        pick_clear(d);
        if (host_id > 0)
            pick_restore(d, host_id);
    };

    kv_list found = channel_elements(d, channel);
    if (found == nullptr) {
        kisp_drawing_changed_set(ctx, 1);
        restore();
        kisp_frame_status_set(frame, KV_PICK_NOTHING_PICKED);
        return;
    }
    // The elements are taken off the display while they still look as they were drawn. They then
    // go through the buffer, because the loop needs the selection for the element in hand.
    pick_add_list(d, found, 0);
    pick_undraw(d);
    buffer_op(d, 1);
    pick_clear(d);
    buffer_op(d, 4);
    const double number = kisp_text_number(val);
    std::string code;
    while (d->pick_set != nullptr) {
        kv_element* element = first_picked(d);
        // The code is copied into a string of its own, so it stays readable while it runs,
        // whatever it does to the element.
        if (asso_text(element, KV_EV_DYN_WRITE, code)) {
            frame_text_set(frame, "OBJ", element_name(element, KV_OBJ_NAME_MAX));
            Kisp_execute(frame, code, 0);
            // Kisp_execute may load another drawing into the context, so the pointer is compared
            // before the old drawing is used again.
            if (ctx->drawing != d) {
                // The code replaced the drawing: nothing of the old one is touched.
                list_free(saved_buffer);
                kisp_frame_status_set(frame, 0);
                return;
            }
        } else {
            pick_dyna_set_value(d, &number, 1, 0);
        }
        pick_update(d);
        pick_draw(d);
        // With the flag set, each element shows its new value at once; otherwise this function
        // doesn't flush the view.
        if ((init_flags(ctx) & KV_INIT_FLUSH_CHANNEL) != 0)
            drawing_flush_view(d, init_flags(ctx));
        pick_clear(d);
        // Fetches the next elements from the buffer; a nonzero answer ends the loop.
        if (buffer_op(d, 4) != 0)
            break;
    }
    restore();
    kisp_frame_status_set(frame, 0);
    kisp_drawing_changed_set(ctx, 1);
}

// ---- Tasks
// ----------------------------------------------------------------------------------------

void bi_start_timer(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t interval = 0;
    kisp_args_int(args, 2, &interval);
    int id = 0;
    const int status = kisp_task_start(args->frame, KV_TASK_TIMER, str_arg(args, 1),
                                       static_cast<std::uint32_t>(interval), &id);
    kisp_args_int_set(args, 3, id);
    kisp_frame_status_set(args->frame, status);
}

void bi_start_work_proc(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    int id = 0;
    // Same path as a timer, with another task kind and an interval of 0.
    const int status = kisp_task_start(args->frame, KV_TASK_WORKPROC, str_arg(args, 1), 0, &id);
    kisp_args_int_set(args, 2, id);
    kisp_frame_status_set(args->frame, status);
}

// ---- Loading ------------------------------------------------------------------------------------

int view_buffer_flags(const kv_drawing* drawing) {
    // Reports which buffers the view already has, so that adapting a loaded drawing asks for the
    // same ones.
    const kv_view* view = drawing_get_view(drawing);
    if (view == nullptr)
        return 0;
    return (view->base_buffer != nullptr ? KV_BUFFER_BASE : 0) |
           (view->display_buffer != nullptr ? KV_BUFFER_DISPLAY : 0);
}

// Checks the view text, the window, the hook and the file before anything is loaded, so these
// failures leave the present drawing alone. Returns 2 when there is no regular file of the name.
int drawing_load(kv_kisp_context* ctx, const std::string& view, const std::string& name, int id) {
    std::uint32_t window = 0;
    std::uint32_t dc = 0;
    if (kisp_view_handle_decode(view, &window, &dc) != 0 ||
        platform::wnd::window_from_id(window) == nullptr)
        return KV_KISP_BAD_VIEW_TEXT;
    kv_kisp_load_hook hook = kisp_load_hook_get();
    if (hook == nullptr)
        return KV_KISP_NOT_SUPPORTED;
    // Drawing files are regular files; a pipe or a device would block the program.
    const auto path = platform::resolve_existing(name);
    std::error_code ec;
    // The error code turns a failed query into false instead of an exception.
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return 2;
    kv_drawing* d = nullptr;
    int status = hook(name.c_str(), id, &d);
    // A hook that reports success but delivers no drawing is treated as a failure too.
    if (status != 0 || d == nullptr)
        return status != 0 ? status : KV_PICK_NO_DRAWING;
    // The order matters: the drawing is configured and fitted to its view before it is redrawn,
    // and the flush then shows the finished picture.
    drawing_dyna_blink_init(d); // none blinking counts as success
    drawing_config(d);
    drawing_adapt_view(d, view_buffer_flags(d));
    drawing_redraw(d);
    const kv_view* v = drawing_get_view(d);
    // A view with a context of its own runs the start code there; otherwise the caller's context
    // is used.
    kv_kisp_context* target = v != nullptr && v->kisp != nullptr ? v->kisp : ctx;
    status = drawing_flush_view(d, init_flags(target));
    if (status != 0)
        return status;
    // With no name given, the code is looked up under KV_KISP_TAGNAME. A drawing without start
    // code is normal and counts as success.
    status = kisp_exec_code(target, nullptr, 0, 0, 0, 0, KV_EV_START, 0);
    return status == KV_KISP_NO_CODE ? 0 : status;
}

void bi_drawing_load(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kv_kisp_frame* frame = args->frame;
    kv_kisp_context* ctx = frame->context;
    // Copied because the name is needed again for the message, after loading may have run other
    // scripts.
    const std::string name = str_arg(args, 2);
    std::int32_t id = 0;
    kisp_args_int(args, 3, &id);
    const int status = drawing_load(ctx, str_arg(args, 1), name, id);
    if (status != 0) {
        std::printf("Kisp-DrawingLoad: (%s, %d, sts:%d)\n", name.c_str(), id, status);
        std::fflush(stdout);
    }
    kisp_frame_status_set(frame, status);
    kisp_drawing_changed_set(ctx, 1);
}

// Both GUP forms list four arguments, matching the positions gup reads. AttrSet is declared with
// three, though its function also looks for a fourth.
constexpr kv_kisp_builtin_row engine_builtins[] = {
    {"void ChannelUpdate(string Channel, string Val);", bi_channel_update},
    {"void AssozGet(string ObjName, int AszNr, string * AszVal);", bi_assoz_get},
    {"void GUP(string View, string Drawing, string ObjName, double DynVal);", bi_gup},
    {"void GupDyna(string View, string Drawing, string ObjName, double DynVal);", bi_gup_dyna},
    {"void StartTimer(string ObjName, int Interval, int *TaskID);", bi_start_timer},
    {"void StartWorkProc(string ObjName, int *TaskID);", bi_start_work_proc},
    {"void DrawingLoad(string View, string Name, int DrwId);", bi_drawing_load},
    {"void AttrSet(string ObjName, int AttrId, string AttrVal);", bi_attr_set},
    {"void AttrGet(string ObjName, int AttrId, string *AttrVal);", bi_attr_get},
};

} // namespace

int kisp_builtins_engine_register() {
    // The start comes first because it opens the engine-wide store. Nothing is registered if it
    // fails.
    const int status = kisp_interpreter_start();
    if (status != 0)
        return status;
    return kisp_builtins_register(engine_builtins, std::size(engine_builtins));
}

// Creates a frame holding the variables that element code expects. A null object leaves OBJ
// undefined, so that the caller can set it once the element is known. If a definition fails, the
// ones after it are skipped, the frame is freed and the caller's pointer is null again.
int kisp_frame_new_with_vars(kv_kisp_frame** frame, kv_kisp_context* context, const char* object,
                             int event) {
    int status = kisp_frame_new(frame, context);
    // A null context is caught by kisp_frame_new, so it can be used without a test from here on.
    if (status != 0)
        return status;
    kv_kisp_frame* f = *frame;
    const std::int32_t code = event;
    status = frame_text_set(f, "VIEW", view_text(context->drawing));
    if (status == 0)
        status = frame_text_set(f, "PIC", drawing_path(context->drawing));
    if (status == 0 && object != nullptr)
        status = frame_text_set(f, "OBJ", object);
    if (status == 0)
        status = Variable_define(f->store, "ACODE", KV_KISP_HOST_FLAGS, &code, KV_VT_INT);
    // VAL starts empty so that code can refer to it for events that carry no value.
    if (status == 0)
        status = frame_text_set(f, "VAL", "");
    if (status != 0) {
        kisp_frame_free(frame);
        return KV_KISP_NO_MEMORY;
    }
    return 0;
}

// The text is copied before kisp_names_end, so it doesn't depend on the selection. An unknown name
// and an element without code for the event give the same answer.
int kisp_element_code(kv_kisp_context* context, const char* name, int event, std::string& code) {
    kv_kisp_names names;
    int status = kisp_names_begin(names, context, name, KV_NAME_EXACT);
    if (status != 0)
        return KV_KISP_NO_CODE;
    kv_element* element = first_picked(names.drawing);
    status = element != nullptr && asso_text(element, event, code) ? 0 : KV_KISP_NO_CODE;
    kisp_names_end(names);
    return status;
}

// Finds an element by name or by position, runs its code for the event and returns the status.
// Messages end up in the context's list, since the frame doesn't outlast the call. A null name
// stands for KV_KISP_TAGNAME.
int kisp_exec_code(kv_kisp_context* context, const char* name, int by_position, int x, int y,
                   int depth, int event, int flags) {
    if (context == nullptr)
        return KV_VAR_NULL;
    kv_drawing* d = context->drawing;
    const char* given = name != nullptr ? name : KV_KISP_TAGNAME;
    if (d == nullptr)
        return by_position != 0 ? static_cast<int>(KV_PICK_NOTHING_PICKED) : KV_KISP_NO_CODE;
    kv_kisp_frame* frame = nullptr;
    // Made before the selection is touched, so a failure can return with nothing to restore. By
    // position the name isn't known yet, and OBJ is left out for now.
    int status =
        kisp_frame_new_with_vars(&frame, context, by_position != 0 ? nullptr : given, event);
    if (status != 0)
        return status;
    // The element is the selection while its code runs; the host's comes back afterwards.
    int host_id = 0;
    if (pick_store(d, &host_id) != 0)
        host_id = 0;
    pick_clear(d);
    std::string code;
    if (by_position == 0) {
        status = pick_by_name(d, given, 0) == 0 ? 0 : KV_KISP_NO_CODE;
    } else {
        // The nearest element is tried first; only if there is none does an element that surrounds
        // the point count.
        status = pick_nearest(d, x, y, depth, 0);
        if (status != 0)
            status = pick_inside(d, x, y, depth, 0);
        if (status == 0)
            frame_text_set(frame, "OBJ", element_name(first_picked(d), KV_OBJ_NAME_MAX));
    }
    if (status == 0 && !asso_text(first_picked(d), event, code))
        status = KV_KISP_NO_CODE;
    // Entered even when there is no code to run, so that the leave at the end always has its
    // partner. If the script frees the context, the release waits until then, and the lines after
    // the execution can still use it.
    kisp_context_enter(context);
    if (status == 0) {
        status = Kisp_execute(frame, code, flags | KV_EXEC_COPY);
        if (status != 0)
            kisp_msg_add(
                frame->messages,
                by_position != 0
                    ? platform::format("Error %d at _kisp_exec_code_by_pos((%d,%d), %d, %d, %d)",
                                       status, x, y, depth, event, flags)
                    : platform::format("Error %d at _kisp_exec_code_by_name(%.50s, %d, %d)", status,
                                       given, event, flags),
                status);
    }
    // Code that replaced the drawing leaves the new one untouched.
    if (context->drawing == d) {
        pick_clear(d);
        if (host_id > 0)
            pick_restore(d, host_id);
    }
    // Must come before the frame is freed, because the frame owns the list that is being moved.
    kisp_msg_list_move(context->messages, frame->messages);
    kisp_frame_free(&frame);
    // Last use of the context: if a free was requested during the run, it is deleted here.
    kisp_context_leave(context);
    return status;
}

} // namespace kelvo
