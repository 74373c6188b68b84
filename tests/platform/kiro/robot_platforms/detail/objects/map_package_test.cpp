/*
 * Tests MapPackage, which pairs a location-provider map with its type, kind and area and the
 * hasMap and partially flags, and serializes all of it. Packages are written with writeTo into a
 * byte vector and read back with readFrom from a memory stream. The written form is a ten-byte
 * prefix followed by the map's own serialization. The tests cover constructor defaults, byte-exact
 * round trips for each map type, refusal of bad types and kinds, a map whose class does not match
 * its type, and truncated input.
 */
#include <gtest/gtest.h>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "support/sample_maps.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {
namespace {

namespace lp = kiro::features::location_provider;
using Bytes = std::vector<std::uint8_t>;

// Writes into a fresh vector and checks writeTo's result against expected. The bytes are returned
// even when writing fails, so the prefix written before the failure can be inspected.
Bytes write(MapPackage& package, bool expected = true) {
    Bytes out;
    kiro::system::serialization::BufferStreamAdaptor stream(out);
    EXPECT_EQ(package.writeTo(stream), expected);
    return out;
}

// Reads from a memory stream over the bytes and reports readFrom's result.
bool read(MapPackage& package, const Bytes& bytes) {
    kiro::system::io::MemoryReadStream stream(bytes);
    return package.readFrom(stream);
}

lp::PointsMap somePoints() {
    // Created with five entries and then shrunk to two, so readers must see two points. The id and
    // the tag give the round trip distinct values to compare.
    lp::PointsMap points = lp::PointsMap::create(5);
    points.resize(2);
    points.at(0).id = 7;
    points.at(1).tags = {"a"};
    return points;
}

TEST(MapPackage, ConstructorsSetFlagsAndArea) {
    const MapPackage request(lp::MapTypePoints, kiro::core::RectangleF(1, 2, 3, 4), lp::MapKindUwbMap);
    // The request form carries only an area, so hasMap stays false and the map stays invalid.
    EXPECT_FALSE(request.hasMap);
    EXPECT_FALSE(request.partially);
    EXPECT_FALSE(request.map.isValid());
    EXPECT_EQ(request.area.x(), 1.0f);
    const MapPackage known(lp::MapTypeBitmap, lp::MapKindExploreMap);
    EXPECT_FALSE(known.hasMap);
    // Without an area argument the area has zero width.
    EXPECT_EQ(known.area.width(), 0.0f);
    const lp::PointsMap points = somePoints();
    const MapPackage carrying(points, lp::MapTypePoints, lp::MapKindUwbMap, true);
    EXPECT_TRUE(carrying.hasMap);
    EXPECT_TRUE(carrying.partially);
    EXPECT_EQ(lp::PointsMap::fromMap(carrying.map).size(), 2u);
}

TEST(MapPackage, PointsPackageRoundTrip) {
    MapPackage package(somePoints(), lp::MapTypePoints, lp::MapKindUwbMap, true);
    const Bytes bytes = write(package);
    ASSERT_GE(bytes.size(), 10u);
    // The ten-byte prefix is fixed for this package. Every byte after it must equal what the
    // PointsMap writes on its own.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), (Bytes{1, 1, 1, 0, 0, 0, 0x14, 0, 0, 0}));
    Bytes mapForm;
    kiro::system::serialization::BufferStreamAdaptor mapStream(mapForm);
    ASSERT_TRUE(lp::PointsMap::fromMap(package.map).writeTo(mapStream));
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.end()), mapForm);

    MapPackage back;
    ASSERT_TRUE(read(back, bytes));
    EXPECT_TRUE(back.hasMap);
    EXPECT_TRUE(back.partially);
    EXPECT_EQ(back.type, lp::MapTypePoints);
    EXPECT_EQ(back.kind, lp::MapKindUwbMap);
    const lp::PointsMap points = lp::PointsMap::fromMap(back.map);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.at(0).id, 7u);
    EXPECT_EQ(points.at(1).tags, (std::vector<std::string>{"a"}));
    // Writing the package that was read back must reproduce the same bytes, so no field is lost or
    // altered on the way.
    EXPECT_EQ(write(back), bytes);
}

TEST(MapPackage, EveryMapTypeRoundTrips) {
    lp::BitmapMap grid = lp::BitmapMap::create();
    grid.setMapData(1, 2, 2, 2, 0.05f, {1, 2, 3, 4}, 9);
    const lp::ImageFeaturesMap features = kiro::test::oneFrameFeaturesMap(3, 1, {1, 2});
    const lp::ImageFeaturesMap markers = kiro::test::oneFrameFeaturesMap(5, 2, {7});
    const lp::RectangleAreaMap areas = kiro::test::oneAreaMap(4);
    struct Row {
        const char* what;
        lp::Map map;
        lp::MapType type;
        lp::MapKind kind;
    } rows[] = {
        {"grid", grid, lp::MapTypeBitmap, lp::MapKindExploreMap},
        {"image features", features, lp::MapTypeImageFeatures, lp::MapKindDbowMap},
        {"marker map read back from a download", markers, lp::MapTypeImageFeatures, lp::MapKindMarkerMap},
        {"rectangle areas", areas, lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Written with partially false; the type read back, the map's own type and the rewritten
        // bytes must all agree with the row.
        MapPackage package(row.map, row.type, row.kind, false);
        const Bytes bytes = write(package);
        MapPackage back;
        ASSERT_TRUE(read(back, bytes));
        EXPECT_EQ(back.type, row.type);
        EXPECT_EQ(back.kind, row.kind);
        EXPECT_EQ(back.map.getMapType(), row.type);
        EXPECT_EQ(write(back), bytes);
    }
}

TEST(MapPackage, RefusedTypesAndKinds) {
    // Each kind is written without complaint but refused on read. The type is read before the
    // kind, so it is already stored; the kind keeps the default MapKindExploreMap.
    for (int kind : {60, 1, -1, 81}) {
        SCOPED_TRACE(kind);
        MapPackage package(somePoints(), lp::MapTypePoints, static_cast<lp::MapKind>(kind), false);
        const Bytes bytes = write(package);  // written normally
        MapPackage back;
        EXPECT_FALSE(read(back, bytes));
        EXPECT_EQ(back.type, lp::MapTypePoints);      // accepted before the refusal
        EXPECT_EQ(back.kind, lp::MapKindExploreMap);  // the refused kind is not stored
    }
    MapPackage typeFour(lp::Map(), static_cast<lp::MapType>(4), lp::MapKindUwbMap, false);
    // With type 4, writeTo fails after the ten-byte prefix. That prefix alone must not read back.
    const Bytes prefix = write(typeFour, false);
    EXPECT_EQ(prefix, (Bytes{1, 0, 4, 0, 0, 0, 0x14, 0, 0, 0}));
    MapPackage back;
    EXPECT_FALSE(read(back, prefix));
    // A prefix with another out-of-range type value is refused as well.
    EXPECT_FALSE(read(back, Bytes{1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(MapPackage, MapOfAnotherClassThanTheTypeIsNotWritten) {
    // The points map does not match the rectangle-area type, so writing fails and stops after the
    // ten-byte prefix.
    MapPackage package(somePoints(), lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap, false);
    EXPECT_EQ(write(package, false).size(), 10u);
}

TEST(MapPackage, ShortStreamsFailWithoutThrowing) {
    MapPackage package(somePoints(), lp::MapTypePoints, lp::MapKindUwbMap, true);
    const Bytes bytes = write(package);
    // Every truncation, from empty up to one byte short, must make readFrom return false. An
    // exception escaping here would abort the test.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        MapPackage back;
        EXPECT_FALSE(read(back, Bytes(bytes.begin(), bytes.begin() + length))) << length;
    }
}

}  // namespace
}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
