// Binary forms of the map value classes: exact bytes against hand-built fixtures, round trips,
// and short or hostile input rejected without large allocations and without changing the map.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include <boost/make_shared.hpp>

#include "framework/features/map_test_bytes.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/detail/bitmap_map_impl.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/log_manager.h"
#include "support/opaque_stream.h"
#include "support/recording_log_appender.h"

// Largest single allocation since the last reset, to show hostile counts allocate nothing big.
static std::atomic<std::size_t> g_largestAllocation{0};

// Replaces the global operator new for the whole test binary. The loop raises g_largestAllocation
// only while size is larger: on failure compare_exchange_weak reloads seen with the current value,
// so a concurrent larger record ends the loop and a spurious failure just retries. A zero-byte
// request asks malloc for one byte, so a successful new of size 0 gets a usable pointer instead of
// bad_alloc.
void* operator new(std::size_t size) {
    std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using kiro::features::artifact_provider::RectangleArea;
using kiro::features::location_provider::BitmapMap;
using kiro::features::location_provider::ImageFeaturesMap;
using kiro::features::location_provider::Map;
using kiro::features::location_provider::PointsMap;
using kiro::features::location_provider::RectangleAreaMap;
using kiro::system::io::IStream;
using kiro::system::io::MemoryReadStream;
using kiro::system::io::MemoryWriteStream;
using kiro_test::Bytes;

typedef std::vector<std::uint8_t> ByteVec;

using kiro::test::OpaqueStream;

// Writes through Map's own writeTo and copies the bytes out; a failed write is reported by
// EXPECT_TRUE, but whatever was written is still returned.
ByteVec written(Map& map) {
    MemoryWriteStream out;
    EXPECT_TRUE(map.writeTo(out));
    return ByteVec(out.data(), out.data() + out.size());
}

// --- fixtures -----------------------------------------------------------------------------

ByteVec bitmapFixture() {
    // The grid form: x 1.5, y -2.0, 3 x 2 cells, resolution 0.05, then the cell count 6 and the
    // six cell bytes. Five four-byte header fields, the four-byte count and six cells give 20 + 4
    // + 6 = 30 bytes, the expectedSize for this case.
    return Bytes().f32(1.5f).f32(-2.0f).i32(3).i32(2).f32(0.05f).u32(6).raw(ByteVec{1, 2, 3, 4, 5, 6}).get();
}

BitmapMap bitmapSample() {
    // The last argument of setMapData has no field in the fixture; the round trip still matches
    // byte for byte, so it is not written, and reading the fixture gives timestamp 0.
    BitmapMap map = BitmapMap::create();
    map.setMapData(1.5f, -2.0f, 3, 2, 0.05f, ByteVec{1, 2, 3, 4, 5, 6}, 99);
    return map;
}

ByteVec pointsFixture() {
    // Timestamp 7, one resolution value, point count 2, then each point as id, x, y and circular
    // error probability, a 16-bit tag count and strings with 16-bit lengths. Sizes: 8 + 4 + 4 of
    // header, 4 + 12 + 2 + 4 + 3 = 25 for the first point and 18 for the second, 59 in all.
    return Bytes()
        .u64(7)
        .f32(0.1f)
        .u32(2)
        .u32(5)
        .f32(1.5f)
        .f32(-2.25f)
        .f32(0.5f)
        .u16(2)
        .str16("ab")
        .str16("c")
        .u32(6)
        .f32(0)
        .f32(0)
        .f32(0)
        .u16(0)
        .get();
}

PointsMap pointsSample() {
    PointsMap map = PointsMap::create(7);
    map.getMapResolution() = Eigen::Vector2f(0.1f, 0.3f);  // only x travels
    map.resize(2);
    map.at(0).id = 5;
    map.at(0).location = kiro::core::Location(1.5, -2.25, 4.0);  // z does not travel
    map.at(0).circular_error_probability = 0.5f;
    map.at(0).tags = {"ab", "c"};
    // The second point keeps its defaults apart from id 6, matching the fixture's zero
    // coordinates, zero error and empty tag list.
    map.at(1).id = 6;
    return map;
}

ByteVec rectangleFixture() {
    // Timestamp 7, id "r" with a 32-bit length, a field the reader accepts at any value, area
    // count 1, then the area: id 2, start (0,0), end (1,0), half width 0.5, usage 3 and one
    // metadata pair. That is 21 bytes of header and 42 of area, 63 in all.
    return Bytes()
        .u64(7)
        .str32("r")
        .u32(1)
        .u32(1)
        .u32(2)
        .f32(0)
        .f32(0)
        .f32(1)
        .f32(0)
        .f32(0.5f)
        .u32(3)
        .u32(1)
        .str32("k")
        .str32("v")
        .get();
}

RectangleAreaMap rectangleSample() {
    RectangleAreaMap map = RectangleAreaMap::create(7);
    map.getId() = "r";
    RectangleArea area;
    area.id = 2;
    area.area = kiro::core::OrientedRectangleF(Eigen::Vector2f(0, 0), Eigen::Vector2f(1, 0), 0.5f);
    // This usage is the 3 in the fixture, as the reading test confirms.
    area.usage = kiro::features::artifact_provider::ArtifactUsageMaintenanceArea;
    area.metadata["k"] = "v";
    map.addAreas({area});
    return map;
}

ByteVec imageFixture() {
    // Feature type 1, timestamp 9, one observation: id 3, six doubles, a 32-bit feature length 2
    // and the two bytes. The doubles are the location 1, 2, 0, then yaw 0.5, roll 0.125 and pitch
    // 0.25, the order the reading test confirms. Size: 16 + 4 + 48 + 4 + 2 = 74.
    return Bytes()
        .u32(1)
        .u64(9)
        .u32(1)
        .u32(3)
        .f64(1)
        .f64(2)
        .f64(0)
        .f64(0.5)
        .f64(0.125)
        .f64(0.25)
        .u32(2)
        .u8(0xAA)
        .u8(0xBB)
        .get();
}

ImageFeaturesMap imageSample() {
    ImageFeaturesMap map = ImageFeaturesMap::create(9);
    map.setFeatureType(1);
    map.resize(1);
    map.at(0).id = 3;
    map.at(0).cameraPose =
        kiro::core::Pose(kiro::core::Location(1, 2, 0), kiro::core::Rotation(0.5, 0.25, 0.125));
    map.at(0).features = {0xAA, 0xBB};
    return map;
}

// One row per map class: how to build the sample, an empty handle and a fresh map to read into.
struct MapCase {
    // expectedSize is stated apart from the fixture, so a change to a fixture builder shows up as
    // a size mismatch. emptyHandle gives a default-constructed facade, fresh a created map with no
    // content.
    const char* name;
    ByteVec fixture;
    std::size_t expectedSize;
    std::function<Map()> sample;
    std::function<Map()> emptyHandle;
    std::function<Map()> fresh;
};

// Converts a facade to the plain Map handle by value; readAs and writeAs rebuild the class facade
// from it with fromMap on each call.
template <class M>
Map asMap(const M& m) {
    return m;
}

std::vector<MapCase> allCases() {
    return {
        {"bitmap", bitmapFixture(), 30, [] { return asMap(bitmapSample()); },
         [] { return asMap(BitmapMap()); }, [] { return asMap(BitmapMap::create()); }},
        {"points", pointsFixture(), 59, [] { return asMap(pointsSample()); },
         [] { return asMap(PointsMap()); }, [] { return asMap(PointsMap::create(0)); }},
        {"rectangle", rectangleFixture(), 63, [] { return asMap(rectangleSample()); },
         [] { return asMap(RectangleAreaMap()); }, [] { return asMap(RectangleAreaMap::create(0)); }},
        {"image", imageFixture(), 74, [] { return asMap(imageSample()); },
         [] { return asMap(ImageFeaturesMap()); }, [] { return asMap(ImageFeaturesMap::create(0)); }},
    };
}

// Maps are read and written through the facade of their own class (the virtual readFrom of the
// sliced Map would use the grid form), so dispatch on the case name.
bool readAs(const std::string& name, Map& map, IStream& in) {
    // The bitmap form is the generic grid form, so Map's own readFrom reads it.
    if (name == "bitmap") return map.readFrom(in);
    if (name == "points") {
        PointsMap p = PointsMap::fromMap(map);
        bool ok = p.readFrom(in);
        // map is replaced only after a successful read, so an empty handle receives the
        // implementation the facade created and a failed read leaves the caller's Map object as it
        // was.
        if (ok) map = p;
        return ok;
    }
    if (name == "rectangle") {
        RectangleAreaMap r = RectangleAreaMap::fromMap(map);
        bool ok = r.readFrom(in);
        if (ok) map = r;
        return ok;
    }
    // Any name not matched above is read as an image features map.
    ImageFeaturesMap f = ImageFeaturesMap::fromMap(map);
    bool ok = f.readFrom(in);
    if (ok) map = f;
    return ok;
}

ByteVec writeAs(const std::string& name, Map& map) {
    MemoryWriteStream out;
    bool ok = false;
    // Each name selects its facade; an unknown name leaves ok false, which EXPECT_TRUE reports,
    // and returns empty output.
    if (name == "bitmap") ok = map.writeTo(out);
    if (name == "points") ok = PointsMap::fromMap(map).writeTo(out);
    if (name == "rectangle") ok = RectangleAreaMap::fromMap(map).writeTo(out);
    if (name == "image") ok = ImageFeaturesMap::fromMap(map).writeTo(out);
    EXPECT_TRUE(ok);
    return ByteVec(out.data(), out.data() + out.size());
}

// Each class must write its sample as exactly the fixture, and reading the fixture into both an
// empty handle and a freshly created map must consume every byte and write the identical bytes
// back.
TEST(MapBinaryForm, EachClassWritesItsFixtureAndReadsItBackToTheSameBytes) {
    for (const MapCase& c : allCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fixture.size(), c.expectedSize);
        Map sample = c.sample();
        EXPECT_EQ(writeAs(c.name, sample), c.fixture);

        for (int into = 0; into < 2; ++into) {
            SCOPED_TRACE(into == 0 ? "into empty handle" : "into existing map");
            // Pass 0 reads into a default handle, pass 1 into a created map; both must end writing
            // the fixture.
            Map target = into == 0 ? c.emptyHandle() : c.fresh();
            MemoryReadStream in(c.fixture);
            ASSERT_TRUE(readAs(c.name, target, in));
            EXPECT_TRUE(in.endOfStream());
            EXPECT_EQ(writeAs(c.name, target), c.fixture);
        }
    }
}

// Reads each fixture through its own class and checks the fields. Bitmap width and height are the
// cell counts times the resolution, 3 x 0.05 and 2 x 0.05 computed in float as here; the grid form
// carries no timestamp, so it reads as 0. The points form's single resolution fills both axes, and
// z comes back 0.
TEST(MapBinaryForm, ReadingFixturesRestoresTheFields) {
    {
        Map map;
        MemoryReadStream in(bitmapFixture());
        ASSERT_TRUE(map.readFrom(in));
        EXPECT_EQ(map.getMapType(), kiro::features::location_provider::MapTypeBitmap);
        EXPECT_EQ(map.getMapArea().x(), 1.5f);
        EXPECT_EQ(map.getMapArea().y(), -2.0f);
        EXPECT_EQ(map.getMapArea().width(), 3.0f * 0.05f);
        EXPECT_EQ(map.getMapArea().height(), 2.0f * 0.05f);
        EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.05f, 0.05f));
        EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(3, 2));
        EXPECT_EQ(map.getMapTimestamp(), 0);
        EXPECT_EQ(map.getMapData(), (ByteVec{1, 2, 3, 4, 5, 6}));
    }
    {
        PointsMap map;
        MemoryReadStream in(pointsFixture());
        ASSERT_TRUE(map.readFrom(in));
        EXPECT_EQ(map.getMapTimestamp(), 7);
        EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.1f, 0.1f));
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map.at(0).id, 5u);
        EXPECT_EQ(map.at(0).location, kiro::core::Location(1.5, -2.25, 0));
        EXPECT_EQ(map.at(0).circular_error_probability, 0.5f);
        EXPECT_EQ(map.at(0).tags, (std::vector<std::string>{"ab", "c"}));
        EXPECT_TRUE(map.at(1).tags.empty());
    }
    {
        RectangleAreaMap map;
        MemoryReadStream in(rectangleFixture());
        ASSERT_TRUE(map.readFrom(in));
        EXPECT_EQ(map.getMapTimestamp(), 7);
        EXPECT_EQ(map.getId(), "r");
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at(0).id, 2u);
        EXPECT_EQ(map.at(0).area.endPoint(), Eigen::Vector2f(1, 0));
        EXPECT_EQ(map.at(0).area.halfWidth(), 0.5f);
        EXPECT_EQ(map.at(0).usage, 3);
        EXPECT_EQ(map.at(0).metadata.at("k"), "v");
    }
    {
        ImageFeaturesMap map;
        MemoryReadStream in(imageFixture());
        ASSERT_TRUE(map.readFrom(in));
        EXPECT_EQ(map.getFeatureType(), 1);
        EXPECT_EQ(map.getMapTimestamp(), 9);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at(0).id, 3);
        EXPECT_EQ(map.at(0).cameraPose.pitch(), 0.25);
        EXPECT_EQ(map.at(0).cameraPose.roll(), 0.125);
        EXPECT_EQ(map.at(0).cameraPose.yaw(), 0.5);
        EXPECT_EQ(map.at(0).features, (ByteVec{0xAA, 0xBB}));
    }
}

// For each class every prefix of 0 to size - 1 bytes, 30 prefixes for the bitmap, must be refused.
// An empty handle must stay invalid, and a sample read through the unsized stream must still write
// the same bytes, so a failed read must not partly overwrite an existing map.
TEST(MapBinaryForm, EveryProperPrefixFailsAndLeavesTheMapAsItWas) {
    for (const MapCase& c : allCases()) {
        SCOPED_TRACE(c.name);
        // before comes from a separate sample, since each existing map is rebuilt from c.sample()
        // for every prefix.
        const ByteVec before = [&] {
            Map s = c.sample();
            return writeAs(c.name, s);
        }();
        for (std::size_t n = 0; n < c.fixture.size(); ++n) {
            SCOPED_TRACE(n);
            ByteVec prefix(c.fixture.begin(), c.fixture.begin() + static_cast<std::ptrdiff_t>(n));
            {
                Map empty = c.emptyHandle();
                MemoryReadStream in(prefix);
                EXPECT_FALSE(readAs(c.name, empty, in));
                EXPECT_FALSE(empty.isValid());
            }
            {
                Map existing = c.sample();
                OpaqueStream in(prefix);
                EXPECT_FALSE(readAs(c.name, existing, in));
                EXPECT_EQ(writeAs(c.name, existing), before);
            }
        }
    }
}

// Each row carries a length or count near 2^32, or past the form's limit, followed by too few
// bytes to satisfy it. The read must fail, leave the map invalid and never allocate 4 MiB or more
// at once, with a memory stream and with an unsized one. The tag count 256 is refused because at
// most 255 tags are allowed.
TEST(MapBinaryForm, HostileCountsAreRejectedWithoutLargeAllocations) {
    struct Row {
        const char* name;
        const char* kind;
        ByteVec bytes;
    };
    const std::vector<Row> rows = {
        {"bitmap cell length", "bitmap",
         Bytes().f32(0).f32(0).i32(1).i32(1).f32(1).u32(0xFFFFFFFFu).u8(1).get()},
        {"points count", "points", Bytes().u64(0).f32(1).u32(0xFFFFFFFFu).u32(1).get()},
        {"points tag count above 255", "points",
         Bytes().u64(0).f32(1).u32(1).u32(0).f32(0).f32(0).f32(0).u16(256).get()},
        {"points tag length", "points",
         Bytes().u64(0).f32(1).u32(1).u32(0).f32(0).f32(0).f32(0).u16(1).u16(0xFFFF).get()},
        {"rectangle id length", "rectangle", Bytes().u64(0).u32(0xFFFFFFF0u).u8('x').get()},
        {"rectangle area count", "rectangle", Bytes().u64(0).str32("").u32(1).u32(0x7FFFFFFFu).get()},
        {"rectangle metadata count", "rectangle",
         Bytes()
             .u64(0)
             .str32("")
             .u32(1)
             .u32(1)
             .u32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .u32(3)
             .u32(0xFFFFFFFFu)
             .get()},
        {"rectangle value length", "rectangle",
         Bytes()
             .u64(0)
             .str32("")
             .u32(1)
             .u32(1)
             .u32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .f32(0)
             .u32(3)
             .u32(1)
             .str32("k")
             .u32(0xFFFFFFFEu)
             .get()},
        {"image observation count", "image", Bytes().u32(1).u64(0).u32(0xFFFFFFFFu).get()},
        {"image feature length", "image",
         Bytes()
             .u32(1)
             .u64(0)
             .u32(1)
             .u32(0)
             .f64(0)
             .f64(0)
             .f64(0)
             .f64(0)
             .f64(0)
             .f64(0)
             .u32(0xFFFFFFFFu)
             .get()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int sized = 0; sized < 2; ++sized) {
            SCOPED_TRACE(sized ? "memory stream" : "unsized stream");
            Map map;
            g_largestAllocation = 0;
            bool ok;
            if (sized) {
                MemoryReadStream in(row.bytes);
                // The counter is reset again after the stream is built, since building it may
                // allocate, so only allocations made by the read itself are measured.
                g_largestAllocation = 0;
                ok = readAs(row.kind, map, in);
            } else {
                OpaqueStream in(row.bytes);
                g_largestAllocation = 0;
                ok = readAs(row.kind, map, in);
            }
            EXPECT_FALSE(ok);
            // An empty Map must stay invalid after a refused read; the bound below, 4 << 20, is 4
            // MiB.
            EXPECT_FALSE(map.isValid());
            // Streams that cannot tell their size read long bodies in chunks of about 1 MiB.
            EXPECT_LT(g_largestAllocation.load(), std::size_t(4) << 20);
        }
    }
}

// Exposes the handle's pointer so a facade can be made to hold a foreign implementation.
class ForeignPointsMap : public PointsMap {
public:
    // Copies the other handle's implementation pointer into impl_, so a PointsMap facade holds a
    // bitmap implementation.
    explicit ForeignPointsMap(const Map& other) { impl_ = other.getImpl(); }
};

// A points facade holding a bitmap implementation must refuse both directions before touching
// data: tell() 0 shows no byte was consumed, the bitmap's cells stay unchanged, and writeTo
// returns false with nothing written.
TEST(MapBinaryForm, ReadIntoAHandleOfAnotherTypeFailsWithoutReading) {
    BitmapMap bitmap = bitmapSample();
    ForeignPointsMap foreign(bitmap);
    MemoryReadStream in(pointsFixture());
    EXPECT_FALSE(foreign.readFrom(in));
    EXPECT_EQ(in.tell(), 0);
    EXPECT_EQ(bitmap.getMapData(), (ByteVec{1, 2, 3, 4, 5, 6}));
    MemoryWriteStream out;
    EXPECT_FALSE(foreign.writeTo(out));
    EXPECT_EQ(out.size(), 0u);
}

// All four writes go to one stream, so size 0 at the end shows that no empty handle wrote any byte
// before failing.
TEST(MapBinaryForm, EmptyHandlesWriteNothing) {
    MemoryWriteStream out;
    EXPECT_FALSE(Map().writeTo(out));
    EXPECT_FALSE(PointsMap().writeTo(out));
    EXPECT_FALSE(RectangleAreaMap().writeTo(out));
    EXPECT_FALSE(ImageFeaturesMap().writeTo(out));
    EXPECT_EQ(out.size(), 0u);
}

// Map's writeTo accepts a points map and writes it as a grid. bytes[20] is the first byte of the
// length, which equals 36 only when the length is stored least significant byte first.
TEST(MapBinaryForm, GenericFormWritesAnyImplementationAsAGrid) {
    PointsMap points = PointsMap::create(0);
    points.resize(1);
    points.at(0).circular_error_probability = 0.1f;
    Map generic = points;
    const ByteVec bytes = written(generic);
    // 20 bytes of position, dimension and resolution, the length 36, then the 6 x 6 raster.
    ASSERT_EQ(bytes.size(), 20u + 4 + 36);
    EXPECT_EQ(bytes[20], 36);
}

// Feature types 0 and 3 are read, 4 and 7 refused. The writer accepts type 7, yet reading those
// bytes back fails, so the type is checked on reading only.
TEST(MapBinaryForm, ImageFeatureTypeMustBeBelowFour) {
    for (std::uint32_t type : {0u, 3u, 4u, 7u}) {
        SCOPED_TRACE(type);
        ImageFeaturesMap map;
        // A minimal image map: type, timestamp 1 and zero observations, 16 bytes.
        MemoryReadStream in(Bytes().u32(type).u64(1).u32(0).get());
        EXPECT_EQ(map.readFrom(in), type < 4);
    }
    ImageFeaturesMap seven = ImageFeaturesMap::create(0);
    seven.setFeatureType(7);
    MemoryWriteStream out;
    ASSERT_TRUE(seven.writeTo(out));
    ImageFeaturesMap back;
    MemoryReadStream in(out.data(), out.size(), kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
    EXPECT_FALSE(back.readFrom(in));
}

// The field after the id is 2 here, not 1 as in the fixture, and the read still succeeds. Both
// metadata pairs use key "k": the later value "second" replaces the earlier, leaving one entry,
// and usage 4 reads as ArtifactUsageForbiddenArea.
TEST(MapBinaryForm, RectangleFormAcceptsAnyVersionAndKeepsTheLaterDuplicateKey) {
    ByteVec bytes = Bytes()
                        .u64(1)
                        .str32("id")
                        .u32(2)
                        .u32(1)
                        .u32(0)
                        .f32(0)
                        .f32(0)
                        .f32(0)
                        .f32(0)
                        .f32(0)
                        .u32(4)
                        .u32(2)
                        .str32("k")
                        .str32("first")
                        .str32("k")
                        .str32("second")
                        .get();
    RectangleAreaMap map;
    MemoryReadStream in(bytes);
    ASSERT_TRUE(map.readFrom(in));
    EXPECT_EQ(map.at(0).metadata.size(), 1u);
    EXPECT_EQ(map.at(0).metadata.at("k"), "second");
    EXPECT_EQ(map.at(0).usage, kiro::features::artifact_provider::ArtifactUsageForbiddenArea);
}

// The writer allows at most 255 tags per point and 65535 bytes per tag, the largest value of a
// 16-bit length; one past either limit makes writeTo return false. Accepted cases must read back
// to the same tags.
TEST(MapBinaryForm, PointsWriterRefusesTagsBeyondTheFormsLimits) {
    struct Row {
        const char* name;
        std::size_t tags;
        std::size_t tagLength;
        bool ok;
    };
    for (const Row& row : {Row{"255 tags", 255, 1, true}, Row{"256 tags", 256, 1, false},
                           Row{"65535-byte tag", 1, 65535, true}, Row{"65536-byte tag", 1, 65536, false}}) {
        SCOPED_TRACE(row.name);
        PointsMap map = PointsMap::create(0);
        map.resize(1);
        map.at(0).tags.assign(row.tags, std::string(row.tagLength, 't'));
        MemoryWriteStream out;
        EXPECT_EQ(map.writeTo(out), row.ok);
        if (row.ok) {
            PointsMap back;
            MemoryReadStream in(out.data(), out.size(), kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
            ASSERT_TRUE(back.readFrom(in));
            EXPECT_EQ(back.at(0).tags, map.at(0).tags);
        }
    }
}

}  // namespace

namespace {

// A grid's dimensions and cell length are held against the grid cap before its cells are read. The
// read only fails, so the warning is where the sizes are told.
TEST(MapBinaryForm, GridAboveTheCellCapIsRefusedBeforeItsCellsAreReadAndTheLogNamesItsSize) {
    // The cap is set per case. 16385 x 16384 = 268451840 is above the default 268435456 and
    // refused, while 16384 x 16384 equals it and is read, so the cap is inclusive. With the cap at
    // 6 the 3 x 2 fixture reads; at 5 it fails on its dimensions. A 1 x 1 grid passes the
    // dimension check, but its cell length 6 exceeds 5.
    struct Case {
        const char* name;
        std::uint64_t cap;
        ByteVec bytes;
        const char* warning;  // null: read
    };
    const std::uint64_t byDefault = kiro::system::util::C_DEFAULT_MAX_GRID_CELLS;
    const Case cases[] = {
        {"dimensions above the default cap, no cells", byDefault,
         Bytes().f32(0).f32(0).i32(16385).i32(16384).f32(1).u32(0).get(),
         "Map not read: map: 16385 x 16384 cells exceed the limit of 268435456"},
        {"dimensions at the default cap, no cells", byDefault,
         Bytes().f32(0).f32(0).i32(16384).i32(16384).f32(1).u32(0).get(), nullptr},
        {"fixture within a lowered cap", 6, bitmapFixture(), nullptr},
        {"fixture's dimensions above a lowered cap", 5, bitmapFixture(),
         "Map not read: map: 3 x 2 cells exceed the limit of 5"},
        {"cell length above a lowered cap", 5,
         Bytes().f32(0).f32(0).i32(1).i32(1).f32(1).u32(6).raw(ByteVec{1, 2, 3, 4, 5, 6}).get(),
         "Map not read: map of 6 cells exceeds the limit of 5"},
    };
    // The appender records warnings and above from the default log manager while the cases run.
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    std::size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kiro::system::util::setMaxGridCells(c.cap);
        Map map;
        MemoryReadStream in(c.bytes);
        EXPECT_EQ(c.warning == nullptr, map.readFrom(in));
        // The default cap is restored before the continue and the ASSERT below, so no path leaves
        // a lowered cap for later cases or tests.
        kiro::system::util::setMaxGridCells(byDefault);
        if (c.warning == nullptr) continue;
        // waitForCount waits until the appender holds that many entries, so the check does not
        // depend on when the warning is delivered; the newest text must contain the expected
        // warning.
        ASSERT_TRUE(appender->waitForCount(++logged));
        const std::string text = appender->texts()[logged - 1];
        EXPECT_NE(std::string::npos, text.find(c.warning)) << text;
    }
    // The appender is removed so later tests do not log into it; the final count must equal the
    // warnings expected, showing the accepted grids logged none.
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    EXPECT_EQ(logged, appender->count()) << "a grid within the cap was logged";
}

}  // namespace
