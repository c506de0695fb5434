#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A table from record names to values in which the first entry of a name wins. The import
// looks up millions of names, nearly in the order they were entered: the entries and their
// names lie in that order in two arrays, and the open-addressed index holds each entry's hash
// beside its number, so that a look-up touches one slot at random and otherwise memory
// the previous look-ups brought near.
template <class Value>
class SicadNameTable {
public:
    // Enters the value under the name unless the name is there already; answers whether it
    // entered it.
    bool TryEmplace(std::string_view name, const Value& value) {
        if (2 * (entries_.size() + 1) > slots_.size())
            Grow();
        const std::uint32_t hash = Hash(name);
        std::size_t at = static_cast<std::size_t>(hash) & (slots_.size() - 1);
        for (;; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.entry == kEmpty)
                break;
            if (slot.hash == hash && NameOf(entries_[slot.entry]) == name)
                return false;
        }
        slots_[at] = {hash, static_cast<std::uint32_t>(entries_.size())};
        entries_.push_back({value, names_.size(), name.size()});
        names_.append(name);
        return true;
    }

    // Enters the value as TryEmplace does, a few calls later: meanwhile the slot it will take
    // is fetched into the cache. Find sees it after Flush.
    void Stage(std::string_view name, const Value& value) {
        if (2 * (entries_.size() + kStaged + 1) > slots_.size())
            Grow();
        if (staged_count_ == kStaged)
            Flush();
        Staged& next = staged_[staged_count_++];
        next.name.assign(name);
        next.value = value;
        __builtin_prefetch(&slots_[Hash(name) & (slots_.size() - 1)]);
    }

    // Enters the staged values in the order they came.
    void Flush() {
        for (std::size_t i = 0; i < staged_count_; ++i)
            TryEmplace(staged_[i].name, staged_[i].value);
        staged_count_ = 0;
    }

    // The value entered under the name, or null. The entries just after the one found last
    // are tried first: a file mostly names its points in the order it gave them.
    const Value* Find(std::string_view name) const {
        if (entries_.empty())
            return nullptr;
        for (std::size_t at = last_found_ + 1; at < entries_.size() && at <= last_found_ + kNear;
             ++at)
            if (NameOf(entries_[at]) == name)
                return Found(at);
        const std::uint32_t hash = Hash(name);
        for (std::size_t at = static_cast<std::size_t>(hash) & (slots_.size() - 1);;
             at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.entry == kEmpty)
                return nullptr;
            if (slot.hash == hash && NameOf(entries_[slot.entry]) == name)
                return Found(slot.entry);
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    static constexpr std::size_t kStaged = 16; // values on their way into the table
    static constexpr std::size_t kNear = 4;    // entries after the last found tried first

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = kEmpty;
    };
    struct Entry {
        Value value;
        std::size_t name_at;
        std::size_t name_size;
    };

    // The standard hash with its bits spread, so that the low ones, which choose the slot,
    // depend on all of them.
    static std::uint32_t Hash(std::string_view name) {
        std::uint64_t h = std::hash<std::string_view>()(name);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<std::uint32_t>(h);
    }

    const Value* Found(std::size_t entry) const {
        last_found_ = entry;
        return &entries_[entry].value;
    }

    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(names_).substr(entry.name_at, entry.name_size);
    }

    void Grow() {
        std::vector<Slot> grown(slots_.empty() ? 64 : 2 * slots_.size());
        for (const Slot& slot : slots_) {
            if (slot.entry == kEmpty)
                continue;
            std::size_t at = static_cast<std::size_t>(slot.hash) & (grown.size() - 1);
            while (grown[at].entry != kEmpty)
                at = (at + 1) & (grown.size() - 1);
            grown[at] = slot;
        }
        slots_.swap(grown);
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::string names_;
    struct Staged {
        std::string name;
        Value value{};
    };
    std::array<Staged, kStaged> staged_;
    std::size_t staged_count_ = 0;
    mutable std::size_t last_found_ = 0;
};

} // namespace velmar
