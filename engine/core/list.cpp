/*
 * Builds, searches, relinks and frees singly linked lists whose nodes live in the block pool.
 * Nodes are made in node_new and given back in list_pop, so the other operations only decide where
 * to link or unlink. Functions that may change the first node return the head, and the caller must
 * store it, since the old head may be freed or no longer first. Comparing many values against a
 * long list goes through ValueCounts, with a slower walk per value as fallback. The only state
 * kept between calls here is the allocation test hook, and nothing is locked.
 */
#include "engine/core/list.h"

#include "engine/core/part_pool.h"

#include <algorithm>
#include <memory>
#include <new>

namespace kelvo {

namespace {

// Test hook: when armed, the allocation after `g_fail_countdown` successful ones is refused.
bool g_fail_armed = false;
// Allocations still to let through before the refusal; it has meaning only while g_fail_armed is
// set.
std::size_t g_fail_countdown = 0;

// The new node points at `next`, but nothing points at the node yet, so a null answer leaves the
// caller's list intact.
kv_list_node* node_new(std::uintptr_t value, kv_list_node* next) {
    if (g_fail_armed) {
        // Armed with 2, the first two calls count down to 0, the third is refused and disarms the
        // hook, and the fourth succeeds again.
        if (g_fail_countdown == 0) {
            g_fail_armed = false;
            return nullptr;
        }
        --g_fail_countdown;
    }
    // Nodes come from the engine's block pool: lists of drawings hold millions of them.
    void* block = pool_alloc(sizeof(kv_list_node));
    // The pool hands out raw memory, so the node is constructed in place; the initialisers follow
    // the field order key, value, next.
    return block != nullptr ? new (block) kv_list_node{0, value, next} : nullptr;
}

// Up to this many values of a second list are looked up by walking the list once per value;
// longer second lists are sorted and looked up in one walk.
constexpr std::size_t small_second_list = 8;

// The distinct values of a list, sorted, each with the number of times it occurs. Lets a walk
// over a long list ask "is this one of those values" in O(log m).
class ValueCounts {
public:
    // False when memory runs out; the caller then falls back to walking once per value.
    bool build(const kv_list_node* first, std::size_t m) {
        // The nothrow form turns a shortage into a null pointer. If only one array can be had, its
        // unique_ptr still releases it.
        values_.reset(new (std::nothrow) std::uintptr_t[m]);
        counts_.reset(new (std::nothrow) std::size_t[m]);
        if (!values_ || !counts_)
            return false;
        std::size_t i = 0;
        // There is no bounds check here: `m` must be the exact length of the list, or the arrays
        // are overrun or partly unset.
        for (const kv_list_node* n = first; n != nullptr; n = n->next)
            values_[i++] = n->value;
        std::sort(values_.get(), values_.get() + m);
        distinct_ = 0;
        // Folds equal neighbours together in place; distinct_ never passes `i`, so no unread value
        // is overwritten. Sorted values 3 3 5 7 7 become 3 5 7 with counts 2 1 2 and distinct_ 3.
        for (i = 0; i < m; ++i) {
            if (distinct_ > 0 && values_[distinct_ - 1] == values_[i]) {
                ++counts_[distinct_ - 1];
            } else {
                values_[distinct_] = values_[i];
                counts_[distinct_++] = 1;
            }
        }
        return true;
    }

    std::size_t distinct() const { return distinct_; }

    // The count of the value, null when the value is not among them.
    std::size_t* find(std::uintptr_t value) {
        // Only the first distinct_ entries count; what follows them is left over from the sort.
        std::uintptr_t* end = values_.get() + distinct_;
        std::uintptr_t* it = std::lower_bound(values_.get(), end, value);
        if (it == end || *it != value)
            return nullptr;
        // The pointer lets callers use counts up. A value stays findable at count 0, so they must
        // test the count as well as the pointer.
        return &counts_[static_cast<std::size_t>(it - values_.get())];
    }

private:
    std::unique_ptr<std::uintptr_t[]> values_;
    std::unique_ptr<std::size_t[]> counts_;
    std::size_t distinct_ = 0;
};

// Unlinks the node after `prev` (or the head when `prev` is null) and frees it; answers the head.
kv_list unlink_after(kv_list list, kv_list_node* prev, kv_list_node* node) {
    // With a null `prev`, `node` must be the head, and its successor becomes the new head.
    if (prev == nullptr)
        return list_pop(node);
    prev->next = list_pop(node);
    return list;
}

// Frees the first node that `match` accepts; answers the head.
template <typename Match>
kv_list remove_first(kv_list list, Match match) {
    kv_list_node* prev = nullptr;
    for (kv_list_node* node = list; node != nullptr; prev = node, node = node->next) {
        // Returning at once matters: the loop's step would otherwise read `next` from the freed
        // node.
        if (match(*node))
            return unlink_after(list, prev, node);
    }
    return list;
}

// Links a new node {key, value} between `prev` (in front when null) and `next`; false, with the
// list unchanged, when no node can be had.
bool link_keyed(kv_list& list, kv_list_node* prev, kv_list_node* next, std::uintptr_t value,
                std::uint32_t key) {
    // The successor is set at creation, so only one pointer is left to change once the allocation
    // has succeeded.
    kv_list_node* fresh = node_new(value, next);
    if (fresh == nullptr)
        return false;
    fresh->key = key;
    if (prev == nullptr)
        list = fresh;
    else
        prev->next = fresh;
    return true;
}

} // namespace

void list_test_fail_next_alloc(std::size_t successes) {
    g_fail_armed = true;
    g_fail_countdown = successes;
}

void list_test_clear_alloc_failure() {
    g_fail_armed = false;
    g_fail_countdown = 0;
}

// ---- Node creation and removal -------------------------------------------------------------

kv_list list_push(kv_list list, std::uintptr_t value) {
    kv_list_node* node = node_new(value, list);
    return node != nullptr ? node : list;
}

kv_list_node* list_insert_after(kv_list_node* node, std::uintptr_t value) {
    // Accepting a null node lets list_copy and list_move_back start a list with the same call that
    // extends one.
    kv_list_node* fresh = node_new(value, node != nullptr ? node->next : nullptr);
    if (fresh != nullptr && node != nullptr)
        node->next = fresh;
    return fresh;
}

kv_list list_insert_where(kv_list list, std::uintptr_t value, kv_list_pred pred) {
    // The head is tested apart from the rest because only an insertion in front changes the
    // answer. The null checks come first, so `pred` is not called without a node.
    if (list == nullptr || pred == nullptr || pred(list->value, value) == 0)
        return list_push(list, value);
    kv_list_node* prev = list;
    // `prev` stays on the last node that passed. With a predicate "node value < new value",
    // inserting 4 into 1 3 5 stops at 3 and gives 1 3 4 5.
    while (prev->next != nullptr && pred(prev->next->value, value) != 0)
        prev = prev->next;
    list_insert_after(prev, value); // on failure the list stays as it was
    return list;
}

kv_list_node* list_pop(kv_list_node* node) {
    if (node == nullptr)
        return nullptr;
    // Read before the block is given back, because the pool may reuse the block's bytes for its
    // free list.
    kv_list_node* next = node->next;
    // The size must equal the one given to pool_alloc: it decides between pool and heap, and
    // sanitizer builds abort on a mismatch.
    pool_free(node, sizeof(kv_list_node));
    return next;
}

kv_list_node* list_drop_next(kv_list_node* node) {
    if (node == nullptr || node->next == nullptr)
        return nullptr;
    node->next = list_pop(node->next);
    return node->next;
}

kv_list list_free(kv_list list) {
    while (list != nullptr)
        list = list_pop(list);
    return nullptr;
}

kv_list list_free_each(kv_list list, kv_list_fn fn) {
    while (list != nullptr) {
        // The node is still valid during the call, and list_pop never looks at the value, so `fn`
        // may free what the value points to.
        if (fn != nullptr)
            fn(list->value);
        list = list_pop(list);
    }
    return nullptr;
}

// ---- Access -------------------------------------------------------------------------------

kv_list_node* list_next(const kv_list_node* node) {
    return node != nullptr ? node->next : nullptr;
}

kv_list_node* list_last(kv_list list) {
    if (list == nullptr)
        return nullptr;
    while (list->next != nullptr)
        list = list->next;
    return list;
}

std::uint32_t list_key(const kv_list_node* node) {
    return node != nullptr ? node->key : 0;
}

void list_key_set(kv_list_node* node, std::uint32_t key) {
    if (node != nullptr)
        node->key = key;
}

std::uintptr_t list_value(const kv_list_node* node) {
    return node != nullptr ? node->value : 0;
}

void list_value_set(kv_list_node* node, std::uintptr_t value) {
    if (node != nullptr)
        node->value = value;
}

std::size_t list_length(kv_list list) {
    std::size_t n = 0;
    for (; list != nullptr; list = list->next)
        ++n;
    return n;
}

int list_contains(kv_list list, std::uintptr_t value) {
    for (; list != nullptr; list = list->next) {
        if (list->value == value)
            return 1;
    }
    return 0;
}

int list_contains_all(kv_list list, kv_list second) {
    const std::size_t m = list_length(second);
    ValueCounts wanted;
    // Eight values or fewer are looked up one by one, nine or more are sorted. A failed build
    // takes the slow path too, so a memory shortage costs time but not the result.
    if (m <= small_second_list || !wanted.build(second, m)) {
        for (; second != nullptr; second = second->next) {
            if (list_contains(list, second->value) == 0)
                return 0;
        }
        return 1;
    }
    // Counts distinct values, so a value repeated in the second list needs to occur only once in
    // the first. Setting its count to 0 on the first hit keeps later occurrences from lowering
    // `missing` again.
    std::size_t missing = wanted.distinct();
    for (; list != nullptr && missing > 0; list = list->next) {
        std::size_t* count = wanted.find(list->value);
        if (count != nullptr && *count > 0) {
            *count = 0;
            --missing;
        }
    }
    return missing == 0 ? 1 : 0;
}

// ---- Whole-list operations ------------------------------------------------------------------

kv_list list_append(kv_list list, kv_list second) {
    if (list == nullptr)
        return second;
    // Afterwards both heads lead into the same nodes, so only the answered list may be freed.
    if (second != nullptr)
        list_last(list)->next = second;
    return list;
}

kv_list list_splice_after_head(kv_list list, kv_list second) {
    if (list == nullptr)
        return second;
    if (second == nullptr)
        return list;
    // Must come before the next line, which overwrites the old successor. Lists 1 2 and 8 9 give 1
    // 8 9 2.
    list_last(second)->next = list->next;
    list->next = second;
    return list;
}

kv_list list_reverse(kv_list list) {
    kv_list reversed = nullptr;
    while (list != nullptr) {
        // Saved first, since relinking the node overwrites its way onward.
        kv_list_node* next = list->next;
        list->key = 0;
        list->next = reversed;
        reversed = list;
        list = next;
    }
    return reversed;
}

kv_list list_copy(kv_list list) {
    kv_list head = nullptr;
    kv_list_node* tail = nullptr;
    for (; list != nullptr; list = list->next) {
        // Extending at `tail` avoids a walk per value; in the first round `tail` is null and the
        // node stands alone as the new head.
        kv_list_node* node = list_insert_after(tail, list->value);
        if (node == nullptr)
            return list_free(head);
        if (head == nullptr)
            head = node;
        tail = node;
    }
    return head;
}

kv_list list_remove(kv_list list, std::uintptr_t value) {
    return remove_first(list, [value](const kv_list_node& n) { return n.value == value; });
}

kv_list list_move_front(kv_list list, std::uintptr_t value) {
    if (list != nullptr && list->value == value)
        return list;
    kv_list_node* prev = list;
    // Stops on the node before the first match, or on the last node when there is none; `prev` is
    // null only for an empty list.
    while (prev != nullptr && prev->next != nullptr && prev->next->value != value)
        prev = prev->next;
    if (prev == nullptr || prev->next == nullptr)
        return list_push(list, value);
    kv_list_node* node = prev->next;
    prev->next = node->next;
    node->key = 0;
    node->next = list;
    return node;
}

kv_list list_move_back(kv_list list, std::uintptr_t value) {
    kv_list_node* hit_prev = nullptr;
    kv_list_node* hit = nullptr;
    kv_list_node* last = nullptr;
    // The walk goes on past the hit because the last node is needed too. `last` trails `node` by
    // one, so at a hit it is the predecessor, and at the end the final node.
    for (kv_list_node* node = list; node != nullptr; last = node, node = node->next) {
        if (hit == nullptr && node->value == value) {
            hit = node;
            hit_prev = last;
        }
    }
    if (hit == nullptr) {
        kv_list_node* node = list_insert_after(last, value);
        // The new node is the head only if the list was empty; otherwise the head stays, whether
        // or not the allocation succeeded.
        return list == nullptr && node != nullptr ? node : list;
    }
    hit->key = 0;
    // Without this exit, a hit that is already last would be linked to itself and then cut off
    // from the list.
    if (hit == last)
        return list;
    if (hit_prev == nullptr)
        list = hit->next;
    else
        hit_prev->next = hit->next;
    last->next = hit;
    hit->next = nullptr;
    return list;
}

void list_replace_value(kv_list list, std::uintptr_t old_value, std::uintptr_t new_value) {
    for (; list != nullptr; list = list->next) {
        if (list->value == old_value) {
            list->value = new_value;
            return;
        }
    }
}

kv_list list_replace_members(kv_list list, kv_list second, std::uintptr_t new_value) {
    if (list == nullptr || second == nullptr)
        return list;
    // The replacement happens before the removals, so the new value can itself be removed: list 1
    // 2 3 with second list 1 2 and new value 2 becomes 2 2 3, then 2 3.
    list_replace_value(list, second->value, new_value);

    // Removing the first occurrence of each further value one after the other removes, for a
    // value named k times, its first k occurrences; one walk with counts does the same.
    kv_list further = second->next;
    const std::size_t m = list_length(further);
    ValueCounts doomed;
    if (m <= small_second_list || !doomed.build(further, m)) {
        for (; further != nullptr; further = further->next)
            list = list_remove(list, further->value);
        return list;
    }
    // Nodes still to remove, repeats included, so the walk ends once every named occurrence is
    // gone. A value counted twice loses its first two occurrences and keeps a third.
    std::size_t left = m;
    kv_list_node* prev = nullptr;
    kv_list_node* node = list;
    while (node != nullptr && left > 0) {
        std::size_t* count = doomed.find(node->value);
        if (count != nullptr && *count > 0) {
            --*count;
            --left;
            // Fetched before the node is freed; `prev` stays where it is, as it now precedes
            // `next`.
            kv_list_node* next = node->next;
            list = unlink_after(list, prev, node);
            node = next;
        } else {
            prev = node;
            node = node->next;
        }
    }
    return list;
}

kv_list list_replace_with_list(kv_list list, kv_list second, std::uintptr_t value) {
    if (list == nullptr)
        return second;
    kv_list_node* prev = nullptr;
    kv_list_node* hit = list;
    while (hit != nullptr && hit->value != value) {
        prev = hit;
        hit = hit->next;
    }
    if (hit == nullptr)
        return list_append(list, second);
    if (second == nullptr)
        return unlink_after(list, prev, hit);
    // The hit node is reused and keeps its key, so no allocation is needed. List 1 2 3 with second
    // list 7 8 and value 2 becomes 1 7 8 3.
    hit->value = second->value;
    kv_list rest = list_pop(second);
    list_splice_after_head(hit, rest);
    return list;
}

void list_for_each(kv_list list, kv_list_fn fn) {
    if (fn == nullptr)
        return;
    // The successor is read after `fn` returns, so `fn` must not free the node being visited.
    for (; list != nullptr; list = list->next)
        fn(list->value);
}

void list_for_each_arg(kv_list list, kv_list_fn_arg fn, void* arg) {
    if (fn == nullptr)
        return;
    for (; list != nullptr; list = list->next)
        fn(list->value, arg);
}

// ---- Key-ordered lists (ascending keys) -----------------------------------------------------

kv_list list_keyed_add(kv_list list, std::uintptr_t value, std::uint32_t* key_out) {
    // Cleared up front so that each early or failed return reports 0, which is never handed out
    // because candidates start at 1.
    if (key_out != nullptr)
        *key_out = 0;
    std::uint32_t candidate = 1;
    kv_list_node* prev = nullptr;
    kv_list_node* node = list;
    for (; node != nullptr; prev = node, node = node->next) {
        // Relies on ascending keys: the first key above the candidate proves a gap. Keys 1 2 4
        // move the candidate to 2, then 3, and 3 is linked before 4.
        if (candidate < node->key)
            break;
        // Adding 1 to this key would wrap around to 0.
        if (node->key == UINT32_MAX)
            return list; // no key left above the largest one
        candidate = node->key + 1;
    }
    if (link_keyed(list, prev, node, value, candidate) && key_out != nullptr)
        *key_out = candidate;
    return list;
}

kv_list list_keyed_set(kv_list list, std::uintptr_t value, std::uint32_t key) {
    kv_list_node* prev = nullptr;
    kv_list_node* node = list;
    // Stops at the node with the key or at the first larger one, which is also the place to
    // insert.
    while (node != nullptr && node->key < key) {
        prev = node;
        node = node->next;
    }
    if (node != nullptr && node->key == key) {
        // The former value is overwritten without being freed; a caller that owns it must fetch it
        // beforehand.
        node->value = value;
        return list;
    }
    link_keyed(list, prev, node, value, key);
    return list;
}

kv_list list_keyed_remove(kv_list list, std::uint32_t key) {
    return remove_first(list, [key](const kv_list_node& n) { return n.key == key; });
}

std::uintptr_t list_keyed_find(kv_list list, std::uint32_t key) {
    // Compares for equality without using the order, so it also works on lists whose keys are not
    // sorted.
    for (; list != nullptr; list = list->next) {
        if (list->key == key)
            return list->value;
    }
    return 0;
}

// ---- Lists of lists (values are lists) ----------------------------------------------------

kv_list list_of_lists_remove(kv_list outer, std::uintptr_t value) {
    kv_list_node* prev = nullptr;
    kv_list_node* node = outer;
    while (node != nullptr) {
        auto inner = reinterpret_cast<kv_list>(node->value);
        // An inner list that was already empty is skipped, so its outer node stays; only lists
        // emptied by this call lose theirs.
        if (inner != nullptr) {
            inner = list_remove(inner, value);
            // Stored back because removing the first inner node changes the inner head.
            node->value = reinterpret_cast<std::uintptr_t>(inner);
            if (inner == nullptr) {
                kv_list_node* next = node->next;
                outer = unlink_after(outer, prev, node);
                node = next;
                continue;
            }
        }
        prev = node;
        node = node->next;
    }
    return outer;
}

kv_list list_of_lists_free(kv_list outer) {
    while (outer != nullptr) {
        // The inner list goes first, as its head is stored in the outer node that list_pop frees
        // next.
        list_free(reinterpret_cast<kv_list>(outer->value));
        outer = list_pop(outer);
    }
    return nullptr;
}

} // namespace kelvo
