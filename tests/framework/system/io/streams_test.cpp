// kiro:threaded
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "kiro/system/io/file_stream.h"
#include "kiro/system/io/i_serializable.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/lidar_scan_point_stream_io.h"
#include "kiro/system/io/log_data_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/util/log.h"
#include "support/byte_builder.h"
#include "support/opaque_stream.h"
#include "support/recording_log_appender.h"
#include "support/scratch_directory.h"

using namespace kiro::system::io;
using kiro::system::serialization::BufferStreamAdaptor;
using Bytes = std::vector<unsigned char>;
using kiro::test::ByteBuilder;

namespace {

using kiro::test::ScratchDirectory;

// Reads a whole file byte by byte. A file that cannot be opened yields an empty vector, so a
// missing file compares equal to an empty expectation.
Bytes fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    Bytes out;
    if (f == nullptr) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return out;
}

// Writes bytes as the whole content of path. The ASSERTs return from the helper early and mark the
// test failed if the file cannot be created or written.
void putFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // fwrite is skipped for an empty vector, whose data() may be null.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

using kiro::test::OpaqueStream;

// Built by push_back: GCC's sanitizer builds warn falsely about an initializer-list member here.
std::vector<std::uint8_t> sampleBytes() {
    std::vector<std::uint8_t> v;
    v.push_back(0);
    v.push_back(1);
    v.push_back(255);
    return v;
}

// Every field type of the exact family, written in one order.
struct AllFields {
    char c = 'x';
    signed char sc = -5;
    unsigned char uc = 200;
    std::int16_t i16 = -12345;
    std::uint16_t u16 = 54321;
    std::int32_t i32 = -123456789;
    std::uint32_t u32 = 4000000000u;
    float f = 1.5f;
    double d = -2.25;
    std::string s = "abc";
    std::vector<std::uint8_t> v = sampleBytes();
    std::int64_t i64 = -1234567890123LL;
    std::uint64_t u64 = 0xFEDCBA9876543210ULL;
    bool b = true;
    std::string empty;

    // Writes the fields in declaration order. read and allFieldsFixture must list them in the same
    // order, since the stream carries no field tags.
    void write(IStream& out) const {
        out << c << sc << uc << i16 << u16 << i32 << u32 << f << d << s << v << i64 << u64 << b << empty;
    }
    // Reads back in write order, so if either list changes alone, values land in the wrong fields.
    void read(IStream& in) {
        in >> c >> sc >> uc >> i16 >> u16 >> i32 >> u32 >> f >> d >> s >> v >> i64 >> u64 >> b >> empty;
    }
    // Exact float comparison works here because 1.5 and -2.25 are exactly representable.
    bool operator==(const AllFields& o) const {
        return c == o.c && sc == o.sc && uc == o.uc && i16 == o.i16 && u16 == o.u16 && i32 == o.i32 &&
               u32 == o.u32 && f == o.f && d == o.d && s == o.s && v == o.v && i64 == o.i64 && u64 == o.u64 &&
               b == o.b && empty == o.empty;
    }
};

// Builds the expected bytes of AllFields by hand. Each char type and bool takes one byte and each
// integer takes its own width. Each string and byte vector takes a u32 length followed by its
// contents. Negative values are cast to the unsigned type of the same width so the builder gets
// their two's complement bits. The total is 62 bytes.
Bytes allFieldsFixture() {
    AllFields a;
    return ByteBuilder()
        .u8('x')
        .u8(static_cast<unsigned char>(-5))
        .u8(200)
        .u16(static_cast<std::uint16_t>(-12345))
        .u16(54321)
        .u32(static_cast<std::uint32_t>(-123456789))
        .u32(4000000000u)
        .f32(1.5f)
        .f64(-2.25)
        .u32(3)
        .text("abc")
        .u32(3)
        .u8(0)
        .u8(1)
        .u8(255)
        .u64(static_cast<std::uint64_t>(a.i64))
        .u64(a.u64)
        .u8(1)
        .u32(0)
        .bytes();
}

// Every field differs from the AllFields defaults, so any field that read skips or fails to assign
// makes the comparison fail. The values of s and empty also show whether a failed read touched
// them.
AllFields zeroFields() {
    AllFields z;
    z.c = 0;
    z.sc = 0;
    z.uc = 0;
    z.i16 = 0;
    z.u16 = 0;
    z.i32 = 0;
    z.u32 = 0;
    z.f = 0;
    z.d = 0;
    z.s = "zz";
    z.v.clear();
    z.i64 = 0;
    z.u64 = 0;
    z.b = false;
    z.empty = "q";
    return z;
}

}  // namespace

TEST(ExactFields, MemoryRoundTripMatchesHandWrittenBytes) {
    MemoryWriteStream out;
    AllFields().write(out);
    const Bytes expected = allFieldsFixture();
    ASSERT_EQ(Bytes(out.data(), out.data() + out.size()), expected);

    MemoryReadStream in(expected);
    AllFields back = zeroFields();
    back.read(in);
    EXPECT_TRUE(back == AllFields());
    // endOfStream shows that read consumed every byte, so the fixture has no trailing bytes the
    // struct does not account for.
    EXPECT_TRUE(in.endOfStream());
}

TEST(ExactFields, MemoryStreamFieldsMatchTheVirtualPathAcrossGrowth) {
    // The same fields through MemoryWriteStream& (written in place) and through IStream& (one
    // write call each), many times so that the buffer grows between fields of every size; the
    // stream is also copied and moved midway.
    MemoryWriteStream direct;
    MemoryWriteStream viaBase;
    IStream& base = viaBase;
    const AllFields fields;
    // Each round writes 66 bytes (the 62-byte record plus a four-byte round number), so 400 rounds
    // write 26400 bytes and cross several buffer growths.
    for (int i = 0; i < 400; ++i) {
        // Split where a field has no in-place form, so each scalar chain stays on MemoryWriteStream&.
        direct << fields.c << fields.sc << fields.uc << fields.i16 << fields.u16 << fields.i32 << fields.u32
               << fields.f << fields.d;
        direct << fields.s;
        direct << fields.v;
        direct << fields.i64 << fields.u64 << fields.b;
        direct << fields.empty;
        // A round number after each record makes a record that is written twice or dropped show up
        // as an offset in the comparison.
        direct << static_cast<std::uint32_t>(i);
        fields.write(base);
        base << static_cast<std::uint32_t>(i);
        // Midway, the stream is copy-constructed and the copy is moved back, so writing continues
        // on a moved-into object whose contents must still match.
        if (i == 150) {
            MemoryWriteStream copy(direct);
            direct = std::move(copy);
        }
    }
    ASSERT_EQ(direct.size(), viaBase.size());
    EXPECT_EQ(Bytes(direct.data(), direct.data() + direct.size()),
              Bytes(viaBase.data(), viaBase.data() + viaBase.size()));
    Bytes expected;
    for (int i = 0; i < 400; ++i) {
        const Bytes one = allFieldsFixture();
        expected.insert(expected.end(), one.begin(), one.end());
        // The round number is expected low byte first, matching how the stream writes a
        // std::uint32_t.
        for (int k = 0; k < 4; ++k) expected.push_back(static_cast<unsigned char>(i >> (8 * k)));
    }
    EXPECT_EQ(Bytes(direct.data(), direct.data() + direct.size()), expected);
}

TEST(ExactFields, LargeByteVectorFromMemoryStartsAtTheStreamPosition) {
    // Large enough for the in-place copy of bytes already in memory; a field before and after it
    // pins the position the copy starts at and leaves behind.
    Bytes payload(9 * 1024 * 1024 + 3);
    // The pattern i * 31 + 7, truncated to a byte, makes misplaced or shifted bytes visible.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i * 31 + 7);
    MemoryWriteStream out;
    out << std::uint16_t{0xBEEF} << std::vector<std::uint8_t>(payload.begin(), payload.end())
        << std::uint32_t{0x01020304};
    // With the borrow flag, the read stream uses out's buffer in place, so out must outlive in.
    MemoryReadStream in(out.data(), out.size(), MemoryReadStreamFlagBorrowBuffer);
    std::uint16_t head = 0;
    std::vector<std::uint8_t> bytes;
    std::uint32_t tail = 0;
    in >> head >> bytes >> tail;
    EXPECT_EQ(head, 0xBEEF);
    // bytes must equal payload exactly, and tail must then read correctly, so the copy started
    // right after the two-byte head and stopped at the payload's end.
    EXPECT_TRUE(bytes == payload);
    EXPECT_EQ(tail, 0x01020304u);
    EXPECT_TRUE(in.endOfStream());
}

TEST(ExactFields, FileRoundTripMatchesHandWrittenBytes) {
    ScratchDirectory dir;
    const std::string path = dir.file("fields.bin");
    {
        FileStream out;
        ASSERT_TRUE(out.open(path, FileOpenModeWrite));
        AllFields().write(out);
        // size() reports what has been written so far while the file is still open.
        EXPECT_EQ(out.size(), static_cast<std::int64_t>(allFieldsFixture().size()));
    }
    // The writer's scope has ended, so FileStream's destructor has released the file before its
    // bytes are read back.
    EXPECT_EQ(fileBytes(path), allFieldsFixture());
    FileStream in;
    ASSERT_TRUE(in.open(path, FileOpenModeRead));
    AllFields back = zeroFields();
    back.read(in);
    EXPECT_TRUE(back == AllFields());
    EXPECT_TRUE(in.endOfStream());
}

TEST(ExactFields, BufferAdaptorRoundTrip) {
    Bytes buffer;
    BufferStreamAdaptor stream(buffer);
    AllFields().write(stream);
    // The adaptor writes straight into buffer, appending each field.
    EXPECT_EQ(buffer, allFieldsFixture());
    AllFields back = zeroFields();
    // Reading the same adaptor starts from the front of buffer, even though the writes appended at
    // its end.
    back.read(stream);
    EXPECT_TRUE(back == AllFields());
}

TEST(ExactFields, EveryProperPrefixFailsAndLeavesTargetsWhole) {
    const Bytes full = allFieldsFixture();
    // n runs from 0 to 61, so every field is cut at least once, including the final length prefix.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        MemoryReadStream in(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        AllFields back = zeroFields();
        EXPECT_THROW(back.read(in), std::runtime_error);
        // A failed string read must not leave a resized, half-filled string behind.
        EXPECT_TRUE(back.s == "zz" || back.s == "abc");
        // empty is the last field, so no prefix ever completes it and it always keeps the value q.
        EXPECT_TRUE(back.empty == "q");
    }
}

TEST(ExactFields, ByteIntoBoolIsConverted) {
    // 0x02 is a non-canonical true, 0x00 is false, and 0xFF is another non-zero byte.
    MemoryReadStream in(Bytes{0x02, 0x00, 0xFF});
    bool a = false, b = true, c = false;
    in >> a >> b >> c;
    // Compare the object representation too: a copied byte 02 would be an invalid bool.
    unsigned char raw;
    std::memcpy(&raw, &a, 1);
    EXPECT_EQ(raw, 1);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST(ExactFields, ShortScalarReadFailsWithItsMessage) {
    // Two bytes cannot fill a four-byte value.
    MemoryReadStream in(Bytes{1, 2});
    std::uint32_t value = 7;
    try {
        in >> value;
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "failed to exactly read stream to buffer");
    }
    // The failed read leaves value unchanged.
    EXPECT_EQ(value, 7u);
}

TEST(ExactFields, TransfersThatCannotHappenAreRefused) {
    MemoryWriteStream writeOnly;
    MemoryReadStream readOnly(Bytes{1, 2, 3, 4});
    std::uint32_t v = 0;
    // Reading from a write-only stream throws rather than returning a short count, and so does
    // writing to a read-only one.
    EXPECT_THROW(writeOnly >> v, std::runtime_error);
    try {
        readOnly << v;
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "failed to exactly write buffer to stream");
    }
    try {
        readExact(readOnly, nullptr, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "can not exactly read stream to NULL");
    }
    try {
        writeExact(writeOnly, nullptr, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "can not exactly write NULL to stream");
    }
    readExact(readOnly, nullptr, 0);  // nothing to move
    char byte;
    // A 2 GiB request against four bytes throws, and tell stays 0, so nothing was consumed before
    // the check.
    EXPECT_THROW(readExact(readOnly, &byte, std::size_t(1) << 31), std::runtime_error);
    EXPECT_EQ(readOnly.tell(), 0);
}

TEST(BoundedReads, CountsAreCheckedAgainstRemainingBytes) {
    MemoryReadStream in(Bytes(16));
    // checkedCount(stream, count, elementSize) accepts a count whose bytes fit in what remains: 4
    // elements of 4 bytes are exactly the 16 available, while 5 would need 20.
    EXPECT_EQ(checkedCount(in, 4, 4), 4u);
    EXPECT_THROW(checkedCount(in, 5, 4), std::runtime_error);
    // Half the 64-bit maximum times 4 overflows the multiplication, and the count must still be
    // refused rather than wrapping to a small size.
    EXPECT_THROW(checkedCount(in, std::numeric_limits<std::uint64_t>::max() / 2, 4), std::runtime_error);
    EXPECT_NO_THROW(requireReadable(in, 16));
    EXPECT_THROW(requireReadable(in, 17), std::runtime_error);
    OpaqueStream opaque(Bytes(4));
    // OpaqueStream cannot tell what remains, so any size up to kUnknownStreamReadLimit passes and
    // only larger sizes throw.
    EXPECT_NO_THROW(requireReadable(opaque, 1000));
    EXPECT_THROW(requireReadable(opaque, kUnknownStreamReadLimit + 1), std::runtime_error);
}

TEST(BoundedReads, ChunkedReadOfUnknownStreamDeliversAllBytes) {
    // A bit over 3 MiB comes from a stream that cannot report its remaining length, and readBytes
    // must still deliver every byte in order.
    Bytes data(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    OpaqueStream in(data);
    std::vector<std::uint8_t> out;
    readBytes(in, out, data.size());
    EXPECT_EQ(out, data);
}

TEST(RawFields, ScalarsAndCompositesMatchBytes) {
    MemoryWriteStream out;
    // writeRaw and readRaw report failure as false instead of throwing.
    EXPECT_TRUE(writeRaw(out, true));
    EXPECT_TRUE(writeRaw(out, std::int32_t(-2)));
    EXPECT_TRUE(writeRaw(out, std::string("hi")));
    EXPECT_TRUE(writeRaw(out, std::vector<std::uint8_t>{}));
    // Eigen vectors are written as their components in order, with no length prefix.
    EXPECT_TRUE(writeRaw(out, Eigen::Vector2i(3, -4)));
    EXPECT_TRUE(writeRaw(out, Eigen::Vector2f(0.5f, 1.5f)));
    EXPECT_TRUE(writeRaw(out, Eigen::Vector3f(1, 2, 3)));
    const Bytes expected = ByteBuilder()
                               .u8(1)
                               .u32(static_cast<std::uint32_t>(-2))
                               .u32(2)
                               .text("hi")
                               .u32(0)
                               .u32(3)
                               .u32(static_cast<std::uint32_t>(-4))
                               .f32(0.5f)
                               .f32(1.5f)
                               .f32(1)
                               .f32(2)
                               .f32(3)
                               .bytes();
    ASSERT_EQ(Bytes(out.data(), out.data() + out.size()), expected);

    MemoryReadStream in(expected);
    bool b = false;
    std::int32_t i = 0;
    std::string s;
    // v starts with one element, so reading the zero-length vector must clear it.
    std::vector<std::uint8_t> v{1};
    Eigen::Vector2i v2i;
    Eigen::Vector2f v2f;
    Eigen::Vector3f v3f;
    EXPECT_TRUE(readRaw(in, b) && readRaw(in, i) && readRaw(in, s) && readRaw(in, v) && readRaw(in, v2i) &&
                readRaw(in, v2f) && readRaw(in, v3f));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, "hi");
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v2i, Eigen::Vector2i(3, -4));
    EXPECT_EQ(v2f, Eigen::Vector2f(0.5f, 1.5f));
    EXPECT_EQ(v3f, Eigen::Vector3f(1, 2, 3));
}

TEST(RawFields, NonZeroByteReadsTrueAndShortReadsChangeNothing) {
    MemoryReadStream in(Bytes{0x02, 0xAA, 0xBB});
    bool b = false;
    EXPECT_TRUE(readRaw(in, b));
    EXPECT_TRUE(b);
    std::uint32_t v = 0x11223344u;
    // Only two bytes remain for a four-byte value, so readRaw returns false and v keeps its old
    // value.
    EXPECT_FALSE(readRaw(in, v));
    EXPECT_EQ(v, 0x11223344u);
}

namespace {
// Point type for the packed block. text is never written, so it comes back empty.
struct LidarPoint {
    float distance = 0;
    float angle = 0;
    bool valid = false;
    std::string text;
};
}  // namespace

// The block is a u32 count, then a validity bitmap with bit i for point i, then the angle of every
// point, then the distance of valid points only.
TEST(PackedLaserPoints, ThreePointsMatchTheDocumentedBlock) {
    std::vector<LidarPoint> points(3);
    points[0] = {2.0f, 0.5f, true, "a"};
    points[1] = {9.0f, 1.0f, false, ""};
    points[2] = {3.0f, 1.5f, true, ""};
    MemoryWriteStream out;
    ASSERT_TRUE(writeLaserPoints(out, points));
    const Bytes expected =
        ByteBuilder().u32(3).u8(0x05).f32(0.5f).f32(1.0f).f32(1.5f).f32(2.0f).f32(3.0f).bytes();
    ASSERT_EQ(expected.size(), 25u);
    ASSERT_EQ(Bytes(out.data(), out.data() + out.size()), expected);

    MemoryReadStream in(expected);
    std::vector<LidarPoint> back;
    ASSERT_TRUE(readLaserPoints(in, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].distance, 2.0f);
    EXPECT_TRUE(back[0].text.empty());
    EXPECT_FALSE(back[1].valid);
    // Point 1 was invalid, so no distance was stored and it reads back as 0 rather than 9.
    EXPECT_EQ(back[1].distance, 0.0f);
    EXPECT_EQ(back[1].angle, 1.0f);
    EXPECT_EQ(back[2].distance, 3.0f);
}

TEST(PackedLaserPoints, BitmapAndEmptyForms) {
    std::vector<LidarPoint> nine(9);
    for (auto& p : nine) p.valid = true;
    MemoryWriteStream out;
    ASSERT_TRUE(writeLaserPoints(out, nine));
    // Nine points need two bitmap bytes: 0xFF for points 0 to 7 and 0x01 for point 8.
    EXPECT_EQ(out.data()[4], 0xFF);
    EXPECT_EQ(out.data()[5], 0x01);
    // A 4-byte count, 2 bitmap bytes, nine 4-byte angles and nine 4-byte distances make 78 bytes.
    EXPECT_EQ(out.size(), 4u + 2u + 36u + 36u);

    MemoryWriteStream empty;
    ASSERT_TRUE(writeLaserPoints(empty, std::vector<LidarPoint>()));
    // An empty list is just the count 0, with no bitmap byte.
    EXPECT_EQ(Bytes(empty.data(), empty.data() + empty.size()), Bytes(4, 0));
    MemoryReadStream in(Bytes(4, 0));
    std::vector<LidarPoint> back(2);
    ASSERT_TRUE(readLaserPoints(in, back));
    // Reading a count of 0 clears the two points the vector held.
    EXPECT_TRUE(back.empty());
}

TEST(StreamCapabilities, EachImplementationAnswersAsDocumented) {
    ScratchDirectory dir;
    putFile(dir.file("f"), Bytes{1, 2, 3});
    FileStream closed, readOnly, writeOnly, readWrite;
    ASSERT_TRUE(readOnly.open(dir.file("f"), FileOpenModeRead));
    ASSERT_TRUE(writeOnly.open(dir.file("g"), FileOpenModeWrite));
    ASSERT_TRUE(readWrite.open(dir.file("f"), FileOpenModeReadWrite));
    MemoryReadStream memRead(Bytes{1});
    MemoryWriteStream memWrite;
    Bytes buffer;
    BufferStreamAdaptor adaptor(buffer);
    struct Row {
        const char* name;
        IStream* stream;
        bool open, read, write, seek;
    };
    // The expected answers per stream: a closed file reports every capability false, the memory
    // write stream cannot seek, and the adaptor reads and writes but cannot seek.
    const Row rows[] = {
        {"closed file", &closed, false, false, false, false},
        {"read file", &readOnly, true, true, false, true},
        {"write file", &writeOnly, true, false, true, true},
        {"update file", &readWrite, true, true, true, true},
        {"memory read", &memRead, true, true, false, true},
        {"memory write", &memWrite, true, false, true, false},
        {"adaptor", &adaptor, true, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.stream->isOpen(), r.open);
        EXPECT_EQ(r.stream->canRead(), r.read);
        EXPECT_EQ(r.stream->canWrite(), r.write);
        EXPECT_EQ(r.stream->canSeek(), r.seek);
        char byte = 0;
        // read or write on a stream that cannot perform it returns -1 instead of throwing.
        if (!r.read) {
            EXPECT_EQ(r.stream->read(&byte, 1), -1);
        }
        if (!r.write) {
            EXPECT_EQ(r.stream->write(&byte, 1), -1);
        }
    }
    EXPECT_TRUE(memWrite.endOfStream());
    EXPECT_TRUE(writeOnly.endOfStream());
    // A stream that cannot read cannot say what remains, even with a known file size.
    EXPECT_EQ(-1, writeOnly.remainingBytes());
    EXPECT_EQ(-1, closed.remainingBytes());
    // tell() works on the unseekable memory streams.
    memWrite << std::uint16_t(7);
    // tell counts the bytes written, which is 2 after a uint16.
    EXPECT_EQ(2, memWrite.tell());
    EXPECT_EQ(0, adaptor.tell());
}

TEST(FileStreamTest, OpenModes) {
    ScratchDirectory dir;
    FileStream s;
    // Read and ReadWrite modes do not create a missing file, and mode value 4 is rejected.
    EXPECT_FALSE(s.open(dir.file("missing"), FileOpenModeRead));
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.open(dir.file("missing"), FileOpenModeReadWrite));
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.open(dir.file("x"), static_cast<FileOpenMode>(4)));
    EXPECT_FALSE(s.isOpen());
    // Write mode creates the file, empty.
    ASSERT_TRUE(s.open(dir.file("new"), FileOpenModeWrite));
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.path().string(), dir.file("new"));
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(boost::filesystem::exists(dir.file("new")));
    // A wide path is the same file.
    const std::string narrow = dir.file("new");
    ASSERT_TRUE(s.open(std::wstring(narrow.begin(), narrow.end()), FileOpenModeRead));
    EXPECT_TRUE(s.isOpen());
}

TEST(FileStreamTest, WidePathWithNonAsciiNameIsStoredAsUtf8) {
    ScratchDirectory dir;
    FileStream s;
    const std::string base = dir.path() + "/";
    const std::wstring wide = std::wstring(base.begin(), base.end()) + L"k\u00e4rte.bin";
    ASSERT_TRUE(s.open(wide, FileOpenModeWrite));
    s.close();
    // The wide character U+00E4 must appear in the file name as its UTF-8 bytes C3 A4.
    EXPECT_TRUE(boost::filesystem::exists(dir.file("k\xc3\xa4rte.bin")));
}

TEST(FileStreamTest, SeekTellAndReadsPastTheEnd) {
    ScratchDirectory dir;
    // The file holds bytes 0 to 9, so each byte equals its position.
    Bytes ten(10);
    for (int i = 0; i < 10; ++i) ten[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    putFile(dir.file("ten"), ten);
    FileStream s;
    ASSERT_TRUE(s.open(dir.file("ten"), FileOpenModeRead));
    EXPECT_EQ(s.size(), 10);
    EXPECT_EQ(s.remainingBytes(), 10);
    // Two back from the end of ten bytes is position 8, which read then returns as byte 8.
    s.seek(SeekOriginEnd, -2);
    EXPECT_EQ(s.tell(), 8);
    EXPECT_EQ(s.remainingBytes(), 2);
    unsigned char b = 0;
    EXPECT_EQ(s.read(&b, 1), 1);
    EXPECT_EQ(b, 8);
    // The read left the position at 9, and five back from there gives 4.
    s.seek(SeekOriginCurrent, -5);
    EXPECT_EQ(s.tell(), 4);
    s.seek(SeekOriginBegin, 0);

    // The appender records log output. It is added just before the short read, so its first record
    // is that read's message.
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>();
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    unsigned char buffer[16];
    EXPECT_EQ(s.read(buffer, 16), 0);  // ends before 16 bytes: nothing is reported as read
    EXPECT_TRUE(s.endOfStream());
    // waitForCount waits for the record to reach the appender before the test inspects it.
    ASSERT_TRUE(appender->waitForCount(1));
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
    EXPECT_EQ(appender->texts()[0], "read file " + dir.file("ten") + " reach end of file");
    EXPECT_EQ(appender->records()[0]->getLogSource(), "kiro.system.io.FileStream");

    s.seek(SeekOriginBegin, 0);
    std::uint64_t big;
    std::uint32_t small;
    s >> big;
    // The first read took 8 of the 10 bytes, so the second 8-byte read finds only 2 and throws.
    EXPECT_THROW(s >> big, std::runtime_error);
    s.seek(SeekOriginBegin, 8);
    // From position 8, a four-byte read also finds only 2 bytes.
    EXPECT_THROW(s >> small, std::runtime_error);

    // An unknown origin is an invalid argument, while a negative absolute position and flushing a
    // read-only file fail at run time.
    EXPECT_THROW(s.seek(static_cast<SeekOrigin>(7), 0), std::invalid_argument);
    EXPECT_THROW(s.seek(SeekOriginBegin, -1), std::runtime_error);
    EXPECT_THROW(s.flush(), std::runtime_error);
    s.close();
    try {
        // After close the stream cannot seek, so tell throws.
        s.tell();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Stream can not seek");
    }
    EXPECT_THROW(s.seek(SeekOriginBegin, 0), std::runtime_error);
}

TEST(FileStreamTest, UpdateModeMixesReadsAndWrites) {
    ScratchDirectory dir;
    putFile(dir.file("u"), Bytes{1, 2, 3, 4});
    FileStream s;
    ASSERT_TRUE(s.open(dir.file("u"), FileOpenModeReadWrite));
    unsigned char b = 0;
    // This read leaves the position at 1, so the write then replaces the 2 at index 1.
    ASSERT_EQ(s.read(&b, 1), 1);
    const unsigned char nine = 9;
    ASSERT_EQ(s.write(&nine, 1), 1);  // overwrites the second byte
    EXPECT_EQ(s.size(), 4);           // an overwrite does not grow the file
    ASSERT_EQ(s.read(&b, 1), 1);
    EXPECT_EQ(b, 3);
    s.seek(SeekOriginEnd, 0);
    const unsigned char more[2] = {7, 8};
    // Seeking to the end and writing appends, so the size grows from 4 to 6.
    ASSERT_EQ(s.write(more, 2), 2);
    EXPECT_EQ(s.size(), 6);
    s.flush();
    EXPECT_TRUE(s.endOfStream());
    s.close();
    // The file reads 1, then 9 in place of 2, then 3 and 4, then the two appended bytes.
    EXPECT_EQ(fileBytes(dir.file("u")), (Bytes{1, 9, 3, 4, 7, 8}));
}

TEST(MemoryReadStreamTest, SeekClampsAndReadsStopAtTheEnd) {
    MemoryReadStream s(Bytes{1, 2, 3, 4, 5});
    // Positions clamp to the range 0 to 5, so 9 becomes 5.
    s.seek(SeekOriginBegin, 9);
    EXPECT_EQ(s.tell(), 5);
    EXPECT_TRUE(s.endOfStream());
    s.seek(SeekOriginCurrent, -9);
    EXPECT_EQ(s.tell(), 0);
    s.seek(SeekOriginEnd, 2);  // counts back from the end
    // End offsets are subtracted from the size: 5 - 2 gives 3.
    EXPECT_EQ(s.tell(), 3);
    unsigned char buffer[8] = {};
    // Unlike FileStream, a short read returns the bytes that were there: 2 bytes, from positions 3
    // and 4.
    EXPECT_EQ(s.read(buffer, 8), 2);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(s.read(buffer, 8), 0);
    s.seek(SeekOriginBegin, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.tell(), 0);
    // An End seek with the minimum offset would need 5 minus INT64_MIN, which overflows, yet the
    // position still ends at 5.
    s.seek(SeekOriginEnd, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.tell(), 5);
    // An unknown origin does not throw here, and the position stays at 5.
    s.seek(static_cast<SeekOrigin>(9), 1);
    EXPECT_EQ(s.tell(), 5);
}

TEST(MemoryReadStreamTest, EmptyAndBufferOwnership) {
    MemoryReadStream empty(Bytes{});
    // A null buffer of length 0 with the copy flag gives an empty stream.
    MemoryReadStream nothing(nullptr, 0, MemoryReadStreamFlagCopyBuffer);
    for (MemoryReadStream* s : {&empty, &nothing}) {
        unsigned char b;
        EXPECT_EQ(s->size(), 0u);
        EXPECT_EQ(s->read(&b, 1), 0);
        EXPECT_TRUE(s->endOfStream());
    }
    // Adopted buffers are released by the stream (ASan reports a leak or a mismatch otherwise).
    auto* fromMalloc = static_cast<unsigned char*>(std::malloc(3));
    std::memcpy(fromMalloc, "abc", 3);
    { MemoryReadStream s(fromMalloc, 3, MemoryReadStreamFlagFreeBuffer); }
    auto* fromNew = new unsigned char[2]{7, 8};
    {
        MemoryReadStream s(fromNew, 2, MemoryReadStreamFlagDeleteBuffer);
        // Adopting keeps the caller's pointer instead of copying the bytes.
        EXPECT_EQ(s.data(), fromNew);
    }
    // The vector keeps its storage even when an adopting flag is given.
    Bytes owned{1, 2};
    {
        MemoryReadStream s(owned, MemoryReadStreamFlagFreeBuffer);
        EXPECT_EQ(s.data(), owned.data());
    }
    {
        MemoryReadStream s(owned, MemoryReadStreamFlagCopyBuffer);
        EXPECT_NE(s.data(), owned.data());
    }
    {
        MemoryReadStream s(owned.data(), 2, static_cast<MemoryReadStreamFlag>(5));  // borrows
        EXPECT_EQ(s.data(), owned.data());
    }
}

TEST(MemoryReadStreamTest, AdoptedBufferOfLengthZeroStaysTheCallers) {
    // Nothing is adopted with length 0, so the caller frees the buffer (ASan reports a double
    // free when the stream releases it too).
    void* fromMalloc = std::calloc(1, 1);
    {
        MemoryReadStream s(fromMalloc, 0, MemoryReadStreamFlagFreeBuffer);
        EXPECT_EQ(s.size(), 0u);
        EXPECT_TRUE(s.endOfStream());
    }
    std::free(fromMalloc);
    auto* fromNew = new unsigned char[1]{};
    { MemoryReadStream s(fromNew, 0, MemoryReadStreamFlagDeleteBuffer); }
    delete[] fromNew;
}

TEST(MemoryWriteStreamTest, GrowthFollowsHalfStepsFrom512) {
    // Starting from capacity 0, the first write allocates 512 bytes. For 1000 bytes the capacity
    // grows in half steps: 512 to 768, which is still short, then to 1152.
    MemoryWriteStream s(0);
    unsigned char byte = 1;
    ASSERT_EQ(s.write(&byte, 1), 1);
    EXPECT_EQ(s.buffer().size(), 512u);
    std::vector<unsigned char> more(999, 2);
    ASSERT_EQ(s.write(more.data(), more.size()), 999);
    EXPECT_EQ(s.buffer().size(), 1152u);
    EXPECT_EQ(s.size(), 1000u);
    EXPECT_EQ(s.tell(), 1000);
    // A zero-length write succeeds and writes nothing.
    EXPECT_EQ(s.write(&byte, 0), 0);
    try {
        s.seek(SeekOriginBegin, 0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not supported");
    }
    Bytes sink;
    BufferStreamAdaptor adaptor(sink);
    // writeTo copies the 1000 written bytes into the other stream, not the 1152 allocated.
    EXPECT_EQ(s.writeTo(adaptor), 1000);
    EXPECT_EQ(sink.size(), 1000u);
    EXPECT_EQ(sink[0], 1);
}

TEST(MemoryWriteStreamTest, WritingItsOwnBytesSurvivesTheGrowthThatFreesThem) {
    // 512 bytes fill the first buffer exactly, so appending them to themselves must reallocate.
    MemoryWriteStream s(0);
    Bytes first(512);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<unsigned char>(i * 13 + 1);
    ASSERT_EQ(s.write(first.data(), first.size()), 512);
    ASSERT_EQ(s.buffer().size(), 512u);
    // The source is the stream's own buffer. 1024 bytes do not fit in 512, so the bytes must be
    // copied out before the old buffer is freed.
    EXPECT_EQ(s.writeTo(s), 512);
    Bytes expected = first;
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(Bytes(s.data(), s.data() + s.size()), expected);
    // A source that starts inside the buffer rather than at its beginning, with another growth.
    ASSERT_EQ(s.write(s.data() + 24, 1000), 1000);
    // The stream held 1024 bytes, so bytes 24 to 1023 are the 1000 written. The new total of 2024
    // exceeds 1152, so the buffer grows again.
    const Bytes middle(expected.begin() + 24, expected.begin() + 1024);
    expected.insert(expected.end(), middle.begin(), middle.end());
    EXPECT_EQ(Bytes(s.data(), s.data() + s.size()), expected);
}

TEST(MemoryWriteStreamTest, SaveToFileReportsEveryFailure) {
    ScratchDirectory dir;
    MemoryWriteStream s(64);
    s << std::string("payload");
    // saveToFile returns 0 on success and an error code otherwise.
    EXPECT_EQ(s.saveToFile(dir.file("out")), 0);
    // The file holds the string as << wrote it: its u32 length 7, then the text.
    EXPECT_EQ(fileBytes(dir.file("out")), ByteBuilder().u32(7).text("payload").bytes());
    // A missing directory makes opening the file fail.
    EXPECT_NE(s.saveToFile(dir.file("no/such/dir/out")), 0);
    if (boost::filesystem::exists("/dev/full")) {
        // Every write to /dev/full fails with ENOSPC.
        EXPECT_EQ(s.saveToFile("/dev/full"), ENOSPC);
    }
}

TEST(BufferStreamAdaptorTest, AllOrNothingReadsAndAppendingWrites) {
    Bytes buffer{1, 2, 3};
    BufferStreamAdaptor s(buffer);
    unsigned char out[4] = {};
    // Reads are all or nothing: asking three bytes for four returns 0 and leaves the position at
    // 0.
    EXPECT_EQ(s.read(out, 4), 0);
    EXPECT_EQ(s.tell(), 0);
    EXPECT_EQ(s.read(out, 3), 3);
    EXPECT_TRUE(s.endOfStream());
    EXPECT_EQ(s.read(out, 0), 0);
    const unsigned char four = 4;
    // Writes append to the vector, and the new byte is the next one read.
    EXPECT_EQ(s.write(&four, 1), 1);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(s.read(out, 1), 1);
    EXPECT_EQ(out[0], 4);
    // The adaptor cannot seek, so seek throws.
    EXPECT_THROW(s.seek(SeekOriginBegin, 0), std::runtime_error);
}

namespace {
// A serializable with two fields, as a map class would write itself.
class Pair : public ISerializable {
public:
    std::int32_t a = 0;
    std::string b;
    // Reads into locals and assigns only after both fields arrive, so a failed read leaves a and b
    // as they were. Any exception becomes false.
    bool readFrom(IStream& stream) override {
        try {
            std::int32_t na;
            std::string nb;
            stream >> na >> nb;
            a = na;
            b = nb;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Exceptions from the stream become false.
    bool writeTo(IStream& stream) override {
        try {
            stream << a << b;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};
}  // namespace

TEST(SerializableTest, RoundTripThroughFileAndFailureOnShortStream) {
    ScratchDirectory dir;
    Pair p;
    p.a = 5;
    p.b = "five";
    {
        FileStream out;
        ASSERT_TRUE(out.open(dir.file("p"), FileOpenModeWrite));
        ASSERT_TRUE(p.writeTo(out));
    }
    FileStream in;
    ASSERT_TRUE(in.open(dir.file("p"), FileOpenModeRead));
    Pair q;
    ASSERT_TRUE(q.readFrom(in));
    EXPECT_EQ(q.a, 5);
    EXPECT_EQ(q.b, "five");
    // The file has been read to its end, so a second readFrom fails.
    EXPECT_FALSE(q.readFrom(in));
}

TEST(RawFields, DiagnosisLogPayloadKeepsLowLevelByte) {
    kiro::system::util::diagnosis::LogData data;
    data.logSource = "src";
    // Only the low byte of logLevel is written: 0x104 goes out as 0x04 and reads back as 4.
    data.logLevel = 0x104;
    data.logMessage = "msg";
    MemoryWriteStream out;
    ASSERT_TRUE(writeRaw(out, data));
    const Bytes expected = ByteBuilder().str("src").u8(0x04).str("msg").bytes();
    ASSERT_EQ(Bytes(out.data(), out.data() + out.size()), expected);

    MemoryReadStream in(expected);
    kiro::system::util::diagnosis::LogData back;
    ASSERT_TRUE(readRaw(in, back));
    EXPECT_EQ(back.logSource, "src");
    EXPECT_EQ(back.logLevel, 4);
    EXPECT_EQ(back.logMessage, "msg");

    MemoryReadStream shortIn(Bytes(expected.begin(), expected.end() - 1));
    back.logSource = "keep";
    // The cut falls in the message, after logSource was complete, yet readRaw leaves back
    // untouched.
    EXPECT_FALSE(readRaw(shortIn, back));
    EXPECT_EQ(back.logSource, "keep");
}

TEST(RawFields, SingleLidarPointIsDistanceAngleValidByte) {
    kiro::message::lidar::LidarScanPoint point;
    point.distance = 2.5f;
    point.angle = -0.25f;
    point.valid = true;
    point.text = "not carried";
    MemoryWriteStream out;
    ASSERT_TRUE(writeRaw(out, point));
    // Nine bytes: two floats and one valid byte, with text not written.
    const Bytes expected = ByteBuilder().f32(2.5f).f32(-0.25f).u8(1).bytes();
    ASSERT_EQ(Bytes(out.data(), out.data() + out.size()), expected);

    Bytes twoPoints = expected;
    twoPoints.insert(twoPoints.end(), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0x02});  // 1.0, 2.0, byte 2
    MemoryReadStream in(twoPoints);
    kiro::message::lidar::LidarScanPoint back;
    ASSERT_TRUE(readRaw(in, back));
    EXPECT_EQ(back.distance, 2.5f);
    EXPECT_EQ(back.angle, -0.25f);
    EXPECT_TRUE(back.valid);
    EXPECT_TRUE(back.text.empty());
    kiro::message::lidar::LidarScanPoint second;
    ASSERT_TRUE(readRaw(in, second));
    EXPECT_EQ(second.distance, 1.0f);
    EXPECT_EQ(second.angle, 2.0f);
    EXPECT_TRUE(second.valid) << "any non-zero byte is valid";

    MemoryReadStream shortIn(Bytes(expected.begin(), expected.end() - 1));
    back.distance = 7.0f;
    // Eight of the nine bytes make readRaw return false, and distance keeps 7.
    EXPECT_FALSE(readRaw(shortIn, back));
    EXPECT_EQ(back.distance, 7.0f);
}

TEST(FileStreamTest, PositionsAndSizesPastTwoGibibytes) {
    ScratchDirectory dir;
    const std::string path = dir.file("sparse");
    // The file is 3 GiB + 5 bytes, and ftruncate extends it without writing any data.
    const std::int64_t size = (std::int64_t(3) << 30) + 5;  // a sparse file: no disk space used
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(f), static_cast<off_t>(size)), 0);
        std::fclose(f);
    }
    FileStream s;
    ASSERT_TRUE(s.open(path, FileOpenModeReadWrite));
    EXPECT_EQ(s.size(), size);
    s.seek(SeekOriginEnd, -1);
    EXPECT_EQ(s.tell(), size - 1);
    EXPECT_EQ(s.remainingBytes(), 1);
    const unsigned char mark = 0x5A;
    // 5 << 29 is 2.5 GiB, beyond what a 32-bit signed offset holds, so seek, write and tell must
    // carry 64-bit positions.
    s.seek(SeekOriginBegin, std::int64_t(5) << 29);
    ASSERT_EQ(s.write(&mark, 1), 1);
    s.seek(SeekOriginCurrent, -1);
    unsigned char back = 0;
    ASSERT_EQ(s.read(&back, 1), 1);
    EXPECT_EQ(back, mark);
    EXPECT_EQ(s.tell(), (std::int64_t(5) << 29) + 1);
}

TEST(FileStreamTest, PipeIsReadableWithUnknownLength) {
    ScratchDirectory dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO normally blocks until the other end is opened too, so the writer runs on its
    // own thread.
    std::thread writer([&fifo] {
        std::FILE* f = std::fopen(fifo.c_str(), "wb");
        if (f == nullptr) return;
        const unsigned char bytes[] = {3, 0, 0, 0, 'a', 'b', 'c'};
        std::fwrite(bytes, 1, sizeof(bytes), f);
        std::fclose(f);
    });
    FileStream s;
    ASSERT_TRUE(s.open(fifo, FileOpenModeRead));
    // A pipe has no size or position, so remainingBytes and tell give -1.
    EXPECT_EQ(s.remainingBytes(), -1);
    EXPECT_EQ(s.tell(), -1);  // no position, yet no throw: the stream is open
    std::string text;
    // Reads the u32 length 3, then the text abc.
    s >> text;
    EXPECT_EQ(text, "abc");
    unsigned char extra;
    // Once the writer has closed its end, read returns 0 and the stream reports its end.
    EXPECT_EQ(s.read(&extra, 1), 0);
    EXPECT_TRUE(s.endOfStream());
    writer.join();
}
