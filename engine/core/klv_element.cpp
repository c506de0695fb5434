/*
 * Reads and writes drawing elements, singly and as lists, in a binary, a compact and an ASCII
 * encoding. A record holds a head, name, associations, attributes, geometry and optional dynamics;
 * the type from the head picks the attribute and geometry routines, so readers and writers must
 * keep the same order. Binary and compact share one path and differ only in the geometry routine.
 * A reader that answers null explains itself through kv_elem_stop, from which the list readers
 * tell a proper end from a failure. The nesting counter is shared by all the readers and bounds
 * their recursion.
 */
#include "engine/core/klv_element.h"

#include "engine/core/dyna.h"
#include "engine/core/elem_names.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_asso.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/record_word.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace kelvo {

namespace {

// Offsets in the head: type 0, flags 2, layer 4, group 6, id 8, mask 12, name length 16,
// association count 18. Id and mask take four bytes and the others two, which makes 20;
// read_binary and the fill step of write_binary both rely on these places.
constexpr std::size_t HEAD_BYTES = 20;

// The encodings and the pieces of a record, which name the context of an error report.
enum class Encoding { bin, cmp, asc };
// The order of the enumerators is the column order of the table in context(), as that of Encoding
// is its row order; a new piece needs a text in every row.
enum class Piece { token, data, name, asso, attr, geom, dyna };

const char* context(Encoding encoding, Piece piece) {
    static const char* const texts[3][7] = {
        {"element bin token", "element bin data", "element bin name", "element bin asso",
         "element bin attr", "element bin geom", "element bin dyna"},
        {"element cmp token", "element cmp data", "element cmp name", "element cmp asso",
         "element cmp attr", "element cmp geom", "element cmp dyna"},
        {"element asc token", "element asc data", "element asc name", "element asc asso",
         "element asc attr", "element asc geom", "element asc dyna"},
    };
    // For example cmp with geom picks row 1, column 5, "element cmp geom". The texts are static,
    // so the pointer stays valid after the call.
    return texts[static_cast<int>(encoding)][static_cast<int>(piece)];
}

// Counts the element readers active on the stack: a container's payload reads its contents
// through them, so this is the nesting depth of the record being read.
int nesting = 0;

// Counts one reader for as long as its scope lasts, so that each early return lowers the depth
// again. The counter is a plain int without locking, so elements must not be read on two threads
// at once.
class NestingGuard {
public:
    NestingGuard() { ++nesting; }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // The reader's own level is already counted, so a depth equal to the limit is still accepted.
    bool too_deep() const { return nesting > KV_ELEM_MAX_NESTING; }
};

// Callers may pass a null stop when the reason does not matter to them. byte stays -1 unless a
// foreign token byte ended the reading.
void set_stop(kv_elem_stop* stop, kv_elem_end end, int byte = -1) {
    if (stop != nullptr) {
        stop->end = end;
        stop->byte = byte;
    }
}

// Reports a refused record, frees what was built of it and answers null.
kv_element* refuse(kv_element* element, Encoding encoding, Piece piece, int where,
                   kv_elem_stop* stop) {
    // element is null when the record is refused before elem_alloc. where carries the element type
    // once that is known to be valid, and KV_ELEMENT before.
    error_report(KV_ERR_READ, context(encoding, piece), where);
    elem_free(element);
    set_stop(stop, KV_ELEM_BROKEN);
    return nullptr;
}

// A completely read element. Its display part is made at its first projection (elem_display):
// a drawing loaded and not yet shown holds none.
kv_element* finish_element(kv_element* e, kv_elem_stop* stop) {
    set_stop(stop, KV_ELEM_READ);
    return e;
}

// Little-endian fields of the head.
std::int16_t get_i16(const unsigned char* p) {
    return platform::le_load<std::int16_t>(p);
}
std::uint16_t get_u16(const unsigned char* p) {
    return platform::le_load<std::uint16_t>(p);
}
std::uint32_t get_u32(const unsigned char* p) {
    return platform::le_load<std::uint32_t>(p);
}
void put_u16(unsigned char* p, std::uint16_t v) {
    platform::le_store(p, v);
}
void put_u32(unsigned char* p, std::uint32_t v) {
    platform::le_store(p, v);
}

// Hands a dynamics container just read to the element; false when there is none or the element
// cannot take it (the container is freed).
bool read_dyna(kv_element* e, kv_dyna* dyna) {
    if (dyna == nullptr)
        return false;
    kv_element_extra* extra = elem_extra(e);
    if (extra == nullptr) {
        dyna_free(&dyna);
        return false;
    }
    extra->dyna = dyna;
    return true;
}

// Reads one record, taking the token first. Any trouble behind the token goes through refuse,
// which reports it and frees the partial element, so a caller gets either a complete element or
// null. version reaches only the attribute and geometry routines; the other parts are read alike
// for every version.
kv_element* read_binary(platform::BinaryFile& file, int version, bool compact, kv_elem_stop* stop) {
    const Encoding enc = compact ? Encoding::cmp : Encoding::bin;
    NestingGuard guard;
    std::uint8_t token = 0;
    if (!file.read_u8(token)) {
        set_stop(stop, KV_ELEM_END_INPUT);
        return nullptr;
    }
    // Not reported as an error here, because only the caller knows which byte ends its list. The
    // byte has been consumed and is handed back in stop.
    if (token != KV_ELEM_TOKEN) {
        set_stop(stop, KV_ELEM_END_BYTE, token);
        return nullptr;
    }
    unsigned char head[HEAD_BYTES];
    // Depth is tested only after the token, so a container at the deepest permitted level can
    // still read the end byte of an empty list. Testing it before read_bytes keeps the head of a
    // refused record unread.
    if (guard.too_deep() || !file.read_bytes(head, sizeof head))
        return refuse(nullptr, enc, Piece::data, KV_ELEMENT, stop);
    const int type = get_i16(head);
    // The type indexes the attribute and geometry tables below, so it has to be checked before
    // anything uses it. It is read as signed: the bytes FF FF give -1 and are refused.
    if (type < 0 || type >= KV_NTYPES)
        return refuse(nullptr, enc, Piece::data, KV_ELEMENT, stop);
    const int name_length = get_i16(head + 16);
    if (name_length < 0)
        return refuse(nullptr, enc, Piece::name, type, stop);
    const int count = get_i16(head + 18);
    if (count < 0)
        return refuse(nullptr, enc, Piece::asso, type, stop);

    // The name length goes along so that a type which keeps its parts in the element's block gets
    // room for the name there; e->name_length is then already set.
    kv_element* e = elem_alloc(type, name_length);
    if (e == nullptr) {
        // Counts as broken like a refused record, so the list readers stop without adding a report
        // of their own.
        set_stop(stop, KV_ELEM_BROKEN);
        return nullptr;
    }
    // KV_FLAG_HAS_DYNA has to survive this conversion, since the flag decides after the geometry
    // whether a dynamics record is read.
    e->flags = elem_flags_from_file(get_u16(head + 2));
    e->layer = get_u16(head + 4);
    e->group = get_u16(head + 6);
    e->id = get_u32(head + 8);
    e->mask = get_u32(head + 12);
    if (name_length > 0) {
        // Read straight into the name's buffer (at most 32767 bytes), in the element's block
        // where its type keeps its parts there.
        if ((e->name_length == 0 && !elem_name_assign(e, nullptr, name_length)) ||
            !file.read_bytes(elem_name(e), static_cast<std::size_t>(name_length)))
            return refuse(e, enc, Piece::name, type, stop);
    }
    if (count > 0) {
        kv_element_extra* extra = elem_extra(e);
        if (extra == nullptr || asso_list_read_bin(&extra->asso, file, count) == 0)
            return refuse(e, enc, Piece::asso, type, stop);
        // Set by hand because the reader pushes straight into the list, past elem_asso_set, which
        // would otherwise keep this count.
        e->asso_count = static_cast<std::int16_t>(count);
    }
    if (attr_ops(type).attr_read_bin(e->attr, file, version) == 0)
        return refuse(e, enc, Piece::attr, type, stop);
    const kv_prim_column& prim = prim_ops(type);
    // The only step in which the compact encoding departs from the binary one.
    const int geometry = compact ? prim.prim_read_cmp(e->prim, file, version)
                                 : prim.prim_read_bin(e->prim, file, version);
    if (geometry == 0)
        return refuse(e, enc, Piece::geom, type, stop);
    // Dynamics have no mark of their own in the file. The flag bit alone announces them, and a set
    // bit without a readable container makes the whole record fail.
    if ((e->flags & KV_FLAG_HAS_DYNA) != 0 && !read_dyna(e, dyna_read_bin(file)))
        return refuse(e, enc, Piece::dyna, type, stop);
    return finish_element(e, stop);
}

// The flags as a record announces them: without the run-time bits, and with the dynamics bit
// exactly when a dynamics record follows.
std::uint16_t written_flags(const kv_element* e) {
    std::uint16_t flags = elem_flags_for_file(e->flags);
    // Decided by the container and not by the bit in e->flags: a stale bit would send the reader
    // looking for dynamics in the bytes of the following record.
    if (elem_dyna_of(e) != nullptr)
        flags = static_cast<std::uint16_t>(flags | KV_FLAG_HAS_DYNA);
    else
        flags = static_cast<std::uint16_t>(flags & ~KV_FLAG_HAS_DYNA);
    return flags;
}

// Whether the writers skip the element: not valid, or a level without a valid element.
bool skipped(const kv_element* e) {
    if (elem_is_valid(e) == 0)
        return true;
    kv_list contained = nullptr;
    // Only the answer -2 leads to skipping. The other answers, such as those for elements that
    // contain nothing by their type, let the element be written.
    return elem_get_sublist(e, &contained, 1, KV_SYMBOL) == -2;
}

// Whether the name of a record to be written agrees with its length.
bool name_fits(const kv_element* e) {
    return e->name_length >= 0 && (e->name_length == 0 || elem_name(e) != nullptr);
}

// Answers 0 so that a writer can return the call directly. Unlike refuse it frees nothing, since
// the writers only borrow the element.
int write_failed(Encoding encoding, Piece piece, int where) {
    error_report(KV_ERR_WRITE, context(encoding, piece), where);
    return 0;
}

// Writes one record in the order in which read_binary takes it. A null element is a failure, while
// a skipped one succeeds without leaving a byte, so the list around it stays readable. Bytes
// written before a failure remain in the file.
int write_binary(const kv_element* e, platform::BinaryFile& file, bool compact) {
    if (e == nullptr)
        return 0;
    if (skipped(e))
        return 1;
    const Encoding enc = compact ? Encoding::cmp : Encoding::bin;
    const int type = e->type;
    // Counted in advance because the head precedes the associations; asso_list_write_bin later
    // compares its own tally with this number.
    const int count = asso_list_count_stored(elem_asso_list(e));
    if (!name_fits(e)) {
        // The token still goes out first, as a reader of the damaged file would meet it.
        if (!file.write_u8(KV_ELEM_TOKEN))
            return write_failed(enc, Piece::token, type);
        return write_failed(enc, Piece::name, type);
    }
    // The token and the head leave in one write, assembled in the file's buffer when it has
    // room.
    constexpr std::size_t RECORD_BYTES = 1 + HEAD_BYTES;
    // Fills the token and the 20 head bytes at the offsets read_binary uses, into whichever buffer
    // it is given, so both ways of writing below produce the same 21 bytes.
    const auto fill = [&](unsigned char* record) {
        record[0] = KV_ELEM_TOKEN;
        unsigned char* head = record + 1;
        put_u16(head, static_cast<std::uint16_t>(e->type));
        put_u16(head + 2, written_flags(e));
        put_u16(head + 4, e->layer);
        put_u16(head + 6, e->group);
        put_u32(head + 8, e->id);
        put_u32(head + 12, e->mask);
        put_u16(head + 16, static_cast<std::uint16_t>(e->name_length));
        put_u16(head + 18, static_cast<std::uint16_t>(count));
    };
    // write_room may answer null, and then the record is built on the stack and written as a
    // block. Room that was granted counts as written only after commit_room, so it must be filled
    // first.
    if (unsigned char* room = file.write_room(RECORD_BYTES)) {
        fill(room);
        file.commit_room(RECORD_BYTES);
    } else {
        unsigned char record[RECORD_BYTES];
        fill(record);
        if (!file.write_bytes(record, sizeof record))
            return write_failed(enc, Piece::token, type);
    }
    if (e->name_length > 0 &&
        !file.write_bytes(elem_name(e), static_cast<std::size_t>(e->name_length)))
        return write_failed(enc, Piece::name, type);
    if (asso_list_write_bin(elem_asso_list(e), file, count) == 0)
        return write_failed(enc, Piece::asso, type);
    if (attr_ops(type).attr_write_bin(e->attr, file) == 0)
        return write_failed(enc, Piece::attr, type);
    const kv_prim_column& prim = prim_ops(type);
    const int geometry =
        compact ? prim.prim_write_cmp(e->prim, file) : prim.prim_write_bin(e->prim, file);
    if (geometry == 0)
        return write_failed(enc, Piece::geom, type);
    if (elem_dyna_of(e) != nullptr && dyna_write_bin(elem_dyna_of(e), file) == 0)
        return write_failed(enc, Piece::dyna, type);
    return 1;
}

} // namespace

kv_element* elem_read_bin(platform::BinaryFile& file, int version, kv_elem_stop* stop) {
    return read_binary(file, version, false, stop);
}

kv_element* elem_read_cmp(platform::BinaryFile& file, int version, kv_elem_stop* stop) {
    return read_binary(file, version, true, stop);
}

// Reads one ASCII record, which opens with the word "ep"; the word "ee" ends a list. The fields
// come as type, flags, id, mask, layer, group, unlike the binary head, where layer and group
// precede id. As the end word is fixed, any other word is refused and reported at once, whereas
// the binary reader leaves that decision to its caller.
kv_element* elem_read_asc(platform::TextFile& file, int version, kv_elem_stop* stop) {
    constexpr Encoding enc = Encoding::asc;
    NestingGuard guard;
    kv_record_word word;
    if (!record_word_read(file, word)) {
        set_stop(stop, KV_ELEM_END_INPUT);
        return nullptr;
    }
    const std::string_view tag(word.text, static_cast<std::size_t>(word.length));
    // A cut word holds only part of what stood in the file, so it must not pass for a tag even if
    // the part kept happens to match.
    if (!word.cut && tag == "ee") {
        set_stop(stop, KV_ELEM_END_TAG);
        return nullptr;
    }
    if (word.cut || tag != "ep" || guard.too_deep())
        return refuse(nullptr, enc, Piece::data, KV_ELEMENT, stop);
    std::int16_t type = 0;
    std::int16_t flags = 0;
    std::int32_t id = 0;
    std::int32_t mask = 0;
    std::int16_t layer = 0;
    std::int16_t group = 0;
    // The range check on type sits inside the chain, so a bad type stops the reading before the
    // remaining fields are taken.
    if (!klv_read_i16(file, type) || type < 0 || type >= KV_NTYPES || !klv_read_i16(file, flags) ||
        !klv_read_i32(file, id) || !klv_read_i32(file, mask) || !klv_read_i16(file, layer) ||
        !klv_read_i16(file, group))
        return refuse(nullptr, enc, Piece::data, KV_ELEMENT, stop);

    std::int16_t name_length = 0;
    std::string name;
    if (!klv_read_i16(file, name_length) || name_length < 0 ||
        (name_length > 0 &&
         !klv_read_counted_text(file, static_cast<std::size_t>(name_length), name)))
        return refuse(nullptr, enc, Piece::name, type, stop);

    // Read before the element is made, so that the name goes into the element's block where its
    // type keeps its parts there.
    kv_element* e = elem_alloc(type, name_length);
    if (e == nullptr) {
        set_stop(stop, KV_ELEM_BROKEN);
        return nullptr;
    }
    // The file holds these fields as signed numbers and the casts restore the unsigned values: a
    // layer of 65535 is written as -1, read as -1 and turned back into 65535 here.
    e->flags = elem_flags_from_file(static_cast<std::uint16_t>(flags));
    e->id = static_cast<std::uint32_t>(id);
    e->mask = static_cast<std::uint32_t>(mask);
    e->layer = static_cast<std::uint16_t>(layer);
    e->group = static_cast<std::uint16_t>(group);
    if (name_length > 0) {
        // A nonzero length means that elem_alloc has reserved the name's place in the element's
        // block, so the bytes are copied there; otherwise the name is assigned separately.
        if (e->name_length != 0)
            std::memcpy(elem_name(e), name.data(), static_cast<std::size_t>(name_length));
        else if (!elem_name_assign(e, name.data(), name_length))
            return refuse(e, enc, Piece::name, type, stop);
    }
    // In this encoding the count follows the name instead of standing in the head. The element
    // exists by now, so a bad count must pass it to refuse to be freed.
    std::int16_t count = 0;
    if (!klv_read_i16(file, count) || count < 0)
        return refuse(e, enc, Piece::asso, type, stop);
    if (count > 0) {
        kv_element_extra* extra = elem_extra(e);
        if (extra == nullptr || asso_list_read_asc(&extra->asso, file, count) == 0)
            return refuse(e, enc, Piece::asso, type, stop);
        e->asso_count = count;
    }
    if (attr_ops(type).attr_read_asc(e->attr, file, version) == 0)
        return refuse(e, enc, Piece::attr, type, stop);
    if (prim_ops(type).prim_read_asc(e->prim, file, version) == 0)
        return refuse(e, enc, Piece::geom, type, stop);
    if ((e->flags & KV_FLAG_HAS_DYNA) != 0 && !read_dyna(e, dyna_read_asc(file)))
        return refuse(e, enc, Piece::dyna, type, stop);
    return finish_element(e, stop);
}

int elem_write_bin(const kv_element* element, platform::BinaryFile& file) {
    return write_binary(element, file, false);
}

int elem_write_cmp(const kv_element* element, platform::BinaryFile& file) {
    return write_binary(element, file, true);
}

// Writes one record in the order in which elem_read_asc takes it, with the same answers as
// write_binary: 0 for null, 1 without output for a skipped element.
int elem_write_asc(const kv_element* e, platform::TextFile& file) {
    constexpr Encoding enc = Encoding::asc;
    if (e == nullptr)
        return 0;
    if (skipped(e))
        return 1;
    const int type = e->type;
    // Tested before any output, so a name that does not agree with its length leaves no trace of
    // the record in the file.
    if (!name_fits(e))
        return write_failed(enc, Piece::name, type);
    // Head line and the opening of the name line in one piece; 16-bit fields signed, id and
    // mask as signed 32-bit numbers.
    char line[3 + 6 * KV_NUMBER_ROOM + 8];
    char* p = line;
    std::memcpy(p, "ep ", 3);
    p = klv_put_integer(p + 3, e->type);
    *p++ = ' ';
    // The cast keeps the number within what klv_read_i16 is asked to deliver: flags of 0x8000 go
    // out as -32768, not as 32768.
    p = klv_put_integer(p, static_cast<std::int16_t>(written_flags(e)));
    *p++ = ' ';
    p = klv_put_integer(p, static_cast<std::int32_t>(e->id));
    *p++ = ' ';
    p = klv_put_integer(p, static_cast<std::int32_t>(e->mask));
    *p++ = ' ';
    p = klv_put_integer(p, static_cast<std::int16_t>(e->layer));
    *p++ = ' ';
    p = klv_put_integer(p, static_cast<std::int16_t>(e->group));
    std::memcpy(p, "\n   ", 4);
    p = klv_put_integer(p + 4, e->name_length);
    // The one separator between the length and the raw bytes of the name. An empty name gets none,
    // and its line ends after the 0.
    if (e->name_length > 0)
        *p++ = ' ';
    if (!file.write(std::string_view(line, static_cast<std::size_t>(p - line))))
        return write_failed(enc, Piece::data, type);
    if (e->name_length > 0 &&
        !file.write(std::string_view(elem_name(e), static_cast<std::size_t>(e->name_length))))
        return write_failed(enc, Piece::name, type);
    const int count = asso_list_count_stored(elem_asso_list(e));
    // The head text has already been handed to the file, so the buffer can be used again for the
    // count line.
    p = line;
    std::memcpy(p, "\n   ", 4);
    p = klv_put_integer(p + 4, count);
    *p++ = '\n';
    if (!file.write(std::string_view(line, static_cast<std::size_t>(p - line))) ||
        asso_list_write_asc(elem_asso_list(e), file, count) == 0)
        return write_failed(enc, Piece::asso, type);
    if (attr_ops(type).attr_write_asc(e->attr, file) == 0)
        return write_failed(enc, Piece::attr, type);
    if (prim_ops(type).prim_write_asc(e->prim, file) == 0)
        return write_failed(enc, Piece::geom, type);
    // Tests the same condition as written_flags, which keeps the announced bit and the record that
    // follows in agreement.
    if (elem_dyna_of(e) != nullptr && dyna_write_asc(elem_dyna_of(e), file) == 0)
        return write_failed(enc, Piece::dyna, type);
    return 1;
}

namespace {

// Collects the valid elements in file order, keeping the last node, and hands them over to the
// end of *list once.
class ListBuilder {
public:
    explicit ListBuilder(kv_list* list) : list_(list) {}
    // Runs on each way out of a list reader, so elements read before a failure also reach the
    // caller's list and are not lost. Until then *list is left as it was.
    ~ListBuilder() { *list_ = list_append(*list_, head_); }
    ListBuilder(const ListBuilder&) = delete;
    ListBuilder& operator=(const ListBuilder&) = delete;

    // Takes the element over; false (the element freed) when no node can be had.
    bool add(kv_element* e) {
        // An invalid element is dropped but counts as success, so reading goes on with the next
        // record.
        if (elem_is_valid(e) == 0) {
            elem_free(e);
            return true;
        }
        // tail_ is null for the first element, and the node made then also becomes the head.
        // Inserting behind the tail keeps file order without walking the list for each element.
        kv_list_node* node = list_insert_after(tail_, reinterpret_cast<std::uintptr_t>(e));
        if (node == nullptr) {
            error_report(KV_ERR_MEMORY, "element list", e->type);
            elem_free(e);
            return false;
        }
        tail_ = node;
        if (head_ == nullptr)
            head_ = node;
        return true;
    }

private:
    kv_list* list_;
    kv_list head_ = nullptr;
    kv_list_node* tail_ = nullptr;
};

// Reads records until the byte end_byte appears where a token is expected. End of input or another
// byte there is a failure, as is a broken record; the builder hands over what was read in each
// case.
int list_read_binary(platform::BinaryFile& file, int version, bool compact, std::uint8_t end_byte,
                     kv_list* list) {
    if (list == nullptr)
        return 0;
    ListBuilder builder(list);
    for (;;) {
        kv_elem_stop stop;
        kv_element* e = read_binary(file, version, compact, &stop);
        if (e != nullptr) {
            if (!builder.add(e))
                return 0;
            continue;
        }
        if (stop.end == KV_ELEM_END_BYTE && stop.byte == end_byte)
            return 1;
        // A broken record does not get a second report here. The other endings were passed up
        // silently by read_binary and are reported now.
        if (stop.end != KV_ELEM_BROKEN)
            error_report(KV_ERR_READ, compact ? "element cmp token" : "element bin token",
                         KV_ELEMENT);
        return 0;
    }
}

// Writes the elements and then end_byte, which must differ from KV_ELEM_TOKEN, or the reader would
// take it for the start of a record. The first element that fails, a null one included, ends the
// writing without the end byte.
int list_write_binary(kv_list list, platform::BinaryFile& file, bool compact,
                      std::uint8_t end_byte) {
    for (const kv_list_node* node = list; node != nullptr; node = node->next) {
        const auto* e = reinterpret_cast<const kv_element*>(node->value);
        if (write_binary(e, file, compact) == 0)
            return 0;
    }
    if (!file.write_u8(end_byte))
        return write_failed(compact ? Encoding::cmp : Encoding::bin, Piece::token, KV_ELEMENT);
    return 1;
}

} // namespace

int elem_list_read_bin(platform::BinaryFile& file, int version, std::uint8_t end_byte,
                       kv_list* list) {
    return list_read_binary(file, version, false, end_byte, list);
}

int elem_list_read_cmp(platform::BinaryFile& file, int version, std::uint8_t end_byte,
                       kv_list* list) {
    return list_read_binary(file, version, true, end_byte, list);
}

int elem_list_read_asc(platform::TextFile& file, int version, kv_list* list) {
    if (list == nullptr)
        return 0;
    ListBuilder builder(list);
    for (;;) {
        kv_elem_stop stop;
        kv_element* e = elem_read_asc(file, version, &stop);
        if (e != nullptr) {
            if (!builder.add(e))
                return 0;
            continue;
        }
        if (stop.end == KV_ELEM_END_TAG)
            return 1;
        // From elem_read_asc this can only be the end of input before an "ee", since a wrong word
        // has already been refused and reported.
        if (stop.end != KV_ELEM_BROKEN)
            error_report(KV_ERR_READ, "element asc data", KV_ELEMENT);
        return 0;
    }
}

int elem_list_write_bin(kv_list list, platform::BinaryFile& file, std::uint8_t end_byte) {
    return list_write_binary(list, file, false, end_byte);
}

int elem_list_write_cmp(kv_list list, platform::BinaryFile& file, std::uint8_t end_byte) {
    return list_write_binary(list, file, true, end_byte);
}

int elem_list_write_asc(kv_list list, platform::TextFile& file) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const auto* e = reinterpret_cast<const kv_element*>(list_value(node));
        if (elem_write_asc(e, file) == 0)
            return 0;
    }
    // Closes the list with the word that elem_read_asc answers as KV_ELEM_END_TAG. It is written
    // for an empty list too, which therefore reads back as empty rather than as a failure.
    if (!file.write("ee\n"))
        return write_failed(Encoding::asc, Piece::data, KV_ELEMENT);
    return 1;
}

} // namespace kelvo
