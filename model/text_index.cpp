#include "model/text_index.h"

#include <functional>

namespace kivora {
namespace {

uint64_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

uint32_t tagOf(uint64_t hash)
{
    return static_cast<uint32_t>(hash >> 32);
}

} // namespace

void TextIndex::clear()
{
    m_slots.clear();
    m_keys.clear();
    m_text.clear();
}

void TextIndex::reserve(size_t keys)
{
    size_t slots = 16;
    while (slots < keys * 2)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
    m_keys.reserve(keys);
    m_text.reserve(keys * 40);
}

size_t TextIndex::slotFor(std::string_view key, uint64_t hash) const
{
    // Linear probing in a power-of-two table kept at most half full.
    const size_t mask = m_slots.size() - 1;
    const uint32_t tag = tagOf(hash);
    size_t i = hash & mask;
    for (;;) {
        const Slot& s = m_slots[i];
        if (s.entry == 0 || (s.tag == tag && keyOf(m_keys[s.entry - 1]) == key))
            return i;
        i = (i + 1) & mask;
    }
}

void TextIndex::rehash(size_t slots)
{
    m_slots.assign(slots, Slot{});
    const size_t mask = slots - 1;
    for (size_t k = 0; k < m_keys.size(); ++k) {
        const uint64_t hash = hashOf(keyOf(m_keys[k]));
        size_t i = hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = Slot{tagOf(hash), static_cast<uint32_t>(k + 1)};
    }
}

uint32_t TextIndex::insert(std::string_view key, uint32_t position)
{
    if ((m_keys.size() + 1) * 2 > m_slots.size())
        rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
    const uint64_t hash = hashOf(key);
    Slot& s = m_slots[slotFor(key, hash)];
    if (s.entry != 0)
        return m_keys[s.entry - 1].position;
    m_keys.push_back(Entry{m_text.size(), static_cast<uint32_t>(key.size()), position});
    m_text.append(key);
    s = Slot{tagOf(hash), static_cast<uint32_t>(m_keys.size())};
    return position;
}

std::optional<uint32_t> TextIndex::find(std::string_view key) const
{
    if (m_slots.empty())
        return std::nullopt;
    const Slot& s = m_slots[slotFor(key, hashOf(key))];
    if (s.entry == 0)
        return std::nullopt;
    return m_keys[s.entry - 1].position;
}

} // namespace kivora
