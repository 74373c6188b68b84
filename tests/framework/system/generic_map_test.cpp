/*
 * Exercises GenericMap, which maps a key to one held value of any type, and the metadata helpers
 * over MetadataDictionary, which maps names to text. A GenericMap lookup must match both the key
 * and the exact stored type. set replaces whatever the key held, whatever its type, and copying or
 * assigning a map copies its held values. The metadata helpers keep plain text as given and store
 * numbers as JSON text ending in a line feed. Their Try forms return false on a missing or
 * unreadable entry, but throw when the text parses as JSON of the wrong kind or out of range.
 */
#include "kiro/system/generic_map.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <stdexcept>
#include <string>

namespace {

using kiro::system::GenericMap;
using kiro::system::MetadataDictionary;

TEST(GenericMap, LookupIsByExactType) {
    GenericMap<std::string> map;
    map.set<long>("k", 7L);
    EXPECT_TRUE(map.contains<long>("k"));
    // Types must match exactly: an int lookup misses a stored long even though the value would
    // convert.
    EXPECT_FALSE(map.contains<int>("k"));
    EXPECT_FALSE(map.contains<long>("other"));
    // get throws std::out_of_range for a wrong type just as it does for a missing key.
    EXPECT_THROW(map.get<int>("k"), std::out_of_range);
    EXPECT_THROW(map.get<long>("other"), std::out_of_range);

    map.set<int>("k", 3);  // replaces the long
    EXPECT_TRUE(map.contains<int>("k"));
    EXPECT_FALSE(map.contains<long>("k"));
    EXPECT_EQ(map.get<int>("k"), 3);
    map.get<int>("k") = 4;  // get hands out the held value itself
    EXPECT_EQ(map.get<int>("k"), 4);
    EXPECT_EQ(map.size(), 1u);
}

TEST(GenericMap, OwnsCopiesAndReleasesThem) {
    auto topic = boost::make_shared<std::string>("topic");
    {
        GenericMap<std::string> map;
        map.set("a", topic);
        GenericMap<std::string> copy(map);
        // There are three owners: topic, the holder in map, and the holder copied into copy, so
        // copying a map copies each held value.
        EXPECT_EQ(topic.use_count(), 3);
        copy.set<int>("a", 1);  // replacing destroys the old holder
        EXPECT_EQ(topic.use_count(), 2);
        // Assignment copies map's holder back in, which raises the count to 3 again.
        copy = map;
        EXPECT_EQ(topic.use_count(), 3);
        EXPECT_TRUE(map.erase("a"));
        EXPECT_FALSE(map.erase("a"));
        // Erasing from map leaves copy's entry in place, so the two maps hold separate entries.
        EXPECT_EQ(copy.get<boost::shared_ptr<std::string>>("a"), topic);
    }
    // Leaving the scope destroys both maps and every holder, so only topic still owns the string.
    EXPECT_EQ(topic.use_count(), 1);
}

TEST(MetadataDictionary, TextEntries) {
    MetadataDictionary dict;
    kiro::system::metadataSet(dict, "name", "map");
    kiro::system::metadataSet(dict, "name", "map2");
    EXPECT_EQ(kiro::system::metadataGet(dict, "name"), "map2");
    EXPECT_THROW(kiro::system::metadataGet(dict, "missing"), std::out_of_range);
    std::string out = "kept";
    // For a missing name, metadataTryGet returns false and keeps out as it was, where metadataGet
    // throws.
    EXPECT_FALSE(kiro::system::metadataTryGet(dict, "missing", out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(kiro::system::metadataTryGet(kiro::system::metadataRef(dict), "name", out));
    EXPECT_EQ(out, "map2");
}

TEST(MetadataDictionary, NumbersTravelAsCompactJsonText) {
    MetadataDictionary dict;
    kiro::system::metadataSetValue<int>(dict, "version", 5);
    EXPECT_EQ(dict["version"], "5\n");
    kiro::system::metadataSetValue<unsigned int>(dict, "type", 4294967295u);
    EXPECT_EQ(dict["type"], "4294967295\n");

    int v = 0;
    EXPECT_TRUE(kiro::system::metadataTryGetValue<int>(dict, "version", v));
    EXPECT_EQ(v, 5);
    unsigned int u = 0;
    EXPECT_TRUE(kiro::system::metadataTryGetValue<unsigned int>(dict, "type", u));
    EXPECT_EQ(u, 4294967295u);

    dict["hand written"] = "-12";  // files may carry text without the line feed
    EXPECT_TRUE(kiro::system::metadataTryGetValue<int>(dict, "hand written", v));
    EXPECT_EQ(v, -12);

    v = 99;
    dict["bad"] = "abc";
    // Text that is not a number and a missing name both give false and leave v at 99.
    EXPECT_FALSE(kiro::system::metadataTryGetValue<int>(dict, "bad", v));
    EXPECT_FALSE(kiro::system::metadataTryGetValue<int>(dict, "missing", v));
    EXPECT_EQ(v, 99);

    dict["string"] = "\"5\"\n";
    // A JSON string holding a digit is the wrong kind of value, so it throws instead of returning
    // false.
    EXPECT_THROW(kiro::system::metadataTryGetValue<int>(dict, "string", v), std::runtime_error);
    // A number outside the type's range throws too, rather than wrapping.
    EXPECT_THROW(kiro::system::metadataTryGetValue<int>(dict, "type", v), std::runtime_error);
    // -12 cannot be held by unsigned int, so it throws rather than wrapping.
    EXPECT_THROW(kiro::system::metadataTryGetValue<unsigned int>(dict, "hand written", u),
                 std::runtime_error);
    EXPECT_EQ(v, 99);
    EXPECT_EQ(u, 4294967295u);
}

}  // namespace
