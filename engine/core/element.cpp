// The life cycle of element records: allocating, creating, copying and freeing them, and the
// flags as they are stored in files.
#include "engine/core/element.h"

#include "engine/core/asso.h"
#include "engine/core/elem_names.h"
#include "engine/core/elem_ops.h"
#include "engine/core/error_report.h"
#include "engine/core/spatial_index.h"

#include <cstring>
#include <new>

namespace kelvo {

std::uint16_t elem_flags_from_file(std::uint16_t stored) {
    // Other writers mark elements of a frozen layer with all bits set (or all but the dynamics
    // bit); such an element is hidden and has no dynamics record behind it.
    if (stored == 0xFFFF || stored == 0xBFFF)
        return 0x8801;
    // Stored bits 12, 13 and 15 are copied down to bits 8, 9 and 11, on top of any already set
    // there. For example 0x8001 shifted gives 0x0800, and the result is 0x8801; 0x4001 gives
    // 0x0400, which the mask drops, so it stays 0x4001.
    const auto flags = static_cast<std::uint16_t>(stored | ((stored >> 4) & 0x0B00));
    if ((flags & KV_FLAG_RT_NOT_PICKABLE) != 0)
        elem_note_pick_bar();
    return flags;
}

// Run-time bits are not stored, so what a display filter did to them is not written as a lasting
// state.
std::uint16_t elem_flags_for_file(std::uint16_t flags) {
    return static_cast<std::uint16_t>(flags & ~KV_FLAGS_RUN_TIME);
}

namespace {

// Guards the table lookups by type; an index outside the range must not reach kv_part_layouts or
// the operation tables.
bool type_known(int type) {
    return type >= 0 && type < KV_NTYPES;
}

} // namespace

// Made on first need. The answer is null when memory runs out, so callers test it; the element
// itself must not be null.
kv_element_extra* elem_extra(kv_element* element) {
    if (element->extra == nullptr)
        element->extra = new (std::nothrow) kv_element_extra{};
    return element->extra;
}

// Deletes the record only once its name, associations and dynamics are all gone. A pointer
// obtained earlier from elem_extra may be dangling after this call.
void elem_extra_settle(kv_element* element) {
    kv_element_extra* extra = element->extra;
    if (extra != nullptr && extra->name == nullptr && extra->asso == nullptr &&
        extra->dyna == nullptr) {
        delete extra;
        element->extra = nullptr;
    }
}

// Gives an element with its type and empty parts; layer, group, id and the drawable are left to
// the caller. The record, both parts and the name share one block where the type allows it,
// otherwise each part is allocated on its own.
kv_element* elem_alloc(int type, int name_room) {
    elem_pick_settle();
    if (!type_known(type)) {
        error_report(KV_ERR_CREATE_ELEMENT, "element create", KV_ELEMENT);
        return nullptr;
    }
    const kv_part_layout* layout = kv_part_layouts[type];
    // The shared block is used only while the type's allocators are the very ones its layout
    // names. A type with other allocators takes the separate path, where its own functions make
    // and free the parts.
    if (layout != nullptr && attr_ops(type).attr_alloc == layout->attr_alloc &&
        prim_ops(type).prim_alloc == layout->prim_alloc) {
        // One byte more than the name, for the closing zero: room for 5 characters takes 6 bytes,
        // and no room takes none.
        const std::size_t name_bytes = name_room > 0 ? static_cast<std::size_t>(name_room) + 1 : 0;
        const std::size_t bytes = layout->bytes + name_bytes;
        void* block = pool_alloc(bytes);
        if (block == nullptr) {
            error_report(KV_ERR_MEMORY, "element create", type);
            return nullptr;
        }
        auto* e = ::new (block) kv_element{};
        elem_note(kv_edit_kind::created, e);
        e->type = static_cast<std::int16_t>(type);
        // A nonzero size tells elem_free that the parts lie inside the block, and is the size
        // given back to the pool. It is kept in 16 bits, so layout and name together must stay
        // below 65536.
        e->block_bytes = static_cast<std::uint16_t>(bytes);
        e->attr = static_cast<char*>(block) + layout->attr_offset;
        e->prim = static_cast<char*>(block) + layout->prim_offset;
        layout->make(e->attr, e->prim);
        if (name_bytes != 0) {
            std::memset(static_cast<char*>(block) + layout->bytes, 0, name_bytes);
            // The length is set before any text exists; elem_copy fills the zeroed room
            // afterwards.
            e->name_length = static_cast<std::int16_t>(name_room);
        }
        return e;
    }
    // The requested name room is not provided on this path, which is why elem_copy can fall back
    // to elem_name_assign.
    auto* e = new (std::nothrow) kv_element{};
    if (e == nullptr) {
        error_report(KV_ERR_MEMORY, "element create", type);
        return nullptr;
    }
    elem_note(kv_edit_kind::created, e);
    e->type = static_cast<std::int16_t>(type);
    prim_ops(type).prim_alloc(&e->prim);
    // elem_free can take a half-built element: it tests each part for null, and block_bytes is
    // still 0.
    if (e->prim == nullptr) {
        error_report(KV_ERR_CREATE_ELEMENT, "primitive", type);
        elem_free(e);
        return nullptr;
    }
    attr_ops(type).attr_alloc(&e->attr);
    if (e->attr == nullptr) {
        error_report(KV_ERR_CREATE_ELEMENT, "attribute", type);
        elem_free(e);
        return nullptr;
    }
    return e;
}

int elem_new(kv_element** out, int type, std::uint16_t layer, std::uint16_t group, std::uint32_t id,
             std::uint16_t first, std::uint16_t second, const void* first_data,
             const void* second_data, const kv_attribs* attribs) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!type_known(type)) {
        error_report(KV_ERR_CREATE_ELEMENT, "new element", KV_ELEMENT);
        return 0;
    }
    elem_pick_settle();
    auto* e = new (std::nothrow) kv_element{};
    if (e == nullptr) {
        error_report(KV_ERR_MEMORY, "new element", type);
        return 0;
    }
    elem_note(kv_edit_kind::created, e);
    e->type = static_cast<std::int16_t>(type);
    e->flags = KV_FLAG_VALID;
    e->layer = layer;
    e->group = group;
    e->id = id;
    const char* failed = nullptr;
    // The order matters: the primitive is built with the attribute part, and the drawable from the
    // primitive.
    attr_ops(type).attr_new(&e->attr, attribs);
    if (e->attr == nullptr) {
        failed = "new attribute";
    } else {
        const kv_prim_column& ops = prim_ops(type);
        ops.prim_new(&e->prim, e->attr, first, second, first_data, second_data);
        if (e->prim == nullptr) {
            failed = "new primitive";
        } else {
            ops.prim_drawable_new(&e->disp, e->prim);
            if (e->disp == nullptr)
                failed = "new drawable";
        }
    }
    // The single exit for all three steps; failed names the first that went wrong, and elem_free
    // releases whatever was made before it.
    if (failed != nullptr) {
        error_report(KV_ERR_CREATE_ELEMENT, failed, type);
        elem_free(e);
        return 0;
    }
    // Symbols and pictures are filtered by their symbol code, the first field of their part.
    if (type == KV_SYMBOL || type == KV_PICTURE)
        std::memcpy(&e->mask, e->attr, sizeof e->mask);
    *out = e;
    return 1;
}

// Null means either a null or deleted source or a failed copy. A caller that must tell them apart
// tests validity first, as elem_list_copy does.
kv_element* elem_copy(const kv_element* element, int copy_name) {
    if (element == nullptr || (element->flags & KV_FLAG_VALID) == 0)
        return nullptr;
    elem_pick_settle();
    const int type = element->type;
    const char* name = elem_name(element);
    const bool named = copy_name != 0 && element->name_length > 0 && name != nullptr;
    kv_element* c = elem_alloc(type, named ? element->name_length : 0);
    if (c == nullptr) {
        error_report(KV_ERR_MEMORY, "copy element", type);
        return nullptr;
    }
    c->flags = element->flags;
    // The copy takes over the run-time bits, so a barred source adds one more barred element to
    // count.
    if ((c->flags & KV_FLAG_RT_NOT_PICKABLE) != 0)
        elem_note_pick_bar();
    c->layer = element->layer;
    c->group = element->group;
    c->id = element->id;
    c->mask = element->mask;
    if (named && elem_name(c) != nullptr)
        std::memcpy(elem_name(c), name, static_cast<std::size_t>(element->name_length));
    else if (named)
        elem_name_assign(c, name, element->name_length);
    bool ok = true;
    if (elem_asso_list(element) != nullptr) {
        kv_element_extra* extra = elem_extra(c);
        ok = extra != nullptr;
        if (ok)
            c->asso_count =
                static_cast<std::int16_t>(asso_list_copy(elem_asso_list(element), &extra->asso));
    }
    const kv_prim_column& ops = prim_ops(type);
    // Once ok is false the later steps are skipped, and all failures meet at the one report and
    // release below.
    ok = ok && attr_ops(type).attr_copy(c->attr, element->attr) != 0 &&
         ops.prim_copy(c->prim, element->prim) != 0;
    if (ok) {
        // The drawable is made anew from the copied primitive, not copied from the source.
        ops.prim_drawable_new(&c->disp, c->prim);
        ok = c->disp != nullptr;
    }
    if (ok && elem_dyna_of(element) != nullptr) {
        kv_element_extra* extra = elem_extra(c);
        // The new dynamics record is hung on the element before it is filled, so elem_free
        // releases it if the copying fails.
        ok = extra != nullptr && (extra->dyna = dyna_new()) != nullptr &&
             dyna_copy(extra->dyna, elem_dyna_of(element)) != 0;
    }
    // An extra record that ended up holding nothing is dropped again.
    if (c->extra != nullptr)
        elem_extra_settle(c);
    if (!ok) {
        error_report(KV_ERR_CREATE_ELEMENT, "copy element", type);
        elem_free(c);
        return nullptr;
    }
    return c;
}

void elem_free(kv_element* element) {
    if (element == nullptr)
        return;
    elem_pick_settle();
    elem_note(kv_edit_kind::freed, element);
    elem_name_drop(element);
    const int type = element->type;
    const kv_prim_column& ops = prim_ops(type);
    // Taken out of the record now, as it is still needed after the destructor has run.
    const std::uint16_t block_bytes = element->block_bytes;
    if (block_bytes != 0) {
        kv_part_layouts[type]->destroy(element->attr, element->prim);
    } else {
        if (element->prim != nullptr)
            ops.prim_free(element->prim);
        if (element->attr != nullptr)
            attr_ops(type).attr_free(element->attr);
    }
    if (element->disp != nullptr)
        ops.prim_drawable_free(element->disp);
    if (kv_element_extra* extra = element->extra) {
        if (extra->asso != nullptr)
            asso_list_free(&extra->asso);
        if (extra->dyna != nullptr)
            dyna_free(&extra->dyna);
        delete extra;
    }
    if (block_bytes != 0) {
        // The record was built in place inside pool memory, so its destructor is called by hand
        // and the block returned with its size; delete fits only the separately allocated record.
        element->~kv_element();
        pool_free(element, block_bytes);
    } else {
        delete element;
    }
}

kv_list elem_list_copy(kv_list list, int copy_name) {
    kv_list copy = nullptr;
    kv_list_node* last = nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const auto* element = reinterpret_cast<const kv_element*>(list_value(node));
        if (!elem_is_valid(element))
            continue;
        kv_element* c = elem_copy(element, copy_name);
        // With last still null, the first insertion starts the new list; later ones append after
        // last, which keeps the source order without walking the copy.
        kv_list_node* added =
            c != nullptr ? list_insert_after(last, reinterpret_cast<std::uintptr_t>(c)) : nullptr;
        // The element may exist although its node does not, and then it is in no list yet, so it
        // is freed by itself before the list. Null is the answer here as well as for a source
        // without valid elements.
        if (added == nullptr) {
            elem_free(c);
            elem_list_free(copy);
            return nullptr;
        }
        if (copy == nullptr)
            copy = added;
        last = added;
    }
    return copy;
}

// The list must own its elements. A list filled by elem_list_collect_blinking only borrows them
// and must not be passed here.
void elem_list_free(kv_list list) {
    list_free_each(list,
                   [](std::uintptr_t value) { elem_free(reinterpret_cast<kv_element*>(value)); });
}

} // namespace kelvo
