// The pooled memory behind every JSON value: blocks never overlap and keep what
// was written into them, whatever the order of allocation and release, across
// sizes served by the pools and by operator new, and across threads.
#include "model/json/json_memory.h"
#include "model/json/json_writer.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

struct Block {
    unsigned char* data;
    std::size_t size;
    unsigned char fill;
};

Block take(std::size_t size, unsigned char fill)
{
    auto* data = static_cast<unsigned char*>(json_memory::allocate(size));
    std::memset(data, fill, size);
    return {data, size, fill};
}

bool intact(const Block& b)
{
    return std::all_of(b.data, b.data + b.size, [&](unsigned char c) { return c == b.fill; });
}

void give(const Block& b)
{
    json_memory::deallocate(b.data, b.size);
}

// No two live blocks share a byte.
bool disjoint(std::vector<Block> blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.data < b.data; });
    for (size_t i = 1; i < blocks.size(); ++i)
        if (blocks[i - 1].data + blocks[i - 1].size > blocks[i].data)
            return false;
    return true;
}

} // namespace

TEST(JsonMemory, BlocksNeverOverlapAndKeepTheirContentInAnyOrderOfUse)
{
    std::mt19937 rng(7);
    std::vector<Block> live;
    // Sizes on both sides of every class edge, the largest pooled size and
    // beyond it; enough blocks to fill and empty many chunks.
    const std::vector<std::size_t> sizes = {1, 15, 16, 17, 24, 31, 32, 33, 48, 336, 511, 512, 513, 4096};
    for (int step = 0; step < 200000; ++step) {
        const bool grow = live.empty() || rng() % 100 < (step < 100000 ? 60u : 40u);
        if (grow) {
            live.push_back(take(sizes[rng() % sizes.size()], static_cast<unsigned char>(rng())));
        } else {
            const size_t at = rng() % live.size();
            ASSERT_TRUE(intact(live[at])) << "step " << step;
            give(live[at]);
            live[at] = live.back();
            live.pop_back();
        }
        if (step % 20000 == 0)
            ASSERT_TRUE(disjoint(live)) << "step " << step;
    }
    ASSERT_TRUE(disjoint(live));
    for (const Block& b : live) {
        EXPECT_TRUE(intact(b));
        give(b);
    }
}

TEST(JsonMemory, RecordsMadeAfterOthersWentLieTogether)
{
#ifdef KIVORA_JSON_PLAIN_MEMORY
    GTEST_SKIP() << "sanitizer builds take every block from operator new";
#else
    // A session's records are let go in no particular order; the next session's
    // must not be scattered over the holes they left, but laid out one after the
    // other as on a fresh start.
    constexpr int kBlocks = 3000; // several chunks
    std::vector<Block> first;
    for (int i = 0; i < kBlocks; ++i)
        first.push_back(take(48, 1));
    std::shuffle(first.begin(), first.end(), std::mt19937(3));
    for (const Block& b : first)
        give(b);

    std::vector<Block> second;
    for (int i = 0; i < kBlocks; ++i)
        second.push_back(take(48, 2));
    int adjacent = 0;
    for (int i = 1; i < kBlocks; ++i)
        adjacent += second[i].data == second[i - 1].data + 48;
    // Only the step from one chunk to the next breaks the run.
    EXPECT_GT(adjacent, kBlocks - 10);
    for (const Block& b : second)
        give(b);
#endif
}

TEST(JsonMemory, ValuesMadeAndDroppedOnTwoThreadsStayWhole)
{
    // A value made on one thread and destroyed on another must neither corrupt
    // the other thread's blocks nor be handed out twice.
    std::vector<Block> made;
    for (int i = 0; i < 5000; ++i)
        made.push_back(take(32 + 16 * (i % 4), static_cast<unsigned char>(i)));
    std::vector<Block> handedOver(made.begin(), made.begin() + 2500);
    made.erase(made.begin(), made.begin() + 2500);

    std::thread other([&] {
        std::vector<Block> own;
        for (int i = 0; i < 5000; ++i)
            own.push_back(take(32, 0xAB));
        for (const Block& b : handedOver)
            give(b);
        for (const Block& b : own) {
            EXPECT_TRUE(intact(b));
            give(b);
        }
    });
    std::vector<Block> more;
    for (int i = 0; i < 5000; ++i)
        more.push_back(take(48, 0xCD));
    other.join();
    for (int i = 0; i < 5000; ++i)
        more.push_back(take(32, 0xEF));
    EXPECT_TRUE(disjoint([&] {
        std::vector<Block> all = made;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }()));
    for (const Block& b : made) {
        EXPECT_TRUE(intact(b));
        give(b);
    }
    for (const Block& b : more) {
        EXPECT_TRUE(intact(b));
        give(b);
    }
}

TEST(JsonMemory, AListOfRecordsSurvivesBeingRebuiltOverItsOwnFreedMemory)
{
    // The pattern of a session replaced by another: many small records, some
    // members grown, the whole list let go and made again.
    for (int round = 0; round < 3; ++round) {
        Json list = Json::array();
        for (int i = 0; i < 20000; ++i) {
            Json record = {{"lastName", "Müller " + std::to_string(i)}, {"uuid", std::string(36, 'a' + round)}};
            record["athleteUuids"] = Json::array({std::to_string(i), std::to_string(i + 1)});
            list.push_back(std::move(record));
        }
        for (int i = 0; i < 20000; i += 3)
            list[static_cast<size_t>(i)]["athleteUuids"].push_back("x");
        for (int i = 0; i < 20000; ++i) {
            const Json& r = list[static_cast<size_t>(i)];
            ASSERT_EQ(r["lastName"], "Müller " + std::to_string(i));
            ASSERT_EQ(r["uuid"], std::string(36, 'a' + round));
            ASSERT_EQ(r["athleteUuids"].size(), i % 3 == 0 ? 3u : 2u);
        }
    }
}
