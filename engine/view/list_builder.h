// Builds a list front to back in one pass, keeping its last node.
#pragma once

#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

class kv_list_builder {
public:
    // Appends the value; false when no node can be had (the list built so far stays).
    bool add(std::uintptr_t value) {
        kv_list_node* added = list_insert_after(last_, value);
        if (added == nullptr)
            return false;
        last_ = added;
        if (head_ == nullptr)
            head_ = added;
        return true;
    }
    // The list built; the builder starts over.
    kv_list take() {
        kv_list head = head_;
        head_ = nullptr;
        last_ = nullptr;
        return head;
    }
    // Frees the nodes built so far.
    void discard() { head_ = last_ = list_free(head_); }

private:
    kv_list head_ = nullptr;
    kv_list_node* last_ = nullptr;
};

} // namespace kelvo
