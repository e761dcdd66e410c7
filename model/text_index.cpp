/*
 * Maps text keys to 32-bit positions with an open-addressing hash table and linear probing. Key
 * bytes sit end to end in one buffer, and a slot refers to them by offset and size, so the buffer
 * may move as it grows. Single inserts grow the table on demand, while a build replaces the whole
 * content and sizes the table once. For equal keys the first position stays. Lookups probe from
 * the hash until they meet the key or a free slot.
 */
#include "model/text_index.h"

#include <cstring>

namespace kivora {
namespace {

// How far batch operations prefetch ahead of the key they work on.
constexpr size_t kAhead = 8;

// Whether `keys` keys leave a third of `slots` free, so probes stay short.
bool fits(size_t keys, size_t slots)
{
    // Ten keys fit 16 slots (10 + 5 + 1 = 16); an eleventh needs 17 and so moves the table to 32.
    return keys + keys / 2 + 1 <= slots;
}

// The smallest power of two, at least 16, that fits `keys`.
size_t slotsFor(size_t keys)
{
    size_t slots = 16;
    while (!fits(keys, slots))
        slots *= 2;
    return slots;
}

} // namespace

void TextIndex::clear()
{
    m_slots.clear();
    m_mask = 0;
    m_count = 0;
    m_text.clear();
}

void TextIndex::reserve(size_t keys)
{
    reserveSlots(keys);
    m_text.reserve(keys * 40);
}

void TextIndex::reserveSlots(size_t keys)
{
    const size_t slots = slotsFor(keys);
    if (slots <= m_slots.size())
        return;
    // After the swap `old` holds the previous slots. They are placed again by their stored hashes,
    // so no key text is read.
    std::vector<Slot> old(slots);
    old.swap(m_slots);
    m_mask = slots - 1;
    // Linear probing; every stored key is distinct, so each goes to the first free slot.
    for (const Slot& s : old) {
        if (s.position == npos)
            continue;
        size_t i = s.hash & m_mask;
        while (m_slots[i].position != npos)
            i = (i + 1) & m_mask;
        m_slots[i] = s;
    }
}

[[gnu::always_inline]] inline size_t TextIndex::slotFor(std::string_view key, uint32_t hash) const
{
    // Ends only because `fits` keeps free slots in the table. The table must have slots already,
    // hence the empty checks in the lookups.
    for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const Slot& s = m_slots[i];
        if (s.position == npos || holds(s, key, hash))
            return i;
    }
}

[[gnu::always_inline]] inline uint32_t TextIndex::findHashed(std::string_view key, uint32_t hash) const
{
    return m_slots[slotFor(key, hash)].position;
}

uint32_t TextIndex::insert(std::string_view key, uint32_t position)
{
    // npos marks a free slot, so it cannot be stored as a position.
    if (position == npos)
        return npos;
    if (!fits(m_count + 1, m_slots.size()))
        reserveSlots(m_count + 1);
    const uint32_t hash = textHash(key);
    Slot& s = m_slots[slotFor(key, hash)];
    if (s.position != npos)
        return s.position;
    // The offset is the buffer's length before the append, so the slot must be filled first.
    s = Slot{m_text.size(), static_cast<uint32_t>(key.size()), hash, position};
    m_text.append(key);
    ++m_count;
    return position;
}

std::optional<uint32_t> TextIndex::find(std::string_view key) const
{
    if (m_count == 0)
        return std::nullopt;
    const uint32_t position = findHashed(key, textHash(key));
    return position == npos ? std::nullopt : std::optional<uint32_t>(position);
}

void TextIndex::build(std::span<const std::string_view> keys)
{
    clear();
    const size_t n = keys.size();
    m_slots.assign(slotsFor(n), Slot{});
    m_mask = m_slots.size() - 1;
    size_t total = 0;
    for (std::string_view key : keys)
        total += key.size();
    // Copy every key once, hashing it while it is at hand; the slots then
    // compare against this one dense buffer.
    m_text.resize(total);
    std::vector<uint32_t> hashes(n);
    char* text = m_text.data();
    for (size_t i = 0; i < n; ++i) {
        const std::string_view key = keys[i];
        if (!key.empty())
            std::memcpy(text, key.data(), key.size());
        hashes[i] = textHash(key);
        text += key.size();
    }
    size_t offset = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(&m_slots[hashes[i + kAhead] & m_mask], 1);
        const uint32_t size = static_cast<uint32_t>(keys[i].size());
        const std::string_view key(m_text.data() + offset, size);
        Slot& s = m_slots[slotFor(key, hashes[i])];
        if (s.position == npos) {
            s = Slot{offset, size, hashes[i], static_cast<uint32_t>(i)};
            ++m_count;
        }
        // Advances for duplicates too, as their bytes were copied: "ab", "c", "ab" start at 0, 2
        // and 3, and the third leaves position 0 in place.
        offset += size;
    }
}

void TextIndex::findAll(std::span<const std::string_view> keys, std::vector<uint32_t>& out) const
{
    out.assign(keys.size(), npos);
    if (m_count == 0)
        return;
    const size_t n = keys.size();
    std::vector<uint32_t> hashes(n);
    for (size_t i = 0; i < n; ++i)
        hashes[i] = textHash(keys[i]);
    for (size_t i = 0; i < n; ++i) {
        // The slot is fetched 16 keys ahead, so that 8 keys ahead its offset can be read cheaply
        // to fetch the text.
        if (i + 2 * kAhead < n)
            __builtin_prefetch(&m_slots[hashes[i + 2 * kAhead] & m_mask]);
        if (i + kAhead < n)
            __builtin_prefetch(m_text.data() + m_slots[hashes[i + kAhead] & m_mask].offset);
        out[i] = findHashed(keys[i], hashes[i]);
    }
}

} // namespace kivora
