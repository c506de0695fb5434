/*
 * Carries associations between their list form and the binary and ASCII encodings, and gives
 * access to them through the element that holds them. Both readers end in push_read, which turns
 * raw bytes into an owned buffer, a list node and a key. The writers and asso_list_count_stored
 * share the stored() test, since a caller puts the count into the file before the data and a
 * writer fails when its own tally differs. The search over elements descends into containers with
 * an explicit stack.
 */
#include "engine/core/klv_asso.h"

#include "engine/core/asso.h"
#include "engine/core/element.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/tokens.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo {

namespace {

constexpr std::uint32_t TRANSIENT_BIT = 1u << 12;

bool stored(std::uint32_t key) {
    return (key & TRANSIENT_BIT) == 0;
}

// Pushes an association read from a file in front of the list: a heap copy of the data with a
// NUL behind it, under a key that is never transient.
bool push_read(kv_list* list, int number, int flags, const char* data, int length) {
    const auto n = static_cast<std::size_t>(length);
    char* buffer = static_cast<char*>(std::malloc(n + 1));
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, data, n);
    buffer[n] = '\0';
    const kv_list head = list_push(*list, reinterpret_cast<std::uintptr_t>(buffer));
    // An unchanged head means that list_push added no node, so the buffer still belongs to this
    // function and is released here.
    if (head == *list) {
        std::free(buffer);
        return false;
    }
    // The key is rebuilt from its parts rather than taken over from the file: the mask drops a
    // transient flag found there, so the association is written again at the next save.
    list_key_set(head, asso_key(number, flags & KV_ASSO_NOT_COPIED, length));
    *list = head;
    return true;
}

} // namespace

int asso_list_read_bin(kv_list* list, platform::BinaryFile& file, int count) {
    if (list == nullptr)
        return 0;
    std::string data;
    for (int i = 0; i < count; ++i) {
        std::uint32_t key = 0;
        if (!file.read_u32(key))
            return 0;
        // The length is the upper half of the 32-bit key and so lies in 0..65535 without a check:
        // key 0x00050007 announces 5 bytes.
        const int length = asso_key_length(key);
        if (!klv_read_bytes(file, static_cast<std::size_t>(length), data) ||
            !push_read(list, asso_key_number(key), asso_key_flags(key), data.data(), length))
            return 0;
    }
    return 1;
}

int asso_list_read_asc(kv_list* list, platform::TextFile& file, int count) {
    if (list == nullptr)
        return 0;
    std::vector<char> data;
    for (int i = 0; i < count; ++i) {
        std::int64_t number = 0;
        std::int64_t flags = 0;
        std::int64_t length = 0;
        // The wide range accepts a 32-bit value in signed or unsigned spelling. Number and flags
        // are then cut to their bits, so flags of -1 become 3, while the length must be in range
        // as it stands.
        if (!klv_read_integer_in(file, -2147483648LL, 4294967295LL, number) ||
            !klv_read_integer_in(file, -2147483648LL, 4294967295LL, flags) ||
            !klv_read_integer_in(file, 0, KV_ASSO_MAX_LENGTH, length))
            return 0;
        // One byte more than announced is read, so data that decode to more bytes are told
        // apart from data of the right length.
        const auto n = static_cast<std::size_t>(length);
        data.resize(n + 2);
        bool end = false;
        const std::size_t got = tok_read(file, data.data(), n + 1, end);
        // With 3 bytes announced, 4 are asked for: data of 4 bytes give got = 4 and are refused,
        // where a request for 3 could not show the surplus.
        if (end || got != n ||
            !push_read(list, static_cast<int>(number & KV_ASSO_NUMBER_MASK),
                       static_cast<int>(flags & 3), data.data(), static_cast<int>(length)))
            return 0;
    }
    return 1;
}

int asso_list_count_stored(kv_list list) {
    int n = 0;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node))
        n += stored(list_key(node)) ? 1 : 0;
    return n;
}

int asso_list_write_bin(kv_list list, platform::BinaryFile& file, int count) {
    int written = 0;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const std::uint32_t key = list_key(node);
        if (!stored(key))
            continue;
        const auto length = static_cast<std::size_t>(asso_key_length(key));
        if (!file.write_u32(key) ||
            !file.write_bytes(reinterpret_cast<const void*>(list_value(node)), length))
            return 0;
        ++written;
    }
    // The caller has already stored count in the file, so a different tally is a failure, although
    // the associations are out by then. An empty list succeeds only with a count of 0.
    return written == count ? 1 : 0;
}

int asso_list_write_asc(kv_list list, platform::TextFile& file, int count) {
    int written = 0;
    std::string line;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        const std::uint32_t key = list_key(node);
        if (!stored(key))
            continue;
        const int length = asso_key_length(key);
        line = "   ";
        klv_append_integer(line, asso_key_number(key));
        line += ' ';
        klv_append_integer(line, asso_key_flags(key));
        line += ' ';
        klv_append_integer(line, length);
        line += ' ';
        bool error = false;
        if (!file.write(line))
            return 0;
        tok_write_quoted(file,
                         std::string_view(reinterpret_cast<const char*>(list_value(node)),
                                          static_cast<std::size_t>(length)),
                         error);
        if (error || !file.put('\n'))
            return 0;
        ++written;
    }
    return written == count ? 1 : 0;
}

int elem_asso_set(kv_element* element, int number, int flags, const void* data, int length,
                  int replace) {
    if (element == nullptr)
        return 0;
    kv_element_extra* extra = elem_extra(element);
    if (extra == nullptr)
        return 0;
    const int answer =
        asso_set(&extra->asso, number, data, flags, length, replace, &element->asso_count);
    elem_extra_settle(element);
    return answer;
}

int elem_asso_get(const kv_element* element, int number, int* flags, void** data, int* length) {
    if (element == nullptr)
        return 0;
    // asso_get takes data before flags, the reverse of this function's order, so the two change
    // places here.
    return asso_get(elem_asso_list(element), number, data, flags, length);
}

kv_list elem_list_select_asso(kv_list list, kv_list result, int number, kv_asso_test test,
                              std::uintptr_t argument) {
    // Depth first without recursion: the stack holds the node to go on with in each outer list.
    std::vector<kv_list_node*> resume;
    kv_list_node* node = list;
    for (;;) {
        if (node == nullptr) {
            if (resume.empty())
                break;
            node = resume.back();
            resume.pop_back();
            continue;
        }
        auto* element = reinterpret_cast<kv_element*>(list_value(node));
        node = list_next(node);
        // An invalid element is passed over together with its contents, while a valid container
        // without a match is still searched.
        if (element == nullptr || elem_is_valid(element) == 0)
            continue;
        void* data = nullptr;
        if (asso_get(elem_asso_list(element), number, &data, nullptr, nullptr) != 0 &&
            (test == nullptr || test(data, argument) != 0))
            result = list_push(result, reinterpret_cast<std::uintptr_t>(element));
        kv_list contained = nullptr;
        if (elem_get_sublist(element, &contained, 0, 0) == 1) {
            // node is already the container's successor, or null when the container came last, in
            // which case the loop pops once more. Containers are pushed before their contents: A,
            // B holding C, and D, all matching an empty result, come out as D, C, B, A.
            resume.push_back(node);
            node = contained;
        }
    }
    return result;
}

} // namespace kelvo
