#pragma once
// A flat hash index from texts to positions, for lookups by uuid or label in
// lists of thousands of records. The index keeps its own copy of every key in
// one buffer, so it does not depend on where the records keep their strings.
// build() and findAll() work on whole batches and prefetch a few keys ahead:
// record texts lie scattered over the heap, and waiting for each of them in
// turn would dominate a large lookup such as the pool analysis's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivora {

class TextIndex {
public:
    // No position: a key not found by findAll(). Never stored.
    static constexpr uint32_t npos = UINT32_MAX;

    void clear();
    void reserve(size_t keys);

    // Adds key → position unless the key is present; returns the position stored
    // for the key (the existing one when present).
    uint32_t insert(std::string_view key, uint32_t position);
    std::optional<uint32_t> find(std::string_view key) const;
    size_t size() const { return m_count; }

    // Replaces the content with keys[i] → i; of equal keys the first wins.
    void build(std::span<const std::string_view> keys);
    // out[i] = the position of keys[i], or npos.
    void findAll(std::span<const std::string_view> keys, std::vector<uint32_t>& out) const;

private:
    struct Slot {
        size_t offset = 0;       // of the key in m_text
        uint32_t size = 0;
        uint32_t hash = 0;
        uint32_t position = npos; // npos: a free slot
    };
    static uint32_t hashOf(std::string_view key);
    std::string_view keyOf(const Slot& s) const { return std::string_view(m_text.data() + s.offset, s.size); }
    bool holds(const Slot& s, std::string_view key, uint32_t hash) const
    {
        return s.hash == hash && s.size == key.size() && keyOf(s) == key;
    }
    // The slot holding the key, or the free slot where it would go.
    size_t slotFor(std::string_view key, uint32_t hash) const;
    uint32_t findHashed(std::string_view key, uint32_t hash) const;
    // Room for `keys` keys without growing.
    void reserveSlots(size_t keys);

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
    std::string m_text;
};

} // namespace kivora
