// The association list of an element in memory.
#include "engine/core/asso.h"

#include "engine/core/engine_globals.h"

#include <cstdlib>
#include <cstring>

namespace kelvo {

namespace {

// Masks for a packed key, not for a flags argument: asso_key shifts the flags left by 12, so
// KV_ASSO_TRANSIENT (1) lands on bit 12 and KV_ASSO_NOT_COPIED (2) on bit 13.
constexpr std::uint32_t TRANSIENT_BIT = 1u << 12;
constexpr std::uint32_t NOT_COPIED_BIT = 1u << 13;

void* data_of(const kv_list_node* node) {
    return reinterpret_cast<void*>(list_value(node));
}

// Hands a buffer back to the application's handler for release.
void release(const kv_list_node* node) {
    const std::uint32_t key = list_key(node);
    assoz_handler_call(asso_key_number(key), asso_key_flags(key), data_of(node),
                       asso_key_length(key), 0, 0);
}

// A number rather than a bool, so that the counting can be done by subtraction: 1 - transient(key)
// is what an association adds to the count.
int transient(std::uint32_t key) {
    return (key & TRANSIENT_BIT) != 0 ? 1 : 0;
}

} // namespace

int asso_set(kv_list* list, int number, const void* data, int flags, int length, int replace,
             std::int16_t* count) {
    if (list == nullptr || length > KV_ASSO_MAX_LENGTH)
        return 0;
    number &= KV_ASSO_NUMBER_MASK;
    kv_list_node* previous = nullptr;
    kv_list_node* node = *list;
    while (node != nullptr && asso_key_number(list_key(node)) != number) {
        previous = node;
        node = list_next(node);
    }
    // Tested before the length is looked at, so deleting an existing association needs a nonzero
    // replace too.
    if (node != nullptr && replace == 0)
        return 0;
    int change = 0; // change of the number of non-transient associations
    if (length >= 1) {
        if (data == nullptr)
            return 0;
        // A zero byte behind the data, as for associations read from a file: a search test,
        // which gets the bytes without their length, can compare a text and stop at the end.
        auto* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
        if (buffer == nullptr)
            return 0;
        std::memcpy(buffer, data, static_cast<std::size_t>(length));
        buffer[length] = '\0';
        const std::uint32_t key = asso_key(number, flags, length);
        if (node != nullptr) {
            // The new bytes are already copied at this point, so data may point into the very
            // buffer being replaced. The release must also come before the key is overwritten,
            // because it takes number, flags and length from the old key.
            release(node);
            // Transient replaced by non-transient gives 1 - 0 = 1, the reverse gives -1, and a
            // replacement of the same kind gives 0.
            change = transient(list_key(node)) - transient(key);
            list_value_set(node, reinterpret_cast<std::uintptr_t>(buffer));
            list_key_set(node, key);
        } else {
            const kv_list head = list_push(*list, reinterpret_cast<std::uintptr_t>(buffer));
            // An unchanged head means that no node was made; the buffer then belongs to no list
            // and is freed here.
            if (head == *list) {
                std::free(buffer);
                return 0;
            }
            list_key_set(head, key);
            *list = head;
            change = 1 - transient(key);
        }
    } else if (node != nullptr) {
        // The handler needs the node's key and buffer, so this precedes the unlinking. A transient
        // association was not counted and changes the count by 0, another by -1.
        release(node);
        change = transient(list_key(node)) - 1;
        if (previous == nullptr)
            *list = list_pop(node);
        else
            list_drop_next(previous);
    }
    if (count != nullptr)
        *count = static_cast<std::int16_t>(*count + change);
    return 1;
}

// Hands out the list's own buffer, not a copy: the pointer is good until the association is
// replaced, deleted or freed with the list.
int asso_get(kv_list list, int number, void** data, int* flags, int* length) {
    number &= KV_ASSO_NUMBER_MASK;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const std::uint32_t key = list_key(node);
        if (asso_key_number(key) == number) {
            if (data != nullptr)
                *data = data_of(node);
            if (flags != nullptr)
                *flags = asso_key_flags(key);
            if (length != nullptr)
                *length = asso_key_length(key);
            return 1;
        }
    }
    if (data != nullptr)
        *data = nullptr;
    if (flags != nullptr)
        *flags = 0;
    if (length != nullptr)
        *length = 0;
    return 0;
}

// Because nodes are pushed at the head, the copy has the reverse order of the source; lookups go
// by number and do not depend on it. Nodes already in *copy stay behind the new ones and are not
// counted.
int asso_list_copy(kv_list list, kv_list* copy) {
    if (copy == nullptr)
        return 0;
    int counted = 0;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const std::uint32_t key = list_key(node);
        if ((key & NOT_COPIED_BIT) != 0)
            continue;
        const std::uintptr_t duplicate = assoz_handler_call(
            asso_key_number(key), asso_key_flags(key), data_of(node), asso_key_length(key), 1, 0);
        if (duplicate == 0)
            continue;
        const kv_list head = list_push(*copy, duplicate);
        if (head == *copy) {
            // The duplicate came from the handler, so it goes back to the handler (mode 0) when no
            // node can hold it.
            assoz_handler_call(asso_key_number(key), asso_key_flags(key),
                               reinterpret_cast<void*>(duplicate), asso_key_length(key), 0, 0);
            continue;
        }
        list_key_set(head, key);
        *copy = head;
        counted += 1 - transient(key);
    }
    return counted;
}

int asso_list_free(kv_list* list) {
    if (list == nullptr)
        return 1;
    kv_list node = *list;
    while (node != nullptr) {
        // The buffer goes first, since list_pop gives up the node that holds its address and key.
        release(node);
        node = list_pop(node);
    }
    *list = nullptr;
    return 1;
}

} // namespace kelvo
