/*
 * Checks the composite-map layer objects on their own: the metadata each layer class starts with,
 * how setters mirror values into the metadata map as exact text, and what clear resets and what it
 * keeps. Also covers the helpers that map an image feature type to a map kind and that pack
 * feature descriptors into a byte block and back. The mirror works one way only: setters write the
 * metadata, but editing the metadata does not change what the getters return.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace robot_platforms {
namespace objects {
namespace {

using kiro::features::location_provider::FeatureDescriptor;
using kiro::features::location_provider::MapKind;

TEST(CompositeMapObjects, NewRectangleAreaLayerHoldsIdAndVersionAndClearKeepsId) {
    RectangleAreaMapLayer layer;
    // A new rectangle-area layer starts with an empty id and version "1\n". Clear empties the
    // metadata and the areas, but the id member keeps its value.
    EXPECT_EQ(layer.metadata(), (Metadata{{"id", ""}, {"version", "1\n"}}));
    layer.setId("zone");
    layer.areas().resize(2);
    layer.clear();
    EXPECT_TRUE(layer.metadata().empty());
    EXPECT_TRUE(layer.areas().empty());
    EXPECT_EQ(layer.getId(), "zone");
}

TEST(CompositeMapObjects, NewImageFeaturesLayerHoldsFeatureTypeAndClearKeepsMember) {
    ImageFeaturesMapLayer layer;
    EXPECT_EQ(layer.metadata(), (Metadata{{"feature_type", "0"}}));
    layer.setFeatureType(-1);
    // The feature type is written as an unsigned 32-bit number, so -1 appears as 4294967295.
    EXPECT_EQ(layer.metadata().at("feature_type"), "4294967295");
    layer.setFeatureType(2);
    layer.clear();
    EXPECT_TRUE(layer.metadata().empty());
    // Clear empties the metadata but leaves the feature type member at its last value.
    EXPECT_EQ(layer.getFeatureType(), 2);
}

// No layer class gives itself a type: a layer built in code has none until setType, so that the writer
// cannot store it as its class nor the upload send it before its type is set.
TEST(CompositeMapObjects, NewLayersOfEveryClassHaveNoTypeUntilSetType) {
    const std::vector<std::pair<std::string, boost::shared_ptr<MapLayer> > > layers = {
        {"grid", boost::make_shared<GridMapLayer>()},
        {"line", boost::make_shared<LineMapLayer>()},
        {"pose", boost::make_shared<PoseMapLayer>()},
        {"points", boost::make_shared<PointsMapLayer>()},
        {"image features", boost::make_shared<ImageFeaturesMapLayer>()},
        {"rectangle area", boost::make_shared<RectangleAreaMapLayer>()},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.first);
        // type() is empty and there is no "type" metadata entry.
        EXPECT_EQ("", layer.second->type());
        EXPECT_EQ(0u, layer.second->metadata().count("type"));
    }
    layers[0].second->setType(kGridMapLayerType);
    EXPECT_EQ(kGridMapLayerType, layers[0].second->type());
}

TEST(CompositeMapObjects, SettersMirrorIntoMetadataButMetadataDoesNotMirrorBack) {
    MapLayer layer;
    layer.setName("a");
    layer.setName("b");
    layer.setUsage("explore");
    layer.setType("t");
    EXPECT_EQ(layer.name(), "b");
    EXPECT_EQ(layer.metadata().at("name"), "b");
    // Changing the metadata entry directly leaves the name member at "b".
    layer.metadata()["name"] = "c";
    EXPECT_EQ(layer.name(), "b");
    // Clear resets the name, usage and type members as well as the metadata.
    layer.clear();
    EXPECT_TRUE(layer.metadata().empty());
    EXPECT_EQ(layer.name(), "");
    EXPECT_EQ(layer.usage(), "");
    EXPECT_EQ(layer.type(), "");
}

TEST(CompositeMapObjects, GridSettersUseExactTextForms) {
    GridMapLayer layer;
    EXPECT_EQ(layer.getDimension(), Eigen::Vector2i(0, 0));
    EXPECT_EQ(layer.getResolution(), Eigen::Vector2f(0, 0));
    layer.setOrigin(kiro::core::Location(0.05, -3, 7));
    // The setter takes a negative dimension as given.
    layer.setDimension(Eigen::Vector2i(640, -1));
    layer.setResolution(Eigen::Vector2f(0.05f, 1.0f));
    // Doubles are written with 17 significant digits and floats with 9, so 0.05 keeps its exact
    // binary value in text. Whole numbers are written without decimals.
    EXPECT_EQ(layer.metadata().at("origin_x"), "0.050000000000000003");
    EXPECT_EQ(layer.metadata().at("origin_y"), "-3");
    EXPECT_EQ(layer.metadata().at("dimension_width"), "640");
    EXPECT_EQ(layer.metadata().at("dimension_height"), "-1");
    EXPECT_EQ(layer.metadata().at("resolution_x"), "0.0500000007");
    EXPECT_EQ(layer.metadata().at("resolution_y"), "1");
    // z has no metadata entry here, but the origin member keeps it.
    EXPECT_EQ(layer.getOrigin().z(), 7);
    layer.mapData().assign(5, 1);
    layer.clear();
    EXPECT_TRUE(layer.mapData().empty());
    EXPECT_EQ(layer.getOrigin(), kiro::core::Location());
    EXPECT_EQ(layer.getDimension(), Eigen::Vector2i(0, 0));
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(CompositeMapObjects, GridTextFormsIgnoreTheGlobalLocale) {
    // A global locale with a comma as decimal separator is active while the setters run. The text
    // forms must still use a point.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    GridMapLayer layer;
    layer.setOrigin(kiro::core::Location(1.5, 0.25, 0));
    layer.setResolution(Eigen::Vector2f(0.5f, 0.5f));
    std::locale::global(previous);
    EXPECT_EQ(layer.metadata().at("origin_x"), "1.5");
    EXPECT_EQ(layer.metadata().at("resolution_x"), "0.5");
}

TEST(CompositeMapObjects, ImageFeaturesTypeToMapKind) {
    struct Row {
        int featureType;
        bool ok;
        int kind;
    } rows[] = {{1, true, 50}, {2, true, 70}, {0, false, 20}, {3, false, 20}, {-1, false, 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.featureType);
        MapKind kind = static_cast<MapKind>(20);
        EXPECT_EQ(imageFeaturesTypeToMapKind(row.featureType, kind), row.ok);
        EXPECT_EQ(static_cast<int>(kind), row.kind);
    }
}

TEST(CompositeMapObjects, FeatureDescriptorBlockForm) {
    std::vector<std::uint8_t> block{9, 9};
    // The block is replaced, not appended to: the two seed bytes disappear, and an empty list
    // still yields four bytes.
    featureDescriptorsToBytes({}, block);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    FeatureDescriptor one;
    one.wordId = 1;
    one.wordValue = 1.0f;
    // A single descriptor yields twelve bytes, which must read back to the same word id and value.
    featureDescriptorsToBytes({one}, block);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x80, 0x3F}));

    std::vector<FeatureDescriptor> back;
    ASSERT_TRUE(bytesToFeatureDescriptors(block, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].wordId, 1u);
    EXPECT_EQ(back[0].wordValue, 1.0f);

    // The count byte now announces more descriptors than the block holds. The read fails and
    // leaves the output empty.
    block[0] = 2;  // announces two, holds one
    EXPECT_FALSE(bytesToFeatureDescriptors(block, back));
    EXPECT_TRUE(back.empty());
    block = {0xFF, 0xFF, 0xFF, 0xFF};  // a huge count must not allocate
    EXPECT_FALSE(bytesToFeatureDescriptors(block, back));
    // Two bytes are too few even for the count.
    EXPECT_FALSE(bytesToFeatureDescriptors({1, 0}, back));
}

TEST(CompositeMapObjects, ExceptionTextNamesTheBaseAndTheWord) {
    // what() has the form "file(line): ExceptionBase: word". The function name is not part of it.
    CompositeMapException e("ReadMapBodyFailed", "reader.cpp", "f", 23);
    EXPECT_STREQ(e.what(), "reader.cpp(23): ExceptionBase: ReadMapBodyFailed");
}

}  // namespace
}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
