#include "model/json/json_writer.h"
#include "model/text_index.h"

#include <gtest/gtest.h>
#include <optional>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kivora;

TEST(TextIndex, FindsInsertedKeysAndKeepsTheFirstPosition)
{
    std::vector<std::string> keys;
    // The keys share their first 24 characters and differ only in the closing digits.
    for (int i = 0; i < 5000; ++i)
        keys.push_back("6f1c1d0e-2b7a-4c55-9a51-" + std::to_string(100000000000LL + i));
    TextIndex index;
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(index.insert(keys[i], static_cast<uint32_t>(i)), i);
    // A copy at another address, so a match must come from the text and not from the pointer.
    const std::string again = keys[42];
    EXPECT_EQ(index.insert(again, 9999), 42u); // the first stays
    EXPECT_EQ(index.size(), keys.size());
    for (size_t i = 0; i < keys.size(); i += 97)
        EXPECT_EQ(index.find(keys[i]), i);
    // This is keys[42] in upper case: lookup is case-sensitive.
    EXPECT_FALSE(index.find("6F1C1D0E-2B7A-4C55-9A51-100000000042").has_value());
    EXPECT_FALSE(index.find("").has_value());
    // An empty key is a key like others: not found before, found after its insertion.
    index.insert(std::string_view(), 7);
    EXPECT_EQ(index.find(""), 7u);
    index.clear();
    EXPECT_FALSE(index.find(keys[0]).has_value());
}

TEST(TextIndex, BatchBuildAndLookupAgreeWithAMap)
{
    // Duplicates, the empty key, prefixes and keys around the eight-byte steps of the hash.
    std::vector<std::string> keys = {"", "a", "ab", "abcdefgh", "abcdefghi", "abcdefg", "a", ""};
    // The fixed seed gives the same keys on every run. They have 0 to 39 characters from '0' to
    // '?', so none can equal a "missing-" query.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string key(static_cast<size_t>(rng() % 40), 'x');
        for (char& c : key)
            c = static_cast<char>('0' + rng() % 16);
        keys.push_back(key);
    }
    std::unordered_map<std::string, uint32_t> first;
    for (size_t i = 0; i < keys.size(); ++i)
        first.try_emplace(keys[i], static_cast<uint32_t>(i));

    std::vector<std::string_view> views(keys.begin(), keys.end());
    TextIndex index;
    index.build(views);
    EXPECT_EQ(index.size(), first.size());

    std::vector<std::string> queries = keys;
    for (int i = 0; i < 500; ++i)
        queries.push_back("missing-" + std::to_string(i));
    const std::vector<std::string_view> queryViews(queries.begin(), queries.end());
    std::vector<uint32_t> found;
    index.findAll(queryViews, found);
    ASSERT_EQ(found.size(), queries.size());
    for (size_t i = 0; i < queries.size(); ++i) {
        const auto it = first.find(queries[i]);
        const uint32_t expected = it == first.end() ? TextIndex::npos : it->second;
        EXPECT_EQ(found[i], expected) << queries[i];
        EXPECT_EQ(index.find(queries[i]), it == first.end() ? std::nullopt : std::optional<uint32_t>(expected));
    }

    // Inserting after a batch build grows the same index.
    EXPECT_EQ(index.insert("late", 77), 77u);
    // "a" came first at position 1 of the batch, so 1 is returned and 99 is dropped.
    EXPECT_EQ(index.insert("a", 99), first.at("a"));
    EXPECT_EQ(index.find("late"), 77u);
    index.build({});
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.find("late").has_value());
    index.findAll(queryViews, found);
    // The results of the earlier lookup must be overwritten, not kept or added to.
    EXPECT_EQ(found, std::vector<uint32_t>(queries.size(), TextIndex::npos));
}

// The bytes after the last whole word are read by overlapping loads; they must
// still land in the low bytes of the tail, as a plain copy puts them, or keys
// that differ only in their last characters ("Team 1" … "Team 199") share the
// low bits the slots are chosen by.
TEST(TextIndex, HashReadsTheLastBytesAsAPlainCopyWould)
{
    const auto reference = [](std::string_view key) {
        uint64_t h = 0x9e3779b97f4a7c15ULL ^ key.size();
        size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            uint64_t chunk;
            std::memcpy(&chunk, key.data() + i, 8);
            h = (h ^ chunk) * 0xff51afd7ed558ccdULL;
            h ^= h >> 29;
        }
        uint64_t tail = 0;
        if (i < key.size())
            std::memcpy(&tail, key.data() + i, key.size() - i);
        h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 32;
        return static_cast<uint32_t>(h);
    };
    const std::string text = "6f1c1d0e-2b7a-4c55-9a51-100000000042 Judo-Club Köln";
    for (size_t n = 0; n <= text.size(); ++n)
        EXPECT_EQ(textHash(std::string_view(text).substr(0, n)), reference(std::string_view(text).substr(0, n))) << n;

    // 200 labels over 512 slots: nearly all in slots of their own.
    std::set<uint32_t> used;
    for (int i = 0; i < 200; ++i)
        used.insert(textHash("JC Team " + std::to_string(i)) & 511);
    EXPECT_GT(used.size(), 150u);
}
