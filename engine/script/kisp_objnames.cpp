// How built-ins name elements: the host's selection ("$SYSPICK"), the scripts' own user
// selection ("$USRPICK", "$PICK" and the empty name), an exact name or a name pattern; the
// host's selection is kept intact around every built-in.
#include "engine/script/kisp.h"
#include "engine/view/pick.h"
#include "engine/view/pick_select.h"

namespace kelvo {

int kisp_names_begin(kv_kisp_names& names, kv_kisp_context* context, std::string_view name,
                     int mode) {
    names = kv_kisp_names{};
    names.context = context;
    names.drawing = context != nullptr ? context->drawing : nullptr;
    if (names.drawing == nullptr)
        return KV_PICK_NO_DRAWING;
    kv_drawing* d = names.drawing;
    bool host = false;
    if (name.starts_with("$SYSPICK")) {
        names.name = "$PICK";
        names.name += name.substr(8);
        host = true;
    } else if (name.starts_with("$USRPICK")) {
        names.name = "$PICK";
        names.name += name.substr(8);
        names.user = 1;
    } else {
        names.name.assign(name);
        names.user = name.empty() || name.starts_with("$PICK") ? 1 : 0;
    }
    if (!host && (names.user != 0 || mode != KV_NAME_ATTR)) {
        names.stored = 1;
        if (pick_store(d, &names.host_id) != 0)
            names.host_id = 0;
        pick_clear(d);
        if (names.user != 0 && context->user_pick > 0) {
            pick_restore(d, static_cast<int>(context->user_pick));
            context->user_pick = 0;
        }
    }
    if (mode != KV_NAME_ATTR && !names.name.empty()) {
        const bool set = mode == KV_NAME_PATTERN || names.name.starts_with("$PICK");
        names.status = pick_by_name(d, names.name.c_str(), set ? 1 : 0);
    }
    return 0;
}

void kisp_names_end(kv_kisp_names& names) {
    kv_drawing* d = names.drawing;
    if (d == nullptr)
        return;
    if (names.user != 0) {
        // The user selection is stored afresh; an empty one is none.
        int id = 0;
        names.context->user_pick = pick_store(d, &id) == 0 ? id : 0;
    }
    if (names.stored != 0) {
        pick_clear(d);
        if (names.host_id > 0)
            pick_restore(d, names.host_id);
    }
    names.drawing = nullptr;
}

const char* kisp_names_pattern(const kv_kisp_names& names) {
    return names.name.starts_with("$PICK") ? nullptr : names.name.c_str();
}

} // namespace kelvo
