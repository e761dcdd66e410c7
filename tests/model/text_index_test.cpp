#include "model/json/json_writer.h"
#include "model/text_index.h"

#include <gtest/gtest.h>
#include <string>

using namespace kivora;

TEST(TextIndex, FindsInsertedKeysAndKeepsTheFirstPosition)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i)
        keys.push_back("6f1c1d0e-2b7a-4c55-9a51-" + std::to_string(100000000000LL + i));
    TextIndex index;
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(index.insert(keys[i], static_cast<uint32_t>(i)), i);
    const std::string again = keys[42];
    EXPECT_EQ(index.insert(again, 9999), 42u); // the first stays
    EXPECT_EQ(index.size(), keys.size());
    for (size_t i = 0; i < keys.size(); i += 97)
        EXPECT_EQ(index.find(keys[i]), i);
    EXPECT_FALSE(index.find("6F1C1D0E-2B7A-4C55-9A51-100000000042").has_value());
    EXPECT_FALSE(index.find("").has_value());
    index.insert(std::string_view(), 7);
    EXPECT_EQ(index.find(""), 7u);
    index.clear();
    EXPECT_FALSE(index.find(keys[0]).has_value());
}
