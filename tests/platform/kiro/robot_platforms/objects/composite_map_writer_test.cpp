/*
 * Tests for CompositeMapWriter. Maps are saved through saveToStream into a BufferStreamAdaptor,
 * and the bytes are compared with layouts built by the pxqrFile and pxqrSection helpers. Failing
 * saves must return error text ending in ": ExceptionBase: <word>", and round trips go through
 * CompositeMapReader. A fixture with its own temporary directory checks saveFile on disk: the old
 * file is replaced with its mode kept, a failed save leaves it untouched with no temporary file
 * left over, and a symbolic link stays a link while its target is rewritten.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <fstream>
#include <iterator>
#include <regex>

#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "support/composite_map_bytes.h"

namespace kiro {
namespace robot_platforms {
namespace objects {
namespace {

using kiro::test::Bytes;
using kiro::test::PxqrBytes;
using kiro::test::pxqrFile;
using kiro::test::pxqrSection;

// Uses the throwing overload, so any writer failure escapes as an exception and fails the calling
// test instead of returning partial bytes.
Bytes save(const CompositeMap& map) {
    Bytes out;
    kiro::system::serialization::BufferStreamAdaptor stream(out);
    CompositeMapWriter writer;
    writer.saveToStream(stream, map);
    return out;
}

/// The error text of a failing save and the bytes written before it.
std::string saveError(const CompositeMap& map, Bytes* written = nullptr) {
    Bytes out;
    kiro::system::serialization::BufferStreamAdaptor stream(out);
    CompositeMapWriter writer;
    // Preset to a non-empty value so a success that never clears the string is caught by the check
    // below, which ties the returned flag to an empty error.
    std::string error = "unset";
    const bool ok = writer.saveToStream(error, stream, map);
    EXPECT_EQ(ok, error.empty());
    // Copied even on failure, so a caller can see how much the writer emitted before it stopped.
    if (written) *written = out;
    return error;
}

// Parses bytes back into a map with CompositeMapReader; round-trip tests compare its result with
// the map that was saved.
boost::shared_ptr<CompositeMap> read(const Bytes& bytes) {
    kiro::system::io::MemoryReadStream stream(bytes);
    CompositeMapReader reader;
    return reader.loadFromStream(stream);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Appends a fresh layer of the given class to the map's layer list, in call order. With a null
// type, setType is skipped and the class keeps whatever type it starts with. The shared pointer is
// returned so the caller can fill the layer after it is already in the map.
template <class Layer>
boost::shared_ptr<Layer> addLayer(CompositeMap& map, const char* type) {
    auto layer = boost::make_shared<Layer>();
    if (type) layer->setType(type);
    map.maps().push_back(layer);
    return layer;
}

TEST(CompositeMapWriter, EmptyMapIsTheEighteenByteExample) {
    CompositeMap map;
    // An empty map writes exactly these header bytes and no sections.
    EXPECT_EQ(save(map), (Bytes{'P', 'X', 'Q', 'R', 0x12, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CompositeMapWriter, EmptyLineLayerPutsCountFirstAndCompressesToTheBareHeader) {
    // The same layer is checked uncompressed and with "rle". Having no stored count, it gets one
    // written ahead of the other keys, so "count" precedes "compression" even though it does not
    // sort first.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        CompositeMap map;
        auto layer = addLayer<LineMapLayer>(map, kLineMapLayerType);
        if (compressed) layer->metadata()["compression"] = "rle";
        kiro::test::Entries metadata = {{"count", "0"}};
        if (compressed) metadata.push_back({"compression", "rle"});
        metadata.push_back({"type", kLineMapLayerType});
        // With compression the body is only these fixed bytes; without it the body is empty, since
        // there are no lines.
        const Bytes body = compressed ? Bytes{'R', 'L', 'E', 0x81, 0x7F, 0, 0, 0, 0} : Bytes{};
        EXPECT_EQ(save(map), pxqrFile({}, {pxqrSection(metadata, body)}));
    }
}

TEST(CompositeMapWriter, StoredCountIsReplacedInPlace) {
    CompositeMap map;
    auto layer = addLayer<PointsMapLayer>(map, kPointsMapLayerType);
    // The stale count 99 must be overwritten with the real number of points, 1. The expected
    // metadata keeps it between "a" and "type" rather than moving it to the front.
    layer->metadata()["count"] = "99";
    layer->metadata()["a"] = "b";
    layer->points().resize(1);
    const Bytes body = PxqrBytes().u32(0).f32(0).f32(0).f32(0).u8(0).bytes();
    EXPECT_EQ(save(map),
              pxqrFile({}, {pxqrSection({{"a", "b"}, {"count", "1"}, {"type", kPointsMapLayerType}}, body)}));
}

// Each row pairs a layer class with a type string that demands a different class. The error word
// names the class the writer tried to cast to. Both a grid with no type and a rectangle layer with
// the old rectangle type are expected to be treated as unknown layers.
TEST(CompositeMapWriter, LayerOfTheWrongClassFailsWithItsDownCastWord) {
    struct Row {
        const char* what;
        boost::shared_ptr<MapLayer> layer;
        std::string word;
    };
    auto grid = boost::make_shared<GridMapLayer>();
    auto unknownAsLine = boost::make_shared<UnknownMapLayer>();
    unknownAsLine->setType(kLineMapLayerType);
    auto unknownAsFeatures = boost::make_shared<UnknownMapLayer>();
    unknownAsFeatures->setType(kImageFeaturesMapLayerType);
    auto oldRect = boost::make_shared<RectangleAreaMapLayer>();
    oldRect->setType(kRectangleAreaMapLayerOldType);
    auto plain = boost::make_shared<MapLayer>();
    plain->setType(kGridMapLayerType);
    const Row rows[] = {
        {"grid without type", grid, "DownCastToUnknownMapLayerFailed"},
        {"unknown with line type", unknownAsLine, "DownCastToLineMapLayerFailed"},
        {"unknown with features type", unknownAsFeatures, "DownCastToImageFeaturesMapLayerFailed"},
        {"old rectangle type", oldRect, "DownCastToUnknownMapLayerFailed"},
        {"base layer with grid type", plain, "DownCastToGridMapLayerFailed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CompositeMap map;
        map.maps().push_back(row.layer);
        // Only the tail is compared because the location prefix varies.
        EXPECT_TRUE(endsWith(saveError(map), ": ExceptionBase: " + row.word));
    }
}

TEST(CompositeMapWriter, EntryLimits) {
    {
        CompositeMap map;
        auto layer = addLayer<PoseMapLayer>(map, kPoseMapLayerType);
        PoseEntry& entry = layer->poses()["p"];
        entry.name = "p";
        // 255 tags is the largest count accepted for a pose entry; the 256th, added below, makes
        // the save fail.
        entry.tags.assign(255, "t");
        const Bytes bytes = save(map);
        // Counts back from the end of the file by the byte total the test sums for this pose
        // section, including 255 * 3 for the tags, to land on the entry's body.
        const std::size_t bodyAt = bytes.size() - (2 + 1 + 1 + 255 * 3 + 12 + 1 + 2);
        EXPECT_EQ(bytes[bodyAt + 3], 0xFF);  // after the name "p"
        entry.tags.push_back("t");
        EXPECT_TRUE(endsWith(saveError(map), ": ExceptionBase: TooManyTagsInOnePoseEntry"));
    }
    {
        CompositeMap map;
        addLayer<PointsMapLayer>(map, kPointsMapLayerType)->points().resize(1);
        // The layer is fetched back from the map by cast, which also checks that addLayer stored
        // it there.
        boost::dynamic_pointer_cast<PointsMapLayer>(map.maps()[0])->points()[0].tags.assign(256, "t");
        EXPECT_TRUE(endsWith(saveError(map), ": ExceptionBase: TooManyTagsInOnePointPdfEntry"));
    }
    {
        CompositeMap map;
        // A 0xFFFF-character value in the file-level metadata makes the header too large.
        map.metadata()["k"] = std::string(0xFFFF, 'x');
        EXPECT_TRUE(endsWith(saveError(map), ": ExceptionBase: PxqrFileHeaderSizeTooLarge"));
        auto layer = addLayer<UnknownMapLayer>(map, nullptr);
        // The file metadata is cleared, so the next saves test only the layer's own metadata
        // limit.
        map.metadata().clear();
        layer->metadata()["k"] = std::string(0xFFFF, 'x');
        // In layer metadata the same 0xFFFF-character value is accepted, while one more character
        // fails as an over-long string.
        EXPECT_EQ(saveError(map), "");
        layer->metadata()["k"] = std::string(0x10000, 'x');
        EXPECT_TRUE(endsWith(saveError(map), ": ExceptionBase: Utf8StringTooLong"));
    }
}

// The stream writer does not roll back. After the second layer fails, the output still holds the
// 18-byte header and the complete first section.
TEST(CompositeMapWriter, UnsupportedCompressionFailsAfterEarlierSections) {
    CompositeMap map;
    addLayer<UnknownMapLayer>(map, "x/other")->data() = {1, 2};
    addLayer<LineMapLayer>(map, kLineMapLayerType)->metadata()["compression"] = "zip";
    Bytes written;
    EXPECT_TRUE(endsWith(saveError(map, &written), ": ExceptionBase: CompressTypeNotSupported"));
    const Bytes firstSection = pxqrSection({{"type", "x/other"}}, {1, 2});
    EXPECT_EQ(written.size(), 18 + firstSection.size());
}

TEST(CompositeMapWriter, KeyDifferentFromNameIsRefused) {
    CompositeMap lines;
    // Map key "key" with a line named "other" must be refused rather than written under either
    // name.
    addLayer<LineMapLayer>(lines, kLineMapLayerType)->lines()["key"].name = "other";
    EXPECT_TRUE(endsWith(saveError(lines), ": ExceptionBase: LineNameInLineMapNotEqualToKey"));
    CompositeMap poses;
    // The pose entry's name is left as constructed, so it differs from its key "key".
    addLayer<PoseMapLayer>(poses, kPoseMapLayerType)->poses()["key"];
    EXPECT_TRUE(endsWith(saveError(poses), ": ExceptionBase: PoseEntryNameInPoseMapNotEqualToKey"));
}

TEST(CompositeMapWriter, SectionsCarryTheFormTheirEntriesAreWrittenIn) {
    CompositeMap map;
    auto features = addLayer<ImageFeaturesMapLayer>(map, kImageFeaturesMapLayerType);
    features->setFeatureType(2);
    // Both "feature_type" here and "version" on the rectangle layer are erased before saving. The
    // round trip still finds them, which shows the writer writes these values itself instead of
    // relying on the stored metadata.
    features->metadata().erase("feature_type");
    features->featureObservations().resize(1);
    features->featureObservations()[0].features = {1, 2, 3, 4, 5};
    auto rects = addLayer<RectangleAreaMapLayer>(map, kRectangleAreaMapLayerType);
    rects->metadata().erase("version");
    rects->areas().resize(1);
    rects->areas()[0].usage = kiro::features::artifact_provider::ArtifactUsageForbiddenArea;
    rects->areas()[0].metadata["m"] = "n";

    auto back = read(save(map));
    auto features2 = boost::dynamic_pointer_cast<ImageFeaturesMapLayer>(back->maps()[0]);
    EXPECT_EQ(features2->getFeatureType(), 2);
    EXPECT_EQ(features2->featureObservations().at(0).features, (Bytes{1, 2, 3, 4, 5}));
    auto rects2 = boost::dynamic_pointer_cast<RectangleAreaMapLayer>(back->maps()[1]);
    EXPECT_EQ(rects2->metadata().at("version"), "1\n");
    EXPECT_EQ(rects2->areas().at(0).usage, kiro::features::artifact_provider::ArtifactUsageForbiddenArea);
    EXPECT_EQ(rects2->areas().at(0).metadata.at("m"), "n");
}

// Builds one map holding every layer class, used by the round-trip test and the file tests. Index
// 2 is the line layer, which the file tests switch to "zip" so saving fails after the two grid
// sections are written.
boost::shared_ptr<CompositeMap> everyLayerMap() {
    auto map = boost::make_shared<CompositeMap>();
    map->metadata()["site"] = "hall";
    auto grid = addLayer<GridMapLayer>(*map, kGridMapLayerType);
    grid->setName("explore");
    grid->setUsage("explore");
    grid->setOrigin(kiro::core::Location(-12.3, 4.05, 0));
    grid->setDimension(Eigen::Vector2i(4, 3));
    grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    grid->mapData() = {0, 0, 0, 0, 0x81, 0x81, 0x7F, 0x7F, 255, 255, 255, 1};
    auto packed = addLayer<GridMapLayer>(*map, kGridMapLayerType);
    packed->metadata()["compression"] = "rle";
    packed->setOrigin(kiro::core::Location());
    packed->setDimension(Eigen::Vector2i(100, 1));
    packed->setResolution(Eigen::Vector2f(1, 1));
    // One hundred equal cells give the "rle" grid a long run to compress.
    packed->mapData().assign(100, 7);
    auto lines = addLayer<LineMapLayer>(*map, kLineMapLayerType);
    lines->metadata()["compression"] = "rle";
    Line& wall = lines->lines()["w1"];
    wall.name = "w1";
    wall.start = kiro::core::Location(1.5, 2.5, 0);
    wall.end = kiro::core::Location(-1, 0.1, 0);
    wall.metadata["kind"] = "virtual";
    auto poses = addLayer<PoseMapLayer>(*map, kPoseMapLayerType);
    PoseEntry& home = poses->poses()["home"];
    home.name = "home";
    home.tags = {"dock", ""};
    home.pose.x() = 3;
    home.pose.yaw() = 1.25;
    home.flags = 9;
    auto points = addLayer<PointsMapLayer>(*map, kPointsMapLayerType);
    points->points().resize(2);
    points->points()[0].id = 7;
    points->points()[0].tags = {"a"};
    points->points()[1].circular_error_probability = 0.5f;
    auto features = addLayer<ImageFeaturesMapLayer>(*map, kImageFeaturesMapLayerType);
    features->setFeatureType(1);
    features->featureObservations().resize(2);
    features->featureObservations()[0].id = -4;
    features->featureObservations()[0].features = {4, 0, 0, 0};
    auto rects = addLayer<RectangleAreaMapLayer>(*map, kRectangleAreaMapLayerType);
    rects->setId("zones");
    rects->areas().resize(1);
    rects->areas()[0].area =
        kiro::core::OrientedRectangleF(Eigen::Vector2f(1, 2), Eigen::Vector2f(3, 4), 0.5f);
    auto unknown = addLayer<UnknownMapLayer>(*map, "application/x-future");
    // On an unknown layer the "zip" compression is accepted and the data bytes are kept as given,
    // unlike on a line layer, where the same value fails.
    unknown->metadata()["compression"] = "zip";
    unknown->data() = {1, 2, 3};
    return map;
}

// A save, read and save again must give identical bytes, with each layer read back as the same
// class and with the same metadata.
TEST(CompositeMapWriter, WriteReadWriteIsByteIdentical) {
    auto map = everyLayerMap();
    const Bytes first = save(*map);
    auto back = read(first);
    ASSERT_EQ(back->maps().size(), map->maps().size());
    for (std::size_t i = 0; i < map->maps().size(); ++i) {
        SCOPED_TRACE(i);
        const MapLayer& got = *back->maps()[i];
        const MapLayer& want = *map->maps()[i];
        EXPECT_EQ(typeid(got), typeid(want));
        EXPECT_EQ(back->maps()[i]->metadata(), map->maps()[i]->metadata());
    }
    EXPECT_EQ(save(*back), first);
}

// Each test gets a uniquely named directory under the build tree, removed again in TearDown. The
// entries helper counts what is left in it, which is how the tests detect a stray temporary file.
class CompositeMapWriterFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = boost::filesystem::path(KIRO_BINARY_DIR) /
               boost::filesystem::unique_path("composite_map_writer_%%%%%%%%");
        boost::filesystem::create_directories(dir_);
        path_ = (dir_ / "map.pxqr").string();
    }
    void TearDown() override { boost::filesystem::remove_all(dir_); }

    Bytes fileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        // Reads the whole file as raw bytes; a missing file gives an empty result.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(boost::filesystem::directory_iterator(dir_),
                                                      boost::filesystem::directory_iterator()));
    }

    boost::filesystem::path dir_;
    std::string path_;
};

TEST_F(CompositeMapWriterFile, SaveReplacesTheFileAndReadsBack) {
    CompositeMapWriter writer;
    auto map = everyLayerMap();
    // The temporary stream writes "old" and closes at the end of this statement, before chmod sets
    // the mode the save must keep.
    std::ofstream(path_) << "old";
    ::chmod(path_.c_str(), 0640);
    writer.saveFile(path_, *map);
    EXPECT_EQ(fileBytes(), save(*map));
    // Only map.pxqr remains, so the writer removed or renamed its temporary file.
    EXPECT_EQ(entries(), 1u);
    struct stat info;
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::string error = "unset";
    // The wide path is built by widening each char, which keeps this ASCII path unchanged for the
    // wstring overload.
    EXPECT_TRUE(writer.saveFile(error, std::wstring(path_.begin(), path_.end()), *map));
    EXPECT_EQ(error, "");
    CompositeMapReader reader;
    EXPECT_EQ(reader.loadFile(path_)->maps().size(), map->maps().size());
}

// The message keeps its "<file>(<line>): " prefix, but the file is named from the repository's root:
// the build machine's directories stay out of messages and shipped binaries.
TEST_F(CompositeMapWriterFile, ErrorLocationNamesNoBuildMachineDirectory) {
    CompositeMapWriter writer;
    auto bad = everyLayerMap();
    bad->maps()[2]->metadata()["compression"] = "zip";
    std::string error;
    EXPECT_FALSE(writer.saveFile(error, path_, *bad));
    // regex_match must match the whole text, so the location has to begin at "platform/src/" with
    // nothing before it.
    const std::regex expected(R"(platform/src/kiro/robot_platforms/objects/\w+\.(cpp|h)\(\d+\): )"
                              R"(ExceptionBase: CompressTypeNotSupported)");
    EXPECT_TRUE(std::regex_match(error, expected)) << error;
}

TEST_F(CompositeMapWriterFile, FailedSaveLeavesTheOldFile) {
    CompositeMapWriter writer;
    auto good = everyLayerMap();
    writer.saveFile(path_, *good);
    const Bytes before = fileBytes();

    auto bad = everyLayerMap();
    bad->maps()[2]->metadata()["compression"] = "zip";  // fails after the first sections
    std::string error;
    EXPECT_FALSE(writer.saveFile(error, path_, *bad));
    EXPECT_TRUE(endsWith(error, ": ExceptionBase: CompressTypeNotSupported")) << error;
    // The throwing overload must fail the same way and throw CompositeMapException.
    EXPECT_THROW(writer.saveFile(path_, *bad), CompositeMapException);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(entries(), 1u) << "the temporary file was left behind";

    // The directory "no" does not exist, so the output file cannot be opened. This error carries
    // no location prefix.
    const std::string missing = (dir_ / "no" / "map.pxqr").string();
    EXPECT_FALSE(writer.saveFile(error, missing, *good));
    EXPECT_EQ(error, "failed to open output file");
    try {
        writer.saveFile(missing, *good);
        ADD_FAILURE() << "no exception";
    } catch (const CompositeMapException& e) {
        EXPECT_EQ(e.message(), "failed to open output file");
    }
}

TEST_F(CompositeMapWriterFile, SaveThroughSymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    // The maps live in a subdirectory; the link beside them points there with a relative target.
    boost::filesystem::create_directories(dir_ / "store");
    const std::string target = (dir_ / "store" / "real.pxqr").string();
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The relative link target is resolved against the link's own directory, so it reaches
    // store/real.pxqr.
    ASSERT_EQ(::symlink("store/real.pxqr", path_.c_str()), 0);

    CompositeMapWriter writer;
    auto map = everyLayerMap();
    writer.saveFile(path_, *map);
    struct stat info;
    ASSERT_EQ(::lstat(path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(fileBytes(), save(*map)) << "read through the link";
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The test directory holds only the link and "store", and "store" holds only the rewritten
    // target.
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir_ / "store"),
                            boost::filesystem::directory_iterator()),
              1)
        << "the temporary file was left behind";

    // A failed save through the link leaves the target as it was.
    auto bad = everyLayerMap();
    bad->maps()[2]->metadata()["compression"] = "zip";
    std::string error;
    EXPECT_FALSE(writer.saveFile(error, path_, *bad));
    // Reading through the link still gives the good map's bytes.
    EXPECT_EQ(fileBytes(), save(*map));
}

TEST(CompositeMapWriter, StreamErrors) {
    CompositeMap map;
    // A read-only memory stream is passed where the writer expects a writable one, so saving must
    // fail before any map data is written.
    kiro::system::io::MemoryReadStream readOnly(Bytes{});
    CompositeMapWriter writer;
    std::string error;
    EXPECT_FALSE(writer.saveToStream(error, readOnly, map));
    EXPECT_TRUE(endsWith(error, ": ExceptionBase: StreamNotWriteable")) << error;
}

}  // namespace
}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
