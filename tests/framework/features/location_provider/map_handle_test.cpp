// Map handles: sharing, typed views, empty handles and the per-class list operations.

#include <gtest/gtest.h>

#include <stdexcept>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"

namespace {

using kiro::features::artifact_provider::RectangleArea;
using kiro::features::location_provider::BitmapMap;
using kiro::features::location_provider::ImageFeaturesMap;
using kiro::features::location_provider::Map;
using kiro::features::location_provider::MapType;
using kiro::features::location_provider::PointsMap;
using kiro::features::location_provider::RectangleAreaMap;

// A default-constructed Map holds no implementation. Every accessor, including the list and
// feature operations of each typed handle, is expected to throw std::logic_error rather than reach
// for missing data. Typed views of an empty handle come back as invalid handles instead of
// throwing.
TEST(MapHandle, EmptyHandlesAreInvalidAndRefuseAccessInsteadOfCrashing) {
    Map map;
    EXPECT_FALSE(map.isValid());
    EXPECT_THROW(map.getMapData(), std::logic_error);
    EXPECT_THROW(map.getMapType(), std::logic_error);
    EXPECT_THROW(BitmapMap().setMapData(0, 0, 0, 0, 1, {}, 0), std::logic_error);
    EXPECT_THROW(PointsMap().size(), std::logic_error);
    EXPECT_THROW(RectangleAreaMap().resize(1), std::logic_error);
    EXPECT_THROW(ImageFeaturesMap().getFeatureType(), std::logic_error);
    EXPECT_FALSE(map.asBitmapMap().isValid());
    EXPECT_FALSE(map.castToPointsMap().isValid());
}

// Each create call gives a map whose numeric fields are zero and whose data or list is empty. For
// the list maps, the argument becomes the timestamp, as the 5 and 9 below show.
TEST(MapHandle, CreateGivesZeroedMapsOfEachType) {
    BitmapMap bitmap = BitmapMap::create();
    EXPECT_EQ(bitmap.getMapType(), kiro::features::location_provider::MapTypeBitmap);
    EXPECT_EQ(bitmap.getMapDimension(), Eigen::Vector2i(0, 0));
    EXPECT_EQ(bitmap.getMapResolution(), Eigen::Vector2f(0, 0));
    EXPECT_EQ(bitmap.getMapTimestamp(), 0);
    EXPECT_TRUE(bitmap.getMapData().empty());
    EXPECT_EQ(bitmap.getMapFormat(), 0);

    RectangleAreaMap areas = RectangleAreaMap::create(5);
    EXPECT_EQ(areas.getMapType(), kiro::features::location_provider::MapTypeRectangleArea);
    EXPECT_EQ(areas.getMapTimestamp(), 5);
    EXPECT_EQ(areas.getId(), "");
    EXPECT_EQ(areas.size(), 0u);

    ImageFeaturesMap features = ImageFeaturesMap::create(9);
    EXPECT_EQ(features.getMapType(), kiro::features::location_provider::MapTypeImageFeatures);
    EXPECT_EQ(features.getMapTimestamp(), 9);
    EXPECT_EQ(features.getFeatureType(), 0);
}

// A copy into Map and a typed view taken back from it point at the same implementation. A write
// through the view is therefore seen through both the original BitmapMap and the generic handle.
TEST(MapHandle, CopiesAndTypedViewsShareOneImplementation) {
    BitmapMap bitmap = BitmapMap::create();
    Map generic = bitmap;
    BitmapMap view = generic.asBitmapMap();
    ASSERT_TRUE(view.isValid());
    // The arguments, read together with the next test, are: position x and y, width and height in
    // cells, one resolution for both axes, the bytes, and the timestamp.
    view.setMapData(1, 2, 2, 1, 0.5f, {7, 8}, 11);
    EXPECT_EQ(bitmap.getMapData(), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(generic.getMapTimestamp(), 11);

    // Casting to the wrong type gives an invalid handle rather than an exception. fromMap keeps
    // the same rule.
    EXPECT_FALSE(generic.castToPointsMap().isValid());
    EXPECT_FALSE(generic.castToRectangleAreaMap().isValid());
    EXPECT_FALSE(generic.castToImageFeaturesMap().isValid());
    EXPECT_FALSE(BitmapMap::fromMap(PointsMap::create(0)).isValid());
    // Wrapping a PointsMap in a Map and casting it back succeeds, so the map type travels with the
    // shared implementation, not with the handle's static type.
    EXPECT_TRUE(Map(PointsMap::create(0)).castToPointsMap().isValid());
}

TEST(MapHandle, BitmapSetMapDataAndClear) {
    BitmapMap map = BitmapMap::create();
    map.setMapData(1.5f, -2.0f, 3, 2, 0.05f, {1, 2, 3}, 4);  // length not checked against 3 x 2
    EXPECT_EQ(map.getMapData(), (std::vector<std::uint8_t>{1, 2, 3}));
    // The area width is cells times resolution: 3 × 0.05 = 0.15.
    EXPECT_EQ(map.getMapArea().width(), 3.0f * 0.05f);
    EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.05f, 0.05f));

    // clear zeroes the dimension, the timestamp and the data but keeps the position and the
    // resolution. The area therefore collapses to zero size at (1.5, -2).
    map.clear();
    EXPECT_EQ(map.getMapPosition(), Eigen::Vector2f(1.5f, -2.0f));
    EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.05f, 0.05f));
    EXPECT_EQ(map.getMapArea().x(), 1.5f);
    EXPECT_EQ(map.getMapArea().y(), -2.0f);
    EXPECT_EQ(map.getMapArea().width(), 0.0f);
    EXPECT_EQ(map.getMapArea().height(), 0.0f);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(0, 0));
    EXPECT_EQ(map.getMapTimestamp(), 0);
    EXPECT_TRUE(map.getMapData().empty());
}

// After resize(1), index 0 is valid and index 1, equal to the size, throws std::out_of_range on
// all three list maps.
TEST(MapHandle, IndexBeyondSizeThrowsOutOfRange) {
    PointsMap points = PointsMap::create(0);
    RectangleAreaMap areas = RectangleAreaMap::create(0);
    ImageFeaturesMap features = ImageFeaturesMap::create(0);
    points.resize(1);
    areas.resize(1);
    features.resize(1);
    EXPECT_NO_THROW(points.at(0));
    EXPECT_THROW(points.at(1), std::out_of_range);
    EXPECT_THROW(areas.at(1), std::out_of_range);
    EXPECT_THROW(features.at(1), std::out_of_range);
}

// resize fills new entries with a default RectangleArea: id 0, usage ArtifactUsageMaintenanceArea
// and empty metadata.
TEST(MapHandle, RectangleAreaListOperations) {
    RectangleAreaMap map = RectangleAreaMap::create(7);
    // getId returns a writable reference, so assigning to it sets the id.
    map.getId() = "zone";
    map.resize(2);
    EXPECT_EQ(map.at(1).id, 0u);
    EXPECT_EQ(map.at(1).usage, kiro::features::artifact_provider::ArtifactUsageMaintenanceArea);
    EXPECT_TRUE(map.at(1).metadata.empty());

    std::vector<RectangleArea> more(3);
    for (std::uint32_t i = 0; i < 3; ++i) more[i].id = 10 + i;
    // addAreas appends after the two resized entries, so ids 10, 11 and 12 land at indices 2 to 4.
    map.addAreas(more);
    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map.at(2).id, 10u);
    EXPECT_EQ(map.at(4).id, 12u);

    // clear empties the list but keeps the id and the timestamp.
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.getId(), "zone");
    EXPECT_EQ(map.getMapTimestamp(), 7);
}

TEST(MapHandle, ImageFeaturesCopyFromIsDeepAndClearKeepsTypeAndTimestamp) {
    ImageFeaturesMap source = ImageFeaturesMap::create(9);
    source.setFeatureType(2);
    source.resize(2);
    EXPECT_EQ(source.at(1).id, 0);
    EXPECT_TRUE(source.at(1).features.empty());
    source.at(0).features = {1, 2};

    ImageFeaturesMap copy = ImageFeaturesMap::create(0);
    // copyFrom replaces the target's timestamp 0 with the source's 9, and also takes its feature
    // type and its entries.
    copy.copyFrom(source);
    EXPECT_EQ(copy.getMapTimestamp(), 9);
    EXPECT_EQ(copy.getFeatureType(), 2);
    ASSERT_EQ(copy.size(), 2u);
    // Writing into the copy's feature vector leaves the source's vector at 1, so the entries are
    // copied deeply.
    copy.at(0).features[0] = 99;
    EXPECT_EQ(source.at(0).features[0], 1);

    source.clear();
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(source.getFeatureType(), 2);
    EXPECT_EQ(source.getMapTimestamp(), 9);
}

}  // namespace
