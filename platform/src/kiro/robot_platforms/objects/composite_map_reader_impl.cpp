/*
 * Turns a composite map stream into a CompositeMap. loadFromStream reads the file header and its
 * metadata, then each section's size field, metadata block and body in turn. The section's "type"
 * and compression entries pick one of the factories registered in the constructor, and a missing
 * or unregistered type or an unsupported compression falls back to a layer that keeps the raw
 * bytes. Each factory takes over the section metadata, decompresses the body when needed and
 * decodes its entries with a cursor moving toward the body's end. Counts and sizes from the input
 * are capped by the bytes still available before memory is reserved. The working buffers
 * bodyBuffer_ and decompressBuffer_ are shared by all sections, and a factory may swap them into
 * its layer.
 */
#include "kiro/robot_platforms/objects/composite_map_reader_impl.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "kiro/system/generic_map.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

using Cursor = const std::uint8_t*;

// Smallest byte size of one entry of each list body; used to bound reservations by what the
// body can hold.
constexpr std::size_t kMinPointEntry = 4 + 12 + 1;
// Observation entry: an int32 id, six float pose values and a uint32 feature count, so 32 bytes
// before any feature bytes.
constexpr std::size_t kMinObservationEntry = 4 + 24 + 4;
// Area entry: a uint32 id and five floats, 24 bytes; versioned and old forms add more after these.
constexpr std::size_t kMinAreaEntry = 4 + 20;
// Smallest section: the size field and an empty metadata block.
constexpr std::size_t kMinSection = 4 + 2;

// Caps a reservation by how many minimal entries the remaining bytes could hold. For example, a
// count of 1,000,000 with 170 bytes left and a 17-byte minimum reserves only 10; the read loop
// still runs `count` times and fails once the bytes run out.
std::size_t boundedReserve(std::uint64_t count, std::size_t bytesLeft, std::size_t minEntry) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, bytesLeft / minEntry));
}

// Number parsing in the C locale, whatever the process locale is; a text that is not wholly a
// number of the wanted kind fails like boost::lexical_cast does.
template <class T>
T parseNumber(const std::string& text, bool allowMinus) {
    // std::from_chars takes no leading '+', so one '+' is skipped here to accept what lexical_cast
    // accepts. "+12" gives 12, while "+-12" and "++12" are refused.
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+')) throw boost::bad_lexical_cast();
    } else if (!allowMinus && first != last && *first == '-') {
        throw boost::bad_lexical_cast();
    }
    // Value-initialised so that nothing undefined is returned if the checks below ever change.
    T value{};
    const auto result = std::from_chars(first, last, value);
    // Empty text, text with trailing characters ("12 ", "1.5" for an int) and out-of-range values
    // all throw. The whole span must be consumed.
    if (first == last || result.ec != std::errc() || result.ptr != last) throw boost::bad_lexical_cast();
    return value;
}

// A "version" entry is compact JSON text; only an integer counts, anything else is as absent.
bool parseJsonInt(const std::string& text, int& value) {
    // Only the four JSON whitespace characters are trimmed, so " 1\n" reads as 1.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    // Text that is all whitespace or empty is "absent", not an error.
    if (begin == end) return false;
    int parsed = 0;
    const auto result = std::from_chars(text.data() + begin, text.data() + end, parsed);
    // Rejects anything after the digits, so "1.0", "1e0" and a quoted "\"1\"" count as absent
    // rather than as 1.
    if (result.ec != std::errc() || result.ptr != text.data() + end) return false;
    value = parsed;
    return true;
}

// Thin wrapper so the factories name only the field and its error word; the base class helper
// returns the advanced cursor.
template <class T>
Cursor readNum(T& value, Cursor cursor, Cursor end, const char* word) {
    return CompositeMapRwImplBase::deserializeNumValFromMem_T(value, cursor, end, word);
}

// `count` is a uint8, so at most 255 tags. `tags` is resized first and its strings reused, which
// also drops any tags left from an earlier call.
Cursor readTags(std::vector<std::string>& tags, std::uint8_t count, Cursor cursor, Cursor end) {
    tags.resize(count);
    for (auto& tag : tags) cursor = CompositeMapRwImplBase::deserializeStrFromMem(tag, cursor, end);
    return cursor;
}

}  // namespace

// Each factory gets `this` so it can reach the shared decompression buffer through impl_.
CompositeMapReaderImpl::CompositeMapReaderImpl()
    : unknownFactory_(this),
      gridFactory_(this),
      lineFactory_(this),
      poseFactory_(this),
      pointsFactory_(this),
      imageFeaturesFactory_(this),
      rectangleAreaFactory_(this) {
    // Keys are the values of a section's "type" metadata entry; a type not listed here falls to
    // unknownFactory_.
    factories_[kGridMapLayerType] = &gridFactory_;
    factories_[kLineMapLayerType] = &lineFactory_;
    factories_[kPoseMapLayerType] = &poseFactory_;
    factories_[kPointsMapLayerType] = &pointsFactory_;
    factories_[kImageFeaturesMapLayerType] = &imageFeaturesFactory_;
    factories_[kRectangleAreaMapLayerType] = &rectangleAreaFactory_;
    // The old rectangle area type uses the same factory, which converts such layers to the current
    // type.
    factories_[kRectangleAreaMapLayerOldType] = &rectangleAreaFactory_;
    // Starting capacity for the shared buffers, so small sections need no reallocation.
    bodyBuffer_.reserve(8192);
    decompressBuffer_.reserve(8192);
}

// A MapLayer is produced for every section, including unrecognised ones, so the result holds
// exactly sectionCount layers unless something throws.
boost::shared_ptr<CompositeMap> CompositeMapReaderImpl::loadFromStream(kiro::system::io::IStream& stream) {
    if (!stream.canRead()) KIRO_THROW_COMPOSITE_MAP("StreamNotReadable");
    auto map = boost::make_shared<CompositeMap>();
    // Reads and checks the header; the file metadata goes straight into the map being built.
    const std::uint32_t sectionCount = doLoadFileHeader_(map->metadata(), stream);
    // Reserve only what the stream can hold; a count from a hostile header must not allocate.
    const std::int64_t remaining = stream.remainingBytes();
    // A stream that cannot report its remaining bytes (negative) gets a fixed cap of 1024. For
    // example, 60 remaining bytes bound the reservation to 10 sections, since each needs at least
    // 6 bytes.
    const std::size_t bound = remaining >= 0 ? static_cast<std::size_t>(remaining) / kMinSection : 1024;
    map->maps().reserve(std::min<std::size_t>(sectionCount, bound));
    // Sections are read strictly in order; each call starts at the next section's size field.
    for (std::uint32_t i = 0; i < sectionCount; ++i) map->maps().push_back(doLoadOneMapSection_(stream));
    return map;
}

// Returns the section count from the header and fills `metadata`. The stream is left at the first
// section.
std::uint32_t CompositeMapReaderImpl::doLoadFileHeader_(Metadata& metadata,
                                                        kiro::system::io::IStream& stream) {
    // Bytes are counted by exactRead rather than taken from tell(), so streams without positions
    // work the same.
    std::uint64_t consumed = 0;
    std::uint8_t header[C_FILE_HEADER_SIZE];
    exactRead(header, sizeof header, stream, "ReadPxqrFileHeaderFailed", &consumed);
    // A wrong signature stops the load before any header field is trusted.
    if (!checkFileHeaderSignature(header)) KIRO_THROW_COMPOSITE_MAP("PxqrFileHeaderWrongSignature");
    // Header fields are little-endian at fixed offsets: size at 4, minimum reader version at 8,
    // section count at 12.
    const std::uint16_t headerSize = loadLe<std::uint16_t>(header + 4);
    const std::uint16_t minReaderVersion = loadLe<std::uint16_t>(header + 8);
    const std::uint32_t sectionCount = loadLe<std::uint32_t>(header + 12);
    // This reader handles version 1; a file that needs a newer reader is refused.
    if (minReaderVersion > 1) KIRO_THROW_COMPOSITE_MAP("PxqrFileReaderVersionTooLow");
    // The header cannot be longer than its size field says; stop reading as soon as it would be.
    const std::uint64_t limit = std::max<std::uint64_t>(headerSize, C_FILE_HEADER_SIZE) - C_FILE_HEADER_SIZE;
    // `limit` is the space the header size leaves after the fixed part. A header size smaller than
    // the fixed part gives a limit of 0, so even the 2-byte entry count fails with the size error.
    deserializeMetadataFromStream(metadata, stream, consumed, limit, "PxqrFileHeaderSizeNotConsistent");
    // The metadata must fill the declared header exactly. For example, a header size of the fixed
    // part plus 10 with an empty metadata block (2 bytes) leaves 8 bytes unaccounted for and
    // throws.
    if (consumed != headerSize) KIRO_THROW_COMPOSITE_MAP("PxqrFileHeaderSizeNotConsistent");
    return sectionCount;
}

// Reads one section: a uint32 size that counts the whole section including itself, then a metadata
// block, then the body.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::doLoadOneMapSection_(kiro::system::io::IStream& stream) {
    std::uint64_t consumed = 0;
    std::uint8_t sizeBytes[4];
    // After this read `consumed` is 4, so the size counts its own field.
    exactRead(sizeBytes, sizeof sizeBytes, stream, "ReadMapSectionSizeFailed", &consumed);
    const std::uint32_t sectionSize = loadLe<std::uint32_t>(sizeBytes);
    Metadata metadata;
    // The head (size field and metadata) must fit the section.
    const std::uint64_t limit = sectionSize >= consumed ? sectionSize - consumed : 0;
    deserializeMetadataFromStream(metadata, stream, consumed, limit, "CalcMapBodySizeInFileWrong");
    // Guards the subtraction below, so the body length cannot wrap. For example, a size of 100
    // with 30 metadata bytes leaves consumed 34 and a body of 66.
    if (sectionSize < consumed) KIRO_THROW_COMPOSITE_MAP("CalcMapBodySizeInFileWrong");
    // The body lands in bodyBuffer_, replacing whatever an earlier section left there.
    readSectionBody(stream, sectionSize - consumed);
    // Overwritten by findMapLayerFactory on every path; the initial value only makes the variable
    // defined.
    int compression = kCompressionNone;
    MapLayerFactoryBase* factory = findMapLayerFactory(compression, metadata);
    // The factory may swap bodyBuffer_ and the metadata into the new layer, so neither is used
    // after this call.
    return factory->createMapLayerByMem(metadata, bodyBuffer_, compression);
}

// Fills bodyBuffer_ with exactly `length` bytes, by one of three ways depending on what the stream
// can report.
void CompositeMapReaderImpl::readSectionBody(kiro::system::io::IStream& stream, std::uint64_t length) {
    const std::int64_t remaining = stream.remainingBytes();
    if (remaining >= 0) {
        // Checked before any allocation, so a size field larger than the stream costs no memory.
        if (length > static_cast<std::uint64_t>(remaining)) KIRO_THROW_COMPOSITE_MAP("ReadMapBodyFailed");
        // The body becomes the layer's cells: copy bytes already in memory straight into it, and
        // read others into a buffer that is not zero-filled first.
        if (auto* memory = dynamic_cast<kiro::system::io::MemoryReadStream*>(&stream)) {
            // tell() is the offset of the body inside the memory stream's data, so the copy starts
            // right after the metadata.
            const auto at = static_cast<std::size_t>(memory->tell());
            kiro::system::util::assignLarge(bodyBuffer_, memory->data() + at,
                                            static_cast<std::size_t>(length));
            // The copy bypasses the stream's read position, so it is advanced by hand to the next
            // section.
            memory->seek(kiro::system::io::SeekOriginCurrent, static_cast<std::int64_t>(length));
            return;
        }
        // Sizes the buffer without zero-filling it; every byte is then overwritten by the reads
        // below.
        kiro::system::util::resizeLarge(bodyBuffer_, static_cast<std::size_t>(length));
        // A section may exceed one exact transfer; read it in such pieces.
        for (std::size_t offset = 0; offset < bodyBuffer_.size();) {
            // For example, a body 2.5 transfers long is read as two full pieces and one half
            // piece.
            const std::size_t piece = std::min(bodyBuffer_.size() - offset, C_MAX_EXACT_TRANSFER);
            exactRead(bodyBuffer_.data() + offset, piece, stream, "ReadMapBodyFailed");
            offset += piece;
        }
        return;
    }
    // A stream that cannot tell: memory grows only with the bytes that actually arrive.
    try {
        // The helper is expected to grow the buffer only as data arrives, so a huge `length` on a
        // short stream fails without a huge allocation.
        kiro::system::io::readBytes(stream, bodyBuffer_, length);
    } catch (const std::bad_alloc&) {
        // Must come before the std::exception handler, since bad_alloc derives from it and would
        // otherwise be reported as a read failure.
        throw;
    } catch (const std::exception&) {
        // Any other read error becomes the format's body-read error.
        KIRO_THROW_COMPOSITE_MAP("ReadMapBodyFailed");
    }
}

// Reads a uint16 entry count and that many key/value pairs, each a uint16 length followed by the
// bytes. `consumed` grows with every byte read.
void CompositeMapReaderImpl::deserializeMetadataFromStream(Metadata& metadata,
                                                           kiro::system::io::IStream& stream,
                                                           std::uint64_t& consumed, std::uint64_t limit,
                                                           const char* limitWord) {
    // `stop` is the absolute byte count the block must not pass; each read is checked against it
    // before it happens.
    const std::uint64_t stop = consumed + limit;
    auto need = [&](std::uint64_t bytes) {
        // Fires before a read or an allocation, so a string length of 65535 within a 10-byte limit
        // fails without reading or sizing anything.
        if (consumed + bytes > stop) KIRO_THROW_COMPOSITE_MAP(limitWord);
    };
    std::uint8_t countBytes[2];
    need(2);
    exactRead(countBytes, 2, stream, "ReadMetadataEntryCntFailed", &consumed);
    const std::uint16_t count = loadLe<std::uint16_t>(countBytes);
    std::string key;
    std::string value;
    auto readString = [&](std::string& text) {
        std::uint8_t lengthBytes[2];
        need(2);
        exactRead(lengthBytes, 2, stream, "ReadUtf8StringLenFailed", &consumed);
        const std::uint16_t length = loadLe<std::uint16_t>(lengthBytes);
        need(length);
        // Sized to the exact length; a zero length leaves an empty string and skips the read.
        text.assign(length, '\0');
        if (length) exactRead(&text[0], length, stream, "ReadUtf8StringContentFailed", &consumed);
    };
    // key and value are reused across entries to keep their allocated capacity.
    for (std::uint16_t i = 0; i < count; ++i) {
        readString(key);
        readString(value);
        metadata.emplace(key, value);  // a repeated key keeps its first value
    }
}

// Same block layout as the stream form, decoded from memory. Each read is given `end`, and the
// returned cursor points just past the block.
const std::uint8_t* CompositeMapReaderImpl::deserializeMetadataFromMem(Metadata& metadata,
                                                                       const std::uint8_t* cursor,
                                                                       const std::uint8_t* end) {
    std::uint16_t count = 0;
    cursor = readNum(count, cursor, end, "ReadMetadataEntryCntFailed");
    std::string key;
    std::string value;
    for (std::uint16_t i = 0; i < count; ++i) {
        cursor = deserializeStrFromMem(key, cursor, end);
        cursor = deserializeStrFromMem(value, cursor, end);
        metadata.emplace(key, value);
    }
    return cursor;
}

CompositeMapReaderImpl::MapLayerFactoryBase* CompositeMapReaderImpl::findMapLayerFactory(
    int& compression, const Metadata& metadata) {
    // Always sets `compression` first, so the caller has a value on every return path.
    compression = getCompressionType(metadata);
    // An unsupported compression keeps the section as an unknown layer with its raw bytes,
    // whatever its type.
    if (compression == kCompressionUnsupported) return &unknownFactory_;
    const auto type = metadata.find("type");
    if (type == metadata.end()) return &unknownFactory_;
    const auto factory = factories_.find(type->second);
    return factory == factories_.end() ? &unknownFactory_ : factory->second;
}

// Returns `body` itself when the data is stored plainly. Otherwise it returns decompressBuffer_,
// which the next call clears, so each result must be used or swapped away before another section
// is decoded.
std::vector<std::uint8_t>& CompositeMapReaderImpl::decompressMapBody(std::vector<std::uint8_t>& body,
                                                                     int compression) {
    if (compression == kCompressionNone) return body;
    decompressBuffer_.clear();
    doDecompressAppend(compression, decompressBuffer_, body.data(), body.size());
    return decompressBuffer_;
}

// Copies the name, usage and type entries onto the layer's own fields; an absent key leaves that
// field as the layer had it.
void CompositeMapReaderImpl::applyCommonLayerMetadata(MapLayer& layer) {
    const Metadata& metadata = layer.metadata();
    auto name = metadata.find("name");
    if (name != metadata.end()) layer.setName(std::string(name->second));
    auto usage = metadata.find("usage");
    if (usage != metadata.end()) layer.setUsage(std::string(usage->second));
    auto type = metadata.find("type");
    if (type != metadata.end()) layer.setType(std::string(type->second));
}

// Overloads with a default write that default when the key is absent; overloads without one leave
// `value` untouched, so callers set it beforehand.
bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key, int& value,
                                              int defaultValue) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) {
        value = defaultValue;
        return false;
    }
    // A present but malformed value throws rather than falling back to the default.
    value = parseNumber<int>(it->second, true);
    return true;
}

bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key,
                                              unsigned int& value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) return false;
    value = parseNumber<unsigned int>(it->second, false);
    return true;
}

bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key, float& value,
                                              float defaultValue) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) {
        value = defaultValue;
        return false;
    }
    value = parseNumber<float>(it->second, true);
    return true;
}

bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key,
                                              double& value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) return false;
    value = parseNumber<double>(it->second, true);
    return true;
}

bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key,
                                              std::string& value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) return false;
    value = it->second;
    return true;
}

bool CompositeMapReaderImpl::getMetadataValue(const Metadata& metadata, const std::string& key,
                                              std::uint64_t& value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) return false;
    value = parseNumber<std::uint64_t>(it->second, false);
    return true;
}

// Every list layer stores its entry count in metadata.
std::size_t CompositeMapReaderImpl::takeEntryCount(Metadata& metadata, const char* notFoundWord,
                                                   const char* tooLargeWord) {
    std::uint64_t count = 0;
    if (!getMetadataValue(metadata, "count", count)) KIRO_THROW_COMPOSITE_MAP(notFoundWord);
    // Can fire only where size_t is narrower than 64 bits.
    if (count > std::numeric_limits<std::size_t>::max()) KIRO_THROW_COMPOSITE_MAP(tooLargeWord);
    // Erased so the count does not stay in the layer's metadata once the entries themselves are
    // loaded.
    metadata.erase("count");
    return static_cast<std::size_t>(count);
}

namespace {

// Builds a layer of the given type and moves the section metadata into it by swap.
template <class Layer>
boost::shared_ptr<Layer> makeLayer(Metadata& metadata) {
    auto layer = boost::make_shared<Layer>();
    // After the swap the caller's map holds what the new layer's map held, and the factories read
    // metadata only through the layer.
    layer->metadata().swap(metadata);
    // Runs after the swap, since it reads the layer's own metadata.
    CompositeMapReaderImpl::applyCommonLayerMetadata(*layer);
    return layer;
}

}  // namespace

// Keeps the body as stored, still compressed if it was; the compression argument is ignored.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::UnknownMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int /*compression*/) {
    auto layer = makeLayer<UnknownMapLayer>(metadata);
    layer->data().swap(body);  // the stored bytes as they are, without a copy
    return layer;
}

// Grid body: the cells as one block, taken over whole after decompression.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::GridMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<GridMapLayer>(metadata);
    const Metadata& md = layer->metadata();
    double originX = 0;
    double originY = 0;
    // Origin keys are optional; origins default to 0 through the initial values above.
    getMetadataValue(md, "origin_x", originX);
    getMetadataValue(md, "origin_y", originY);
    int width = 0;
    int height = 0;
    getMetadataValue(md, "dimension_width", width, 0);
    getMetadataValue(md, "dimension_height", height, 0);
    // Checked before the cell-count check, so that check only ever sees non-negative sizes.
    if (width < 0 || height < 0) KIRO_THROW_COMPOSITE_MAP("GridMapDimensionNegative");
    try {
        kiro::system::util::checkGridCells(width, height, "GridMapDimensionTooLarge");
    } catch (const std::length_error& e) {
        // Keeps the helper's message as the error word of the format exception.
        KIRO_THROW_COMPOSITE_MAP(e.what());
    }
    float resolutionX = 0;
    float resolutionY = 0;
    getMetadataValue(md, "resolution_x", resolutionX, 0.0f);
    getMetadataValue(md, "resolution_y", resolutionY, 0.0f);
    layer->setOrigin(kiro::core::Location(originX, originY, 0));
    layer->setDimension(Eigen::Vector2i(width, height));
    layer->setResolution(Eigen::Vector2f(resolutionX, resolutionY));
    // Grids are the large sections: hand the buffer over instead of copying the cells.
    layer->mapData().swap(impl_->decompressMapBody(body, compression));
    return layer;
}

// Line entry: a name string, four floats for start and end, then a metadata block. Lines are keyed
// by name.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::LineMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<LineMapLayer>(metadata);
    // Taken before decompression, so a missing count fails without decompressing.
    const std::size_t count = takeEntryCount(layer->metadata(), "LinesCountOfLineMapNotFoundInMetadata",
                                             "LinesCountOfLineMapTooLargeForSizeT");
    const std::vector<std::uint8_t>& plain = impl_->decompressMapBody(body, compression);
    Cursor cursor = plain.data();
    const Cursor end = plain.data() + plain.size();
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
        cursor = deserializeStrFromMem(name, cursor, end);
        auto inserted = layer->lines().emplace(name, Line());
        // Names must be unique; a second line with the same name stops the load rather than
        // replacing the first.
        if (!inserted.second) KIRO_THROW_COMPOSITE_MAP("LineNameInLineMapDuplicated");
        Line& line = inserted.first->second;
        // The map key and the line's own name field are kept equal.
        line.name = name;
        float startX, startY, endX, endY;
        cursor = readNum(startX, cursor, end, "ReadStartXOfLineFailed");
        cursor = readNum(startY, cursor, end, "ReadStartYOfLineFailed");
        cursor = readNum(endX, cursor, end, "ReadEndXOfLineFailed");
        cursor = readNum(endY, cursor, end, "ReadEndYOfLineFailed");
        line.start = kiro::core::Location(startX, startY, 0);
        line.end = kiro::core::Location(endX, endY, 0);
        cursor = deserializeMetadataFromMem(line.metadata, cursor, end);
    }
    return layer;
}

// Pose entry: a name, a uint8 tag count and the tags, float x, y and yaw, flags, then a metadata
// block.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::PoseMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<PoseMapLayer>(metadata);
    const std::size_t count = takeEntryCount(layer->metadata(), "PoseEntryCountOfPoseMapNotFoundInMetadata",
                                             "PoseEntryCountOfPoseMapTooLargeForSizeT");
    const std::vector<std::uint8_t>& plain = impl_->decompressMapBody(body, compression);
    Cursor cursor = plain.data();
    const Cursor end = plain.data() + plain.size();
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
        cursor = deserializeStrFromMem(name, cursor, end);
        auto inserted = layer->poses().emplace(name, PoseEntry());
        // Pose names must be unique; a repeat throws.
        if (!inserted.second) KIRO_THROW_COMPOSITE_MAP("PoseEntryNameInPoseMapDuplicated");
        PoseEntry& entry = inserted.first->second;
        entry.name = name;
        std::uint8_t tagCount = 0;
        cursor = readNum(tagCount, cursor, end, "ReadTagCntOfPoseEntryFailed");
        cursor = readTags(entry.tags, tagCount, cursor, end);
        float x, y, yaw;
        cursor = readNum(x, cursor, end, "ReadPoseXInPoseEntryFailed");
        cursor = readNum(y, cursor, end, "ReadPoseYInPoseEntryFailed");
        cursor = readNum(yaw, cursor, end, "ReadPoseYawInPoseEntryFailed");
        entry.pose.x() = x;
        entry.pose.y() = y;
        entry.pose.yaw() = yaw;
        // Read straight into the entry, so the field's own type decides how many bytes are read.
        cursor = readNum(entry.flags, cursor, end, "ReadFlagsOfPoseEntryFailed");
        cursor = deserializeMetadataFromMem(entry.metadata, cursor, end);
    }
    return layer;
}

// Point entry: a uint32 id, float x, y and circular error probability, a uint8 tag count and the
// tags; 17 bytes with no tags.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::PointsMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<PointsMapLayer>(metadata);
    const std::size_t count = takeEntryCount(layer->metadata(), "PointEntryCountOfPointMapNotFoundInMetadata",
                                             "PointEntryCountOfPointMapTooLargeForSizeT");
    const std::vector<std::uint8_t>& plain = impl_->decompressMapBody(body, compression);
    Cursor cursor = plain.data();
    const Cursor end = plain.data() + plain.size();
    auto& points = layer->points();
    // Capped by the decompressed size, not by the metadata count.
    points.reserve(boundedReserve(count, plain.size(), kMinPointEntry));
    for (std::size_t i = 0; i < count; ++i) {
        kiro::features::location_provider::PointPDF point;
        std::uint32_t id = 0;
        float x, y, cep;
        cursor = readNum(id, cursor, end, "ReadPointIdOfPointEntryFailed");
        cursor = readNum(x, cursor, end, "ReadPointXInPointEntryFailed");
        cursor = readNum(y, cursor, end, "ReadPointYInPointEntryFailed");
        cursor = readNum(cep, cursor, end, "ReadPointCircularErrorProbabilityInPointEntryFailed");
        std::uint8_t tagCount = 0;
        cursor = readNum(tagCount, cursor, end, "ReadTagCntOfPointEntryFailed");
        cursor = readTags(point.tags, tagCount, cursor, end);
        point.id = id;
        point.location = kiro::core::Location(x, y, 0);
        point.circular_error_probability = cep;
        points.push_back(std::move(point));
    }
    return layer;
}

// Observation entry: an int32 id, six floats of camera pose (x, y, z, yaw, pitch, roll), a uint32
// feature count, then the features.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::ImageFeaturesMapLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<ImageFeaturesMapLayer>(metadata);
    unsigned int featureType = 0;
    // A "feature_type" entry marks the current form with raw feature bytes; without it the body
    // holds the older word/value pairs.
    const bool currentForm = getMetadataValue(layer->metadata(), "feature_type", featureType);
    // Layers without the entry are given feature type 1.
    layer->setFeatureType(currentForm ? static_cast<int>(featureType) : 1);
    const std::size_t count = takeEntryCount(layer->metadata(), "CountOfImageFeaturesMapNotFoundInMetadata",
                                             "FeaturesObsEntryCountOfImageFeaturesMapTooLargeForSizeT");
    const std::vector<std::uint8_t>& plain = impl_->decompressMapBody(body, compression);
    Cursor cursor = plain.data();
    const Cursor end = plain.data() + plain.size();
    auto& observations = layer->featureObservations();
    observations.reserve(boundedReserve(count, plain.size(), kMinObservationEntry));
    // Reused across observations so its capacity carries over.
    std::vector<kiro::features::location_provider::FeatureDescriptor> descriptors;
    for (std::size_t i = 0; i < count; ++i) {
        kiro::features::location_provider::ImageFeaturesObservation observation;
        std::int32_t id = 0;
        float pose[6];
        cursor = readNum(id, cursor, end, "ReadEntryIDOfFeaturesObsEntryFailed");
        cursor = readNum(pose[0], cursor, end, "ReadCameraPoseXOfFeaturesObsEntryFailed");
        cursor = readNum(pose[1], cursor, end, "ReadCameraPoseYOfFeaturesObsEntryFailed");
        cursor = readNum(pose[2], cursor, end, "ReadCameraPoseZOfFeaturesObsEntryFailed");
        cursor = readNum(pose[3], cursor, end, "ReadCameraPoseYawOfFeaturesObsEntryFailed");
        cursor = readNum(pose[4], cursor, end, "ReadCameraPosePitchOfFeaturesObsEntryFailed");
        cursor = readNum(pose[5], cursor, end, "ReadCameraPoseRollOfFeaturesObsEntryFailed");
        std::uint32_t n = 0;
        cursor = readNum(n, cursor, end, "ReadFeaturesCountFailed");
        observation.id = id;
        observation.cameraPose = kiro::core::Pose(kiro::core::Location(pose[0], pose[1], pose[2]),
                                                  kiro::core::Rotation(pose[3], pose[4], pose[5]));
        if (currentForm) {
            // Checked before copying, so a feature count past the end of the body throws instead
            // of reading beyond it.
            if (static_cast<std::size_t>(end - cursor) < n)
                KIRO_THROW_COMPOSITE_MAP("ReadFeaturesOfFeaturesObsEntryFailed");
            // In the current form `n` counts bytes, copied as they are.
            observation.features.assign(cursor, cursor + n);
            cursor += n;
        } else {
            descriptors.clear();
            // Old form: `n` counts pairs of a uint32 word id and a float value, 8 bytes each, so
            // the reservation is capped by the bytes left divided by 8.
            descriptors.reserve(boundedReserve(n, static_cast<std::size_t>(end - cursor), 8));
            for (std::uint32_t k = 0; k < n; ++k) {
                kiro::features::location_provider::FeatureDescriptor descriptor;
                std::uint32_t wordId = 0;
                float wordValue = 0;
                cursor = readNum(wordId, cursor, end, "ReadWordIdOfFeaturesObsEntryFailed");
                cursor = readNum(wordValue, cursor, end, "ReadWordValueOfFeaturesObsEntryFailed");
                descriptor.wordId = wordId;
                descriptor.wordValue = wordValue;
                descriptors.push_back(descriptor);
            }
            // Converts the old pairs into the byte form that current-form observations hold.
            featureDescriptorsToBytes(descriptors, observation.features);
        }
        observations.push_back(std::move(observation));
    }
    return layer;
}

// Rectangle areas come in three shapes, chosen by the "version" metadata entry: 1, absent, or
// greater than 1.
boost::shared_ptr<MapLayer> CompositeMapReaderImpl::RectangleAreaLayerFactory::createMapLayerByMem(
    Metadata& metadata, std::vector<std::uint8_t>& body, int compression) {
    auto layer = makeLayer<RectangleAreaMapLayer>(metadata);
    std::string id;
    // An absent "id" leaves the string empty, and the layer gets that empty id.
    getMetadataValue(layer->metadata(), "id", id);
    layer->setId(id);
    int version = 0;
    bool hasVersion = false;
    const auto versionText = layer->metadata().find("version");
    // A version that is not a plain integer is treated as absent.
    if (versionText != layer->metadata().end()) hasVersion = parseJsonInt(versionText->second, version);
    // Such a layer keeps its "count" entry, and its body is not read.
    if (hasVersion && version > 1) return layer;  // a later form: no entries are read
    // Reached for version 1, for no version, and for integer versions below 1.
    const std::size_t count =
        takeEntryCount(layer->metadata(), "AreaEntryCountOfRectangleAreaMapNotFoundInMetadata",
                       "AreaEntryCountOfRectangleAreaMapTooLargeForSizeT");
    const std::vector<std::uint8_t>& plain = impl_->decompressMapBody(body, compression);
    Cursor cursor = plain.data();
    const Cursor end = plain.data() + plain.size();
    auto& areas = layer->areas();
    areas.reserve(boundedReserve(count, plain.size(), kMinAreaEntry));
    // Old-form tags are read only to move the cursor past them; they are not stored.
    std::vector<std::string> droppedTags;
    for (std::size_t i = 0; i < count; ++i) {
        kiro::features::artifact_provider::RectangleArea area;
        std::uint32_t areaId = 0;
        float startX, startY, endX, endY, halfWidth;
        cursor = readNum(areaId, cursor, end, "ReadAreaIdOfRectangleAreaEntryFailed");
        cursor = readNum(startX, cursor, end, "ReadAreaXInRectangleAreaEntryFailed");
        cursor = readNum(startY, cursor, end, "ReadAreaYInRectangleAreaEntryFailed");
        cursor = readNum(endX, cursor, end, "ReadAreaWInRectangleAreaEntryFailed");
        cursor = readNum(endY, cursor, end, "ReadAreaHInRectangleAreaEntryFailed");
        cursor = readNum(halfWidth, cursor, end, "ReadAreaHInRectangleAreaEntryFailed");
        // Every form starts with the id and five floats: start point, end point and half width.
        area.id = areaId;
        area.area = kiro::core::OrientedRectangleF(Eigen::Vector2f(startX, startY),
                                                   Eigen::Vector2f(endX, endY), halfWidth);
        // Version 1 adds a uint32 usage and a metadata block per entry. Other integer versions
        // below 1 read only the common fields.
        if (hasVersion && version == 1) {
            std::uint32_t usage = 0;
            cursor = readNum(usage, cursor, end, "ReadTypeOfRectangleAreaEntryFailed");
            area.usage = static_cast<kiro::features::artifact_provider::ArtifactUsage>(usage);
            cursor = deserializeMetadataFromMem(area.metadata, cursor, end);
        } else if (!hasVersion) {
            // Old form: converted to the current type, which carries version 1.
            layer->setType(kRectangleAreaMapLayerType);
            // Done inside the loop, once per entry, so with a count of 0 the layer keeps its old
            // type and gets no version.
            kiro::system::metadataSetValue<int>(layer->metadata(), "version", 1);
            // Old form adds a uint32 type, a uint32 flag and tags; the flag is read but not kept.
            std::uint32_t oldType = 0;
            std::uint32_t flag = 0;
            cursor = readNum(oldType, cursor, end, "ReadTypeOfRectangleAreaEntryFailed");
            cursor = readNum(flag, cursor, end, "ReadFlagInRectangleAreaEntryFailed");
            // The old type is kept in the area's metadata so it is not lost when it is mapped to a
            // usage.
            kiro::system::metadataSetValue<unsigned int>(area.metadata, "rectangle_area_type", oldType);
            // For example, old type 2 becomes a schedule area, while 0 or 4 becomes a maintenance
            // area.
            area.usage = (oldType >= 1 && oldType <= 3)
                             ? kiro::features::artifact_provider::ArtifactUsageScheduleArea
                             : kiro::features::artifact_provider::ArtifactUsageMaintenanceArea;
            std::uint8_t tagCount = 0;
            cursor = readNum(tagCount, cursor, end, "ReadTagCntOfRectangleAreaEntryFailed");
            cursor = readTags(droppedTags, tagCount, cursor, end);
        }
        areas.push_back(std::move(area));
    }
    return layer;
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
