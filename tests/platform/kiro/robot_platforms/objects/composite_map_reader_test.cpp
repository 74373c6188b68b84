/*
 * Exercises CompositeMapReader on composite map files built byte by byte with the pxqrFile,
 * pxqrSection and PxqrBytes builders. The "type" entry in a section's metadata picks the layer
 * class its body is decoded into, while "count", "version" and "compression" steer the decoding.
 * Sections the reader cannot interpret become UnknownMapLayer with their raw body. Loads go
 * through either the throwing loadFromStream or the form that returns an error text. Most failure
 * tests run over both a seekable memory stream and one that cannot tell or seek, and expect the
 * same error word at the end of the message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <boost/pointer_cast.hpp>

#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/system/io/memory_read_stream.h"
#include "support/composite_map_bytes.h"

namespace kiro {
namespace robot_platforms {
namespace objects {
namespace {

using kiro::test::Bytes;
using kiro::test::Entries;
using kiro::test::PxqrBytes;
using kiro::test::pxqrFile;
using kiro::test::pxqrSection;
using kiro::test::rleLiteralBlock;

// Layer type strings as they appear in section metadata. kRect is the current rectangle-area type;
// kRectOld is the form the reader converts from.
const std::string kGrid = "vnd.norvik.map-layer/vnd.grid-map+binary";
const std::string kLine = "vnd.norvik.map-layer/vnd.line-map+binary";
const std::string kPose = "vnd.norvik.map-layer/vnd.pose-map+binary";
const std::string kPoints = "vnd.norvik.map-layer/vnd.points-map+binary";
const std::string kFeatures = "vnd.norvik.map-layer/vnd.image-features-map+binary";
const std::string kRect = "vnd.norvik.map-layer/vnd.rectangle-area-map-v2+binary";
const std::string kRectOld = "vnd.norvik.map-layer/vnd.rectangle-area-map+binary";

/// A stream that cannot tell its position or what remains (like a pipe).
class NonTellingStream : public kiro::system::io::IStream {
public:
    // Reading and end-of-stream checks go to a memory stream, while tell and seek throw. Loading
    // through this stream therefore only works if the reader never relies on them.
    explicit NonTellingStream(const Bytes& bytes) : inner_(bytes) {}
    bool isOpen() override { return true; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool canSeek() override { return false; }
    void close() override {}
    bool endOfStream() override { return inner_.endOfStream(); }
    int read(void* buffer, std::size_t length) override { return inner_.read(buffer, length); }
    int write(const void*, std::size_t) override { return -1; }
    std::int64_t tell() override { throw std::runtime_error("cannot tell"); }
    void seek(kiro::system::io::SeekOrigin, std::int64_t) override {
        throw std::runtime_error("cannot seek");
    }

private:
    kiro::system::io::MemoryReadStream inner_;
};

// Throwing form: a failure leaves this helper as an exception.
boost::shared_ptr<CompositeMap> load(const Bytes& bytes) {
    kiro::system::io::MemoryReadStream stream(bytes);
    CompositeMapReader reader;
    return reader.loadFromStream(stream);
}

/// The error text of a failing load (empty when it succeeds), through the non-throwing form.
std::string loadError(const Bytes& bytes, bool telling = true) {
    CompositeMapReader reader;
    // Seeded with a non-empty text, so a successful load must clear it for the check below to
    // pass.
    std::string error = "unset";
    boost::shared_ptr<CompositeMap> map;
    if (telling) {
        kiro::system::io::MemoryReadStream stream(bytes);
        map = reader.loadFromStream(error, stream);
    } else {
        NonTellingStream stream(bytes);
        map = reader.loadFromStream(error, stream);
    }
    // A null map must come with an error text, and a loaded map with an empty one.
    EXPECT_EQ(map == nullptr, !error.empty());
    return error;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // compare runs only when the tail fits, so a shorter text returns false without reading out of
    // range.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

template <class Layer>
boost::shared_ptr<Layer> only(const boost::shared_ptr<CompositeMap>& map) {
    // Expects exactly one layer and returns it cast to Layer, or null if it has another class, so
    // callers must ASSERT_TRUE before use.
    EXPECT_EQ(map->maps().size(), 1u);
    auto layer = boost::dynamic_pointer_cast<Layer>(map->maps().at(0));
    EXPECT_TRUE(layer) << "layer has another class";
    return layer;
}

Bytes oneLineBody(const std::string& name, float x0, float y0, float x1, float y1) {
    // Line entry body: name, start x and y, end x and y, then a metadata block with one pair.
    return PxqrBytes().str(name).f32(x0).f32(y0).f32(x1).f32(y1).meta({{"k", "v"}}).bytes();
}

TEST(CompositeMapReader, EmptyFileGivesHeaderMetadataAndNoLayers) {
    const Bytes bytes = pxqrFile({{"author", "me"}}, {});
    auto map = load(bytes);
    // File-level metadata comes from the header block, separate from any layer.
    EXPECT_EQ(map->metadata(), (Metadata{{"author", "me"}}));
    EXPECT_TRUE(map->maps().empty());
    // The 18-byte example: no metadata, no sections.
    EXPECT_EQ(load(pxqrFile({}, {}))->maps().size(), 0u);
}

TEST(CompositeMapReader, RepeatedMetadataKeyKeepsFirstValue) {
    auto map = load(pxqrFile({{"name", "first"}, {"name", "second"}}, {}));
    // The later duplicate is dropped.
    EXPECT_EQ(map->metadata().at("name"), "first");
}

TEST(CompositeMapReader, OneLineLayer) {
    const Bytes body = oneLineBody("wall", 1.0f, 2.0f, 3.0f, 4.5f);
    auto map = load(pxqrFile({}, {pxqrSection({{"count", "1"}, {"name", "walls"}, {"type", kLine}}, body)}));
    auto layer = only<LineMapLayer>(map);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "walls");
    EXPECT_EQ(layer->type(), kLine);
    // "count" is used up while decoding and does not stay in the layer metadata, unlike "name" and
    // "type".
    EXPECT_EQ(layer->metadata().count("count"), 0u);
    ASSERT_EQ(layer->lines().size(), 1u);
    const Line& line = layer->lines().at("wall");
    EXPECT_EQ(line.name, "wall");
    // Lines carry only x and y, so z is 0 at both ends.
    EXPECT_EQ(line.start, kiro::core::Location(1, 2, 0));
    EXPECT_EQ(line.end, kiro::core::Location(3, 4.5, 0));
    EXPECT_EQ(line.metadata, (Metadata{{"k", "v"}}));
}

TEST(CompositeMapReader, GridLayerPlainAndCompressed) {
    Bytes cells;
    // 300 cells, the product of the 15 by 20 dimensions below, with every seventh cell set to
    // 0x81.
    for (int i = 0; i < 300; ++i) cells.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0x81 : i));
    const Entries common = {{"dimension_height", "20"},
                            {"dimension_width", "15"},
                            {"origin_x", "0.05"},
                            {"resolution_x", "0.05"},
                            {"type", kGrid}};
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        Entries metadata = common;
        // The compressed run puts "compression" = "rle" first and wraps the cells with
        // rleLiteralBlock. Both runs must decode to the same cells.
        if (compressed) metadata.insert(metadata.begin(), {"compression", "rle"});
        auto map = load(pxqrFile({}, {pxqrSection(metadata, compressed ? rleLiteralBlock(cells) : cells)}));
        auto layer = only<GridMapLayer>(map);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->mapData(), cells);
        // The vector is (width, height).
        EXPECT_EQ(layer->getDimension(), Eigen::Vector2i(15, 20));
        EXPECT_EQ(layer->getOrigin().x(), 0.05);
        // Missing origin_y and resolution_y default to zero, and origin_y is written back into the
        // metadata as "0". The given origin_x and resolution_x are rewritten in their 17- and
        // 9-digit forms.
        EXPECT_EQ(layer->getOrigin().y(), 0.0);
        EXPECT_EQ(layer->getResolution(), Eigen::Vector2f(0.05f, 0.0f));
        EXPECT_EQ(layer->metadata().at("origin_x"), "0.050000000000000003");
        EXPECT_EQ(layer->metadata().at("origin_y"), "0");
        EXPECT_EQ(layer->metadata().at("resolution_x"), "0.0500000007");
        // The "compression" entry stays in the layer metadata.
        EXPECT_EQ(layer->metadata().count("compression"), compressed ? 1u : 0u);
    }
}

TEST(CompositeMapReader, PoseLayer) {
    // Pose body: name, tag count byte, tags, x, y, angle, flags byte, empty metadata.
    const Bytes body =
        PxqrBytes().str("dock").u8(2).str("a").str("b").f32(1.5f).f32(-2).f32(0.25f).u8(7).meta({}).bytes();
    auto map = load(pxqrFile({}, {pxqrSection({{"count", "1"}, {"type", kPose}}, body)}));
    auto layer = only<PoseMapLayer>(map);
    ASSERT_TRUE(layer);
    const PoseEntry& entry = layer->poses().at("dock");
    EXPECT_EQ(entry.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(entry.pose,
              kiro::core::Pose(kiro::core::Location(1.5, -2, 0), kiro::core::Rotation(0.25, 0, 0)));
    EXPECT_EQ(entry.flags, 7);
}

TEST(CompositeMapReader, PointsLayerFromTheTwentyByteExample) {
    const Bytes body = {7, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x3F, 1, 1, 0, 0x61};
    // The body is given raw; the assertions below state what the reader must make of it.
    auto map = load(pxqrFile({}, {pxqrSection({{"count", "1"}, {"type", kPoints}}, body)}));
    auto layer = only<PointsMapLayer>(map);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->points().size(), 1u);
    const auto& point = layer->points()[0];
    EXPECT_EQ(point.id, 7u);
    EXPECT_EQ(point.location, kiro::core::Location(1, 2, 0));
    EXPECT_EQ(point.circular_error_probability, 0.5f);
    EXPECT_EQ(point.tags, (std::vector<std::string>{"a"}));
}

TEST(CompositeMapReader, ImageFeaturesCurrentAndOldForms) {
    // Observation head: a signed id, then six floats read as camera location x, y, z and rotation.
    auto observation = [](PxqrBytes& b, std::int32_t id) {
        b.i32(id).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
    };
    {
        PxqrBytes body;
        observation(body, -3);
        // With "feature_type" present, each observation carries a byte count and that many raw
        // feature bytes. A zero count gives empty features.
        body.u32(3).raw(Bytes{9, 8, 7});
        observation(body, 4);
        body.u32(0);
        auto map = load(pxqrFile(
            {}, {pxqrSection({{"count", "2"}, {"feature_type", "2"}, {"type", kFeatures}}, body.bytes())}));
        auto layer = only<ImageFeaturesMapLayer>(map);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getFeatureType(), 2);
        ASSERT_EQ(layer->featureObservations().size(), 2u);
        const auto& first = layer->featureObservations()[0];
        EXPECT_EQ(first.id, -3);
        EXPECT_EQ(first.cameraPose,
                  kiro::core::Pose(kiro::core::Location(1, 2, 3), kiro::core::Rotation(4, 5, 6)));
        EXPECT_EQ(first.features, (Bytes{9, 8, 7}));
        EXPECT_TRUE(layer->featureObservations()[1].features.empty());
    }
    {
        PxqrBytes body;
        observation(body, 1);
        // Without "feature_type" the old form follows: a descriptor count, then pairs of word id
        // and value.
        body.u32(2).u32(10).f32(0.5f).u32(11).f32(1.0f);
        auto map = load(pxqrFile({}, {pxqrSection({{"count", "1"}, {"type", kFeatures}}, body.bytes())}));
        auto layer = only<ImageFeaturesMapLayer>(map);
        ASSERT_TRUE(layer);
        // The old form is read as feature type 1, which is recorded in the metadata too. Its
        // descriptors are stored as the same count-and-pairs block.
        EXPECT_EQ(layer->getFeatureType(), 1);
        EXPECT_EQ(layer->metadata().at("feature_type"), "1");
        const Bytes expected = PxqrBytes().u32(2).u32(10).f32(0.5f).u32(11).f32(1.0f).bytes();
        EXPECT_EQ(layer->featureObservations().at(0).features, expected);
    }
}

Bytes areaV1(std::uint32_t id, std::uint32_t usage) {
    // Version-one area entry: id, start, end, half width, usage, metadata.
    return PxqrBytes().u32(id).f32(1).f32(2).f32(3).f32(4).f32(0.5f).u32(usage).meta({{"m", "n"}}).bytes();
}

TEST(CompositeMapReader, RectangleAreaVersionOne) {
    Bytes body = areaV1(5, 4);
    auto map = load(pxqrFile(
        {}, {pxqrSection({{"count", "1"}, {"id", "zones"}, {"type", kRect}, {"version", "1"}}, body)}));
    auto layer = only<RectangleAreaMapLayer>(map);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getId(), "zones");
    ASSERT_EQ(layer->areas().size(), 1u);
    const auto& area = layer->areas()[0];
    EXPECT_EQ(area.id, 5u);
    EXPECT_EQ(area.area.startPoint(), Eigen::Vector2f(1, 2));
    EXPECT_EQ(area.area.endPoint(), Eigen::Vector2f(3, 4));
    EXPECT_EQ(area.area.halfWidth(), 0.5f);
    EXPECT_EQ(static_cast<int>(area.usage), 4);
    EXPECT_EQ(area.metadata, (Metadata{{"m", "n"}}));
}

TEST(CompositeMapReader, RectangleAreaOldFormIsConverted) {
    PxqrBytes body;
    const std::uint32_t oldTypes[] = {0, 1, 2, 3, 7};
    for (std::uint32_t t : oldTypes)
        body.u32(t).f32(1).f32(2).f32(3).f32(4).f32(0.5f).u32(t).u32(1).u8(1).str("tag");
    auto map = load(pxqrFile({}, {pxqrSection({{"count", "5"}, {"type", kRectOld}}, body.bytes())}));
    auto layer = only<RectangleAreaMapLayer>(map);
    ASSERT_TRUE(layer);
    // Conversion rewrites the layer type to kRect and sets version "1\n".
    EXPECT_EQ(layer->type(), kRect);
    EXPECT_EQ(layer->metadata().at("version"), "1\n");
    // Old types map to usages: 0 and 7 to 3, and 1 to 3 to 2. Each old type is kept in the area
    // metadata as "rectangle_area_type", with a trailing newline.
    const int usages[] = {3, 2, 2, 2, 3};
    ASSERT_EQ(layer->areas().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(layer->areas()[i].usage), usages[i]);
        EXPECT_EQ(layer->areas()[i].metadata.at("rectangle_area_type"), std::to_string(oldTypes[i]) + "\n");
    }
    // Without areas the old type stays.
    auto empty = load(pxqrFile({}, {pxqrSection({{"count", "0"}, {"type", kRectOld}}, {})}));
    // With zero areas no conversion happens.
    EXPECT_EQ(only<RectangleAreaMapLayer>(empty)->type(), kRectOld);
}

TEST(CompositeMapReader, RectangleAreaVersionTextIsJsonIntegerOnly) {
    // A later version reads no entries and keeps "count".
    auto later =
        load(pxqrFile({}, {pxqrSection({{"count", "9"}, {"type", kRect}, {"version", "2\n"}}, {1, 2})}));
    auto layer = only<RectangleAreaMapLayer>(later);
    EXPECT_TRUE(layer->areas().empty());
    EXPECT_EQ(layer->metadata().at("count"), "9");
    // Text that is not a JSON integer counts as absent: the old form.
    for (const std::string version : {"abc", "1.5", "\"1\"", "99999999999"}) {
        SCOPED_TRACE(version);
        const Bytes body =
            PxqrBytes().u32(1).f32(1).f32(2).f32(3).f32(4).f32(0.5f).u32(0).u32(0).u8(0).bytes();
        auto map =
            load(pxqrFile({}, {pxqrSection({{"count", "1"}, {"type", kRect}, {"version", version}}, body)}));
        auto converted = only<RectangleAreaMapLayer>(map);
        ASSERT_EQ(converted->areas().size(), 1u);
        EXPECT_EQ(converted->areas()[0].metadata.at("rectangle_area_type"), "0\n");
    }
}

TEST(CompositeMapReader, UninterpretedSectionsBecomeUnknownLayers) {
    const Bytes body = {1, 2, 3};
    struct Row {
        const char* what;
        Entries metadata;
    } rows[] = {
        {"unsupported compression", {{"compression", "zip"}, {"name", "n"}, {"type", kGrid}}},
        {"upper-case RLE", {{"compression", "RLE"}, {"type", kLine}}},
        {"unregistered type", {{"type", "application/x-other"}, {"usage", "u"}}},
        {"no type", {{"name", "n"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row must come back as an UnknownMapLayer holding the body bytes and every metadata
        // entry unchanged. "RLE" shows that the compression name is matched case-sensitively.
        auto map = load(pxqrFile({}, {pxqrSection(row.metadata, body)}));
        auto layer = only<UnknownMapLayer>(map);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->data(), body);
        EXPECT_EQ(layer->metadata(), Metadata(row.metadata.begin(), row.metadata.end()));
    }
}

TEST(CompositeMapReader, LineBodyEdges) {
    // Trailing bytes behind the last entry are accepted.
    Bytes body = oneLineBody("a", 0, 0, 1, 1);
    // One extra byte after the last entry.
    body.push_back(0xEE);
    EXPECT_EQ(loadError(pxqrFile({}, {pxqrSection({{"count", "1"}, {"type", kLine}}, body)})), "");
    // Count 2 with one line: the second name cannot be read.
    EXPECT_TRUE(endsWith(loadError(pxqrFile({}, {pxqrSection({{"count", "2"}, {"type", kLine}},
                                                             oneLineBody("a", 0, 0, 1, 1))})),
                         ": ExceptionBase: ReadUtf8StringLenFailed"));
    Bytes twice = oneLineBody("a", 0, 0, 1, 1);
    const Bytes again = oneLineBody("a", 2, 2, 3, 3);
    // Two entries with the same name "a".
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_TRUE(endsWith(loadError(pxqrFile({}, {pxqrSection({{"count", "2"}, {"type", kLine}}, twice)})),
                         ": ExceptionBase: LineNameInLineMapDuplicated"));
}

TEST(CompositeMapReader, CorruptFilesFailWithTheirWord) {
    const Bytes good = pxqrFile(
        {{"k", "v"}}, {pxqrSection({{"count", "1"}, {"type", kLine}}, oneLineBody("a", 0, 0, 1, 1))});
    // withByte and withU32 patch a copy of the good file; withU32 writes the value little-endian.
    auto withByte = [&](std::size_t offset, std::uint8_t value) {
        Bytes bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    auto withU32 = [&](std::size_t offset, std::uint32_t value) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    // 16 + 2 + 2 + 1 + 2 + 1 = 24, where the first section's size field starts.
    const std::size_t sectionAt = 16 + 2 + 2 + 1 + 2 + 1;  // header, then the block {"k": "v"}
    struct Row {
        const char* what;
        Bytes bytes;
        std::string word;
    } rows[] = {
        {"wrong magic", withByte(0, 'Q'), "PxqrFileHeaderWrongSignature"},
        {"reader version too high", pxqrFile({}, {}, 2), "PxqrFileReaderVersionTooLow"},
        {"header size one too large", pxqrFile({{"k", "v"}}, {}, 1, 1), "PxqrFileHeaderSizeNotConsistent"},
        {"header size one too small", pxqrFile({{"k", "v"}}, {}, 1, -1), "PxqrFileHeaderSizeNotConsistent"},
        {"header size below the fixed part", withByte(4, 3), "PxqrFileHeaderSizeNotConsistent"},
        {"section size below its head", withU32(sectionAt, 5), "CalcMapBodySizeInFileWrong"},
        {"section size beyond the file", withU32(sectionAt, 0xFFFFFFF0u), "ReadMapBodyFailed"},
        {"huge section count", withU32(12, 0xFFFFFFFFu), "ReadMapSectionSizeFailed"},
        {"huge line count",
         pxqrFile({}, {pxqrSection({{"count", "18446744073709551615"}, {"type", kLine}},
                                   oneLineBody("a", 0, 0, 1, 1))}),
         "ReadUtf8StringLenFailed"},
        {"huge point count",
         pxqrFile({}, {pxqrSection({{"count", "4000000000"}, {"type", kPoints}}, {1, 2, 3})}),
         "ReadPointIdOfPointEntryFailed"},
        {"huge area count",
         pxqrFile({}, {pxqrSection({{"count", "4000000000"}, {"type", kRect}, {"version", "1"}}, {})}),
         "ReadAreaIdOfRectangleAreaEntryFailed"},
        {"huge feature block",
         pxqrFile(
             {}, {pxqrSection(
                     {{"count", "1"}, {"feature_type", "1"}, {"type", kFeatures}},
                     PxqrBytes().i32(1).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(0xFFFFFFF0u).bytes())}),
         "ReadFeaturesOfFeaturesObsEntryFailed"},
        {"huge old descriptor count",
         pxqrFile(
             {}, {pxqrSection(
                     {{"count", "1"}, {"type", kFeatures}},
                     PxqrBytes().i32(1).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(0xFFFFFFF0u).bytes())}),
         "ReadWordIdOfFeaturesObsEntryFailed"},
        {"rle without magic",
         pxqrFile({}, {pxqrSection({{"compression", "rle"}, {"type", kGrid}},
                                   {'R', 'L', 'X', 0x81, 0x7F, 1, 0, 0, 0, 5})}),
         "failed to RLEDecode()"},
        {"rle shorter than its header",
         pxqrFile({}, {pxqrSection({{"compression", "rle"}, {"type", kGrid}}, {'R', 'L', 'E'})}),
         "failed to RLEDecode()"},
        {"rle announcing far more than it holds",
         pxqrFile({}, {pxqrSection({{"compression", "rle"}, {"type", kGrid}},
                                   rleLiteralBlock({1, 2, 3}, 0x7FFFFFFF))}),
         "failed to RLEDecode()"},
        {"missing count", pxqrFile({}, {pxqrSection({{"type", kPose}}, {})}),
         "PoseEntryCountOfPoseMapNotFoundInMetadata"},
        {"negative dimension", pxqrFile({}, {pxqrSection({{"dimension_width", "-5"}, {"type", kGrid}}, {})}),
         "GridMapDimensionNegative"},
        {"dimensions above the grid cell cap",
         pxqrFile({},
                  {pxqrSection({{"dimension_height", "16385"}, {"dimension_width", "16384"}, {"type", kGrid}},
                               {})}),
         "GridMapDimensionTooLarge: 16384 x 16385 cells exceed the limit of 268435456"},
        {"metadata count cut off",
         PxqrBytes().raw(std::string("PXQR")).u16(18).u16(1).u16(1).u16(1).u32(0).u8(1).bytes(),
         "ReadMetadataEntryCntFailed"},
        {"short header", Bytes{'P', 'X', 'Q', 'R', 0}, "ReadPxqrFileHeaderFailed"},
    };
    // Counts far above what the body holds fail at the first entry field that cannot be read, not
    // at a size check. The grid cap of 268435456 cells is 16384 x 16384, so 16384 x 16385 is one
    // row over, and the message names width first.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Both stream kinds must yield the same word, so the checks cannot rely on tell or seek.
        for (bool telling : {true, false}) {
            SCOPED_TRACE(telling);
            const std::string error = loadError(row.bytes, telling);
            EXPECT_TRUE(endsWith(error, ": ExceptionBase: " + row.word)) << error;
        }
    }
}

TEST(CompositeMapReader, StringEndingExactlyAtItsSectionReadsAndOneByteMoreFails) {
    // A line whose last metadata value is the last thing in its section, announced at `length`
    // while exactly four bytes are left.
    auto lineSection = [](std::uint16_t length) {
        // Built by hand rather than with oneLineBody, so the announced value length can differ
        // from the four bytes that follow it.
        const Bytes body = PxqrBytes()
                               .str("a")
                               .f32(0)
                               .f32(0)
                               .f32(1)
                               .f32(1)
                               .u16(1)
                               .str("k")
                               .u16(length)
                               .raw(std::string("vvvv"))
                               .bytes();
        return pxqrSection({{"count", "1"}, {"type", kLine}}, body);
    };
    // A valid section placed behind, whose bytes an overlong string could otherwise run into.
    const Bytes next = pxqrSection({{"count", "1"}, {"type", kLine}}, oneLineBody("b", 2, 2, 3, 3));
    struct Row {
        const char* what;
        Bytes bytes;
        std::string word;  // empty: the file reads
    } rows[] = {
        {"exactly the bytes left, last section", pxqrFile({}, {lineSection(4)}), ""},
        {"exactly the bytes left, another section follows", pxqrFile({}, {lineSection(4), next}), ""},
        {"one byte more, last section", pxqrFile({}, {lineSection(5)}), "ReadUtf8StringContentFailed"},
        {"one byte more, another section follows", pxqrFile({}, {lineSection(5), next}),
         "ReadUtf8StringContentFailed"},
    };
    // Length 5 fails even when another section follows, so a string is bounded by its section, not
    // by the file.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (bool telling : {true, false}) {
            SCOPED_TRACE(telling);
            const std::string error = loadError(row.bytes, telling);
            if (row.word.empty()) {
                EXPECT_EQ(error, "");
            } else {
                EXPECT_TRUE(endsWith(error, ": ExceptionBase: " + row.word)) << error;
            }
        }
        if (row.word.empty()) {
            // For the rows that read, the value must be exactly the four bytes.
            auto map = load(row.bytes);
            auto layer = boost::dynamic_pointer_cast<LineMapLayer>(map->maps().at(0));
            ASSERT_TRUE(layer);
            EXPECT_EQ(layer->lines().at("a").metadata, (Metadata{{"k", "vvvv"}}));
        }
    }
}

TEST(CompositeMapReader, MetadataNumbersOfTheWrongKindFailAsLexicalCasts) {
    // Numbers of the wrong kind surface as boost's lexical_cast message itself, without the file,
    // line and ExceptionBase prefix.
    const std::string badCast = "bad lexical cast: source type value could not be interpreted as target";
    struct Row {
        const char* what;
        Entries metadata;
    } rows[] = {
        {"dimension abc", {{"dimension_width", "abc"}, {"type", kGrid}}},
        {"origin with trailing text", {{"origin_x", "1.0m"}, {"type", kGrid}}},
        {"negative count", {{"count", "-1"}, {"type", kLine}}},
        {"negative feature type", {{"count", "0"}, {"feature_type", "-1"}, {"type", kFeatures}}},
        {"empty count", {{"count", ""}, {"type", kPoints}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A negative count, a negative feature type and an empty count fail the same way as text.
        EXPECT_EQ(loadError(pxqrFile({}, {pxqrSection(row.metadata, {})})), badCast);
    }
}

Bytes everyLayerFile() {
    // Ten cells match the 5 x 2 dimensions of the first grid. The second grid has no dimensions
    // and gets the same cells compressed.
    const Bytes cells = {0, 0, 0, 0x81, 5, 5, 5, 5, 5, 5};
    // Eight sections, one for each layer class plus the compressed grid, with the compressed grid
    // at index 1.
    return pxqrFile(
        {{"map", "site"}},
        {pxqrSection({{"dimension_height", "2"}, {"dimension_width", "5"}, {"type", kGrid}}, cells),
         pxqrSection({{"compression", "rle"}, {"type", kGrid}}, rleLiteralBlock(cells)),
         pxqrSection({{"count", "1"}, {"type", kLine}}, oneLineBody("a", 0, 0, 1, 1)),
         pxqrSection({{"count", "1"}, {"type", kPose}},
                     PxqrBytes().str("p").u8(1).str("t").f32(1).f32(2).f32(3).u8(0).meta({}).bytes()),
         pxqrSection({{"count", "1"}, {"type", kPoints}},
                     PxqrBytes().u32(1).f32(1).f32(2).f32(3).u8(0).bytes()),
         pxqrSection({{"count", "1"}, {"feature_type", "2"}, {"type", kFeatures}},
                     PxqrBytes().i32(1).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(1).u8(9).bytes()),
         pxqrSection({{"count", "1"}, {"type", kRect}, {"version", "1"}}, areaV1(1, 2)),
         pxqrSection({{"type", "x/unknown"}}, {4, 5, 6})});
}

TEST(CompositeMapReader, EveryProperPrefixFailsCleanly) {
    const Bytes full = everyLayerFile();
    ASSERT_EQ(loadError(full), "");
    // Every length from 0 to one short of the file, on both stream kinds, must fail with an
    // ExceptionBase message rather than load part of the map.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes prefix(full.begin(), full.begin() + length);
        for (bool telling : {true, false}) {
            const std::string error = loadError(prefix, telling);
            EXPECT_NE(error, "") << "prefix of " << length << " bytes loaded";
            EXPECT_NE(error.find("ExceptionBase: "), std::string::npos) << error;
        }
    }
}

TEST(CompositeMapReader, StreamThatCannotTellLoadsTheSameMap) {
    // The full file through a stream without tell or seek must give all eight layers, with the
    // compressed grid decoded to its ten cells.
    NonTellingStream stream(everyLayerFile());
    CompositeMapReader reader;
    auto map = reader.loadFromStream(stream);
    ASSERT_EQ(map->maps().size(), 8u);
    EXPECT_EQ(boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[1])->mapData().size(), 10u);
}

TEST(CompositeMapReader, FileFormsAndTheirErrors) {
    CompositeMapReader reader;
    std::string error = "unset";
    // A missing file is reported as the same text by both the narrow and the wide path form.
    EXPECT_FALSE(reader.loadFile(error, std::string("/nonexistent/dir/map.pxqr")));
    EXPECT_EQ(error, "failed to open input file");
    EXPECT_FALSE(reader.loadFile(error, std::wstring(L"/nonexistent/dir/map.pxqr")));
    EXPECT_EQ(error, "failed to open input file");
    try {
        // The throwing form carries the same text in message().
        reader.loadFile(std::string("/nonexistent/dir/map.pxqr"));
        ADD_FAILURE() << "no exception";
    } catch (const CompositeMapException& e) {
        EXPECT_EQ(e.message(), "failed to open input file");
    }

    // Writes the full file under KIRO_BINARY_DIR, loads it through both path forms, then removes
    // it.
    const std::string path = std::string(KIRO_BINARY_DIR) + "/composite_map_reader_test.pxqr";
    const Bytes bytes = everyLayerFile();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto map = reader.loadFile(error, path);
    ASSERT_TRUE(map);
    EXPECT_EQ(error, "");
    // The wide path is built by widening each char of the narrow one.
    EXPECT_EQ(reader.loadFile(std::wstring(path.begin(), path.end()))->maps().size(), 8u);
    std::remove(path.c_str());

    // A 40-byte prefix cannot load, so the throwing stream form must raise CompositeMapException.
    kiro::system::io::MemoryReadStream truncated(Bytes(bytes.begin(), bytes.begin() + 40));
    try {
        reader.loadFromStream(truncated);
        ADD_FAILURE() << "no exception";
    } catch (const CompositeMapException& e) {
        EXPECT_NE(std::string(e.what()).find("ExceptionBase: "), std::string::npos);
    }
}

}  // namespace
}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
