#pragma once
// A flat hash index from texts to positions, for lookups by uuid or label in
// lists of thousands of records. The index keeps its own copy of every key in
// one buffer, so it does not depend on where the records keep their strings.
// build() and findAll() work on whole batches and prefetch a few keys ahead:
// record texts lie scattered over the heap, and waiting for each of them in
// turn would dominate a large lookup such as the pool analysis's.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivora {

// The hash of a text as the index and the import's uuid slots use it. Eight
// bytes at a time; keys are mostly 36-character UUIDs or short labels.
// The bytes after the last whole word are read by fixed-size loads (the last
// word, overlapping the one before, shifted down) instead of a copy of a
// variable length: the same value, without a call per key.
[[gnu::always_inline]] inline uint32_t textHash(std::string_view key)
{
    const char* p = key.data();
    const size_t n = key.size();
    const auto word = [p](size_t at) {
        uint64_t w;
        std::memcpy(&w, p + at, 8);
        return w;
    };
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        h = (h ^ word(i)) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    const size_t rest = n - i; // 0 to 7 bytes, to be the low bytes of the tail
    uint64_t tail = 0;
    if (rest > 0 && n >= 8) {
        tail = word(n - 8) >> (8 * (8 - rest));
    } else if (rest >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        tail = a | (uint64_t(b) << (8 * (n - 4)));
    } else if (rest > 0) {
        const auto byte = [p](size_t at) { return uint64_t(static_cast<unsigned char>(p[at])) << (8 * at); };
        tail = byte(0) | byte(n / 2) | byte(n - 1);
    }
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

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
