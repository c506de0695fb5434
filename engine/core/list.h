// The engine's one kind of collection: a singly linked list of nodes holding a key and a value.
//
// Element lists of a drawing, selections, stored selections keyed by id, association lists,
// drawings and views of the session and script variables are all kept in these lists. A list is a
// pointer to its first node; null is the empty list. The list never owns its values: freeing a
// list frees its nodes only, unless a function is handed in that frees the values.
//
// Every operation that can change the first node takes the list by value and returns the new
// first node; the caller stores it back. Every operation accepts the empty list and null nodes.
//
// Running out of memory never loses a list: a creating operation that cannot get a node leaves
// its list exactly as it was (see each operation for what it answers then).
//
// Cost: n is the length of the list, m the length of the second list. Each operation states the
// nodes it walks; none walks a list more than a constant number of times.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo {

struct kv_list_node {
    std::uint32_t key;    // 0 unless set; keyed lists keep their nodes in ascending key order
    std::uintptr_t value; // a pointer or an integer; never owned by the list
    kv_list_node* next;   // the following node, null at the end
};

using kv_list = kv_list_node*;

// Predicate of list_insert_where: nonzero while the walk goes on past the node.
using kv_list_pred = std::int16_t (*)(std::uintptr_t node_value, std::uintptr_t new_value);
using kv_list_fn = void (*)(std::uintptr_t value);
using kv_list_fn_arg = void (*)(std::uintptr_t value, void* arg);

// ---- Node creation and removal -------------------------------------------------------------

// New node {key 0, value} in front; answers it as the new head. When no node can be had the
// unchanged list is answered, so storing the answer back never loses the list (a caller that
// must know compares the answer with the old head). O(1).
kv_list list_push(kv_list list, std::uintptr_t value);

// New node {key 0, value} linked directly after the node, or standing alone for a null node.
// Answers the new node, null when no node can be had (the list is then unchanged). O(1).
kv_list_node* list_insert_after(kv_list_node* node, std::uintptr_t value);

// Walks from the head while pred(node value, value) answers nonzero and inserts the value before
// the first node where it answers 0, at the end when there is none; an empty list or a head that
// fails gets the value in front. A null predicate counts as answering 0. Answers the head (the
// unchanged list when no node can be had). O(n).
kv_list list_insert_where(kv_list list, std::uintptr_t value, kv_list_pred pred);

// Frees the node; answers its successor (null for a null node). O(1).
kv_list_node* list_pop(kv_list_node* node);

// Frees the node's successor and links the node to the one after it; answers the node's new
// successor (null for a null node or a node without successor). O(1).
kv_list_node* list_drop_next(kv_list_node* node);

// Frees every node; answers null. O(n).
kv_list list_free(kv_list list);

// Calls fn(value) on each value in order and frees each node after its call; answers null. A null
// function frees the nodes only. O(n).
kv_list list_free_each(kv_list list, kv_list_fn fn);

// ---- Access -------------------------------------------------------------------------------

// Successor; null for null. O(1).
kv_list_node* list_next(const kv_list_node* node);
// Last node; null for the empty list. O(n).
kv_list_node* list_last(kv_list list);
// The node's key, 0 for null / sets it (nothing for null). O(1).
std::uint32_t list_key(const kv_list_node* node);
void list_key_set(kv_list_node* node, std::uint32_t key);
// The node's value, 0 for null / sets it (nothing for null). O(1).
std::uintptr_t list_value(const kv_list_node* node);
void list_value_set(kv_list_node* node, std::uintptr_t value);
// Number of nodes. O(n).
std::size_t list_length(kv_list list);
// 1 when some node holds the value, else 0. O(n), stops at the first hit.
int list_contains(kv_list list, std::uintptr_t value);
// 1 when every value of the second list is in the list (1 for an empty second list), else 0.
// O(n + m) walks; a long second list is sorted first, O(m log m + n log m), so big selections
// never walk the list once per value.
int list_contains_all(kv_list list, kv_list second);

// ---- Whole-list operations ------------------------------------------------------------------

// Links the second list behind the last node of the first; answers the first (the second when
// the first is empty). O(n).
kv_list list_append(kv_list list, kv_list second);

// Links the second list between the head of the first and its old successor; answers the head
// (the second list when the first is empty, the first when the second is empty). O(m).
kv_list list_splice_after_head(kv_list list, kv_list second);

// The same values in reverse order with every key 0; answers the new head. The nodes are
// relinked in place, so no memory is needed and nothing can fail. O(n).
kv_list list_reverse(kv_list list);

// New list of the same values in the same order, keys 0. When memory runs out the partial copy
// is freed and null is answered; the list itself is never touched. O(n).
kv_list list_copy(kv_list list);

// Frees the first node holding the value; answers the head (the unchanged list when absent).
// O(n), stops at the hit.
kv_list list_remove(kv_list list, std::uintptr_t value);

// The value ends up in front with key 0: unchanged when the head already holds it; else the
// node of its first occurrence is moved to the front, or a new node is pushed when it is absent.
// Answers the head; when a new node cannot be had the unchanged list. O(n), one walk.
kv_list list_move_front(kv_list list, std::uintptr_t value);

// The value ends up at the end with key 0: the node of its first occurrence is moved there, or a
// new node is appended when it is absent. Answers the head; when a new node cannot be had the
// unchanged list. O(n), one walk.
kv_list list_move_back(kv_list list, std::uintptr_t value);

// The first node holding the old value takes the new value. O(n), stops at the hit.
void list_replace_value(kv_list list, std::uintptr_t old_value, std::uintptr_t new_value);

// The first node holding the second list's first value takes the new value, then the first
// occurrence of each further value of the second list is removed (a value named k times removes
// its first k occurrences). Answers the head (null for a null list; the unchanged list for a null
// second list). O(n + m); a long second list is sorted first, O(m log m + n log m).
kv_list list_replace_members(kv_list list, kv_list second, std::uintptr_t new_value);

// The first node holding the value takes the second list's first value and the rest of the
// second list is linked in after it, before the old successor; the second list's first node is
// freed. With an empty second list the node holding the value is removed. When the value is
// absent the second list is appended at the end. Answers the head (the second list when the list
// is empty). The second list's nodes belong to the result afterwards. O(n + m).
kv_list list_replace_with_list(kv_list list, kv_list second, std::uintptr_t value);

// Calls fn(value) / fn(value, arg) on each value in order (nothing for a null function). O(n).
void list_for_each(kv_list list, kv_list_fn fn);
void list_for_each_arg(kv_list list, kv_list_fn_arg fn, void* arg);

// ---- Key-ordered lists (ascending keys) -----------------------------------------------------

// Gives the value the smallest key from 1 upward that the list does not use, inserts it at its
// place in key order and writes the key to *key_out (when given). Answers the head; when no node
// can be had the unchanged list, and *key_out is 0. O(n), one walk.
kv_list list_keyed_add(kv_list list, std::uintptr_t value, std::uint32_t* key_out);

// Replaces the value of the node with that key, or inserts a new node at its place in key order.
// Answers the head (the unchanged list when no node can be had). O(n), one walk.
kv_list list_keyed_set(kv_list list, std::uintptr_t value, std::uint32_t key);

// Frees the node with that key; answers the head (unchanged when absent). O(n).
kv_list list_keyed_remove(kv_list list, std::uint32_t key);

// The value stored under the key, 0 when absent (a stored 0 cannot be told from absence). O(n).
std::uintptr_t list_keyed_find(kv_list list, std::uint32_t key);

// ---- Lists of lists (values are lists) ----------------------------------------------------

// Removes the value's first occurrence from every inner list; the outer nodes whose inner list
// becomes empty by it are freed. Answers the outer head. O(total length of the inner lists).
kv_list list_of_lists_remove(kv_list outer, std::uintptr_t value);

// Frees every inner list (nodes only) and the outer nodes; answers null. O(total length).
kv_list list_of_lists_free(kv_list outer);

// ---- Tests --------------------------------------------------------------------------------

// Makes a node allocation fail: after `successes` more nodes have been made, the next one is
// refused (once). Lets tests drive every creating operation into its out-of-memory path.
void list_test_fail_next_alloc(std::size_t successes = 0);
// Drops a failure armed by list_test_fail_next_alloc that has not happened yet.
void list_test_clear_alloc_failure();

} // namespace kelvo
