#pragma once
// A flat hash index from texts to positions, for lookups by uuid or label in
// lists of thousands of records. The index keeps its own copy of every key in
// one buffer, so it does not depend on where the records keep their strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora {

class TextIndex {
public:
    void clear();
    void reserve(size_t keys);

    // Adds key → position unless the key is present; returns the position stored
    // for the key (the existing one when present).
    uint32_t insert(std::string_view key, uint32_t position);
    std::optional<uint32_t> find(std::string_view key) const;
    size_t size() const { return m_keys.size(); }

private:
    struct Slot {
        uint32_t tag = 0;   // upper hash bits, to skip most key comparisons
        uint32_t entry = 0; // 1 + index into m_keys; 0: free
    };
    struct Entry {
        size_t offset; // into m_text
        uint32_t size;
        uint32_t position;
    };
    std::string_view keyOf(const Entry& e) const { return std::string_view(m_text).substr(e.offset, e.size); }
    // The slot holding the key, or the free slot where it would go.
    size_t slotFor(std::string_view key, uint64_t hash) const;
    void rehash(size_t slots);

    std::vector<Slot> m_slots;
    std::vector<Entry> m_keys;
    std::string m_text;
};

} // namespace kivora
