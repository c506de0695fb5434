// The dynamics container: one optional record per kind, every record handled through its kind's
// column of the dynamics table.
#include "engine/core/dyna.h"

#include "engine/core/elem_ops.h"
#include "engine/core/record_word.h"
#include "engine/types/dyna_columns.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <new>

namespace kelvo {

namespace {

// Kinds count from 0, so -1 can never be taken for one. Both writers put it after the last
// payload, and read_kinds stops at it.
constexpr std::int32_t END_MARK = -1;

// KV_DYNA_NKINDS is 12, so 0 and 11 pass while -1 and 12 fail. Kind numbers from callers and from
// files are tested here before they index the slots or the table.
bool kind_known(int kind) {
    return kind >= 0 && kind < KV_DYNA_NKINDS;
}

} // namespace

// The empty braces matter: they set every slot to null, and the rest of the container code takes
// any slot that is not null for a live record.
kv_dyna* dyna_new() {
    return new (std::nothrow) kv_dyna{};
}

void dyna_free(kv_dyna** address) {
    if (address == nullptr || *address == nullptr)
        return;
    kv_dyna* d = *address;
    // The records go before the container, because its slots hold the pointers needed to free
    // them.
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (d->slots[k] != nullptr)
            dyna_ops(k).dynop_free(&d->slots[k]);
    }
    delete d;
    *address = nullptr;
}

int dyna_copy(kv_dyna* destination, const kv_dyna* source) {
    if (destination == nullptr || source == nullptr)
        return 0;
    destination->reserved = source->reserved;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        const kv_dyna_column& ops = dyna_ops(k);
        // A record already in the slot is freed before dynop_alloc stores a new pointer over it.
        if (destination->slots[k] != nullptr)
            ops.dynop_free(&destination->slots[k]);
        if (source->slots[k] == nullptr)
            continue;
        ops.dynop_alloc(&destination->slots[k]);
        if (destination->slots[k] == nullptr)
            return 0;
        if (ops.dynop_copy(destination->slots[k], source->slots[k]) == 0) {
            // The half-copied record goes at once, while the kinds copied before it stay. If kind
            // 4 fails after kinds 0 and 3, the destination is left with complete records 0 and 3
            // for dyna_free.
            ops.dynop_free(&destination->slots[k]);
            return 0;
        }
    }
    return 1;
}

int dyna_has_kind(const kv_dyna* dyna, int kind) {
    return dyna != nullptr && kind_known(kind) && dyna->slots[kind] != nullptr ? 1 : 0;
}

int dyna_kind_set(kv_dyna* dyna, int kind, std::int32_t count, const kv_point* parameters) {
    if (dyna == nullptr || !kind_known(kind))
        return 0;
    const kv_dyna_column& ops = dyna_ops(kind);
    // The new record is made first, so that a failure leaves the old one in place.
    void* fresh = nullptr;
    // No answer is read from dynop_new: a pointer that is still null afterwards is the sign of
    // failure.
    ops.dynop_new(&fresh, count, parameters);
    if (fresh == nullptr)
        return 0;
    if (dyna->slots[kind] != nullptr)
        ops.dynop_free(&dyna->slots[kind]);
    dyna->slots[kind] = fresh;
    return 1;
}

// The answer tells about the container, not the removal. With kinds 3 and 9 present, removing 3
// answers 0 and then removing 9 answers 1, which elem_dyna_remove takes as the signal to drop the
// container.
int dyna_kind_remove(kv_dyna* dyna, int kind) {
    if (dyna_has_kind(dyna, kind) == 0)
        return 0;
    dyna_ops(kind).dynop_free(&dyna->slots[kind]);
    // The slot has to be null before the scan below, which would otherwise count the freed record
    // as present.
    dyna->slots[kind] = nullptr;
    for (void* slot : dyna->slots) {
        if (slot != nullptr)
            return 0;
    }
    return 1;
}

int dyna_params_get(const kv_dyna* dyna, int kind, std::int32_t capacity, std::int32_t* count,
                    kv_point* parameters) {
    if (dyna_has_kind(dyna, kind) == 0)
        return KV_DYNA_PARAMS_ABSENT;
    std::int32_t n = 0;
    // A null buffer is passed on with capacity 0, so a caller can ask for the count first and then
    // bring dyna_params_room(count) points: 9 for a count of 4, 6 for a count of 2.
    const int fit = dyna_ops(kind).dynop_get(dyna->slots[kind],
                                             parameters != nullptr ? capacity : 0, &n, parameters);
    if (count != nullptr)
        *count = n;
    return fit != 0 ? KV_DYNA_PARAMS_DONE : KV_DYNA_PARAMS_NO_ROOM;
}

int dyna_get_value(const kv_dyna* dyna, double value[2]) {
    if (dyna == nullptr)
        return 0;
    int kind = -1;
    if (dyna->slots[KV_DYNA_MOVE_XY] != nullptr) {
        kind = KV_DYNA_MOVE_XY;
    } else {
        // The kind < 0 condition ends the loop at the first filled slot. Kinds 3 and 5 together
        // give the value of kind 3; adding kind 9 would give its pair instead.
        for (int k = 0; k < KV_DYNA_NKINDS && kind < 0; ++k) {
            if (dyna->slots[k] != nullptr)
                kind = k;
        }
    }
    if (kind < 0)
        return 0;
    // The preset 0.0 is what the caller receives as second value from a kind that has only one.
    double pair[2] = {0.0, 0.0};
    dyna_ops(kind).dynop_get_value(dyna->slots[kind], pair);
    value[0] = pair[0];
    value[1] = pair[1];
    return 1;
}

void dyna_translate(kv_dyna* dyna, double dx, double dy) {
    if (dyna == nullptr)
        return;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (dyna->slots[k] != nullptr)
            dyna_ops(k).dynop_translate(dyna->slots[k], dx, dy);
    }
}

void dyna_transform(kv_dyna* dyna, const kv_matrix& m) {
    if (dyna == nullptr)
        return;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (dyna->slots[k] != nullptr)
            dyna_ops(k).dynop_transform(dyna->slots[k], m);
    }
}

int dyna_apply_value(kv_dyna* dyna, const double* value, int values, std::int32_t extra,
                     kv_element* element, std::int32_t tick) {
    if (dyna == nullptr || value == nullptr)
        return 0;
    // The kv_dyna_apply answers are separate bits, so one kind answering 1 and another answering 2
    // give 3, and the caller can act on both.
    int answer = KV_DYNA_UNCHANGED;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (dyna->slots[k] == nullptr)
            continue;
        const kv_dyna_column& ops = dyna_ops(k);
        if (k == KV_DYNA_MOVE_XY && values < 2) {
            // One value given: the two-value kind keeps its second one.
            double pair[2] = {0.0, 0.0};
            // This loads the current pair, of which only the first value is then replaced: 7
            // applied to a current (3, 4) becomes (7, 4).
            ops.dynop_get_value(dyna->slots[k], pair);
            pair[0] = value[0];
            answer |= ops.dynop_apply(dyna->slots[k], pair, extra, element, tick);
        } else {
            // The number of values is not passed on, so a kind other than 9 must read value[0]
            // alone; there may be no second double behind it.
            answer |= ops.dynop_apply(dyna->slots[k], value, extra, element, tick);
        }
    }
    return answer;
}

namespace {

// Whether the kind's column is the built-in one, whose records the extra entries understand
// (tests may put columns of their own in its place).
bool builtin_kind(int kind) {
    // The addresses of the columns are compared, not their contents. dyna3_blink_step and
    // dyna10_draw receive the record as a bare void pointer, so a record made by another column
    // must not reach them.
    return &dyna_ops(kind) == kv_builtin_op_tables.dyna[kind];
}

} // namespace

int dyna_blink_step(kv_dyna* dyna) {
    if (dyna_has_kind(dyna, KV_DYNA_BLINK) == 0 || !builtin_kind(KV_DYNA_BLINK))
        return 0;
    return dyna3_blink_step(dyna->slots[KV_DYNA_BLINK]);
}

void dyna_draw_clipped(kv_dyna* dyna, kv_element* element, void* display, kv_view* view,
                       void (*draw)(void* display, kv_view* view)) {
    if (dyna_has_kind(dyna, KV_DYNA_FILL) == 0 || !builtin_kind(KV_DYNA_FILL)) {
        draw(display, view);
        return;
    }
    dyna10_draw(dyna->slots[KV_DYNA_FILL], element, display, view, draw);
}

// ---- Stored forms ------------------------------------------------------------------------

namespace {

// Reads the kind list that follows the reserved word: each kind number, a record made for it and
// its payload, up to the end mark. Answers false for anything else.
template <class NextKind, class ReadPayload>
bool read_kinds(kv_dyna* dyna, NextKind next_kind, ReadPayload read_payload) {
    // No count is stored, so the end mark alone ends the list successfully. Each further pass must
    // fill an empty slot, which limits the loop to twelve records even for broken input.
    for (;;) {
        std::int32_t kind = 0;
        if (!next_kind(kind))
            return false;
        if (kind == END_MARK)
            return true;
        // A repeated kind is refused before dynop_alloc, which would otherwise overwrite the
        // pointer to the first record.
        if (!kind_known(kind) || dyna->slots[kind] != nullptr)
            return false;
        const kv_dyna_column& ops = dyna_ops(kind);
        ops.dynop_alloc(&dyna->slots[kind]);
        // After a refused payload the record stays in its slot, and the reader that called frees
        // it with the whole container.
        if (dyna->slots[kind] == nullptr || read_payload(ops, dyna->slots[kind]) == 0)
            return false;
    }
}

} // namespace

kv_dyna* dyna_read_bin(platform::BinaryFile& file) {
    kv_dyna* dyna = dyna_new();
    if (dyna == nullptr)
        return nullptr;
    const bool ok =
        file.read_i32(dyna->reserved) &&
        read_kinds(
            dyna, [&](std::int32_t& kind) { return file.read_i32(kind); },
            [&](const kv_dyna_column& ops, void* r) { return ops.dynop_read_bin(r, file); });
    // dyna_free also clears the local pointer, so the return below answers null for a broken
    // record.
    if (!ok)
        dyna_free(&dyna);
    return dyna;
}

kv_dyna* dyna_read_asc(platform::TextFile& file) {
    if (!record_word_is(file, "dp"))
        return nullptr;
    kv_dyna* dyna = dyna_new();
    if (dyna == nullptr)
        return nullptr;
    int reserved = 0;
    const bool ok =
        file.scanf("%d", &reserved) == 1 &&
        read_kinds(
            dyna,
            [&](std::int32_t& kind) {
                int k = 0;
                // A word or the end of the file where a number is due gives a result other than 1
                // and so fails the whole record.
                if (file.scanf("%d", &k) != 1)
                    return false;
                kind = k;
                return true;
            },
            [&](const kv_dyna_column& ops, void* r) { return ops.dynop_read_asc(r, file); });
    if (!ok) {
        dyna_free(&dyna);
        return nullptr;
    }
    dyna->reserved = reserved;
    return dyna;
}

int dyna_write_bin(const kv_dyna* dyna, platform::BinaryFile& file) {
    if (dyna == nullptr || !file.write_i32(dyna->reserved))
        return 0;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (dyna->slots[k] == nullptr)
            continue;
        // The number goes before the payload because the reader needs it to choose the column that
        // reads the payload. On a failure, what was written so far stays in the file.
        if (!file.write_i32(k) || dyna_ops(k).dynop_write_bin(dyna->slots[k], file) == 0)
            return 0;
    }
    // The mark is written for an empty container too: its stored form is the reserved word
    // followed by -1.
    return file.write_i32(END_MARK) ? 1 : 0;
}

int dyna_write_asc(const kv_dyna* dyna, platform::TextFile& file) {
    if (dyna == nullptr || file.printf("dp %d\n", static_cast<int>(dyna->reserved)) < 0)
        return 0;
    for (int k = 0; k < KV_DYNA_NKINDS; ++k) {
        if (dyna->slots[k] == nullptr)
            continue;
        if (file.printf("   %d\n", k) < 0 || dyna_ops(k).dynop_write_asc(dyna->slots[k], file) == 0)
            return 0;
    }
    return file.printf("   %d\n", static_cast<int>(END_MARK)) < 0 ? 0 : 1;
}

} // namespace kelvo
