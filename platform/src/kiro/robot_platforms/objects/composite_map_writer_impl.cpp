/*
 * Turns a CompositeMap into its byte form: a 16-byte file header and the map metadata, then one
 * section per layer in the order map.maps() gives them. findMapSectionWriter picks a section
 * writer from writers_ by the layer's "type" value, with unknownWriter_ as fallback. Each section
 * writer downcasts the layer, fills the impl's shared metadataBuffer_ and bodyBuffer_, and hands
 * both to doWriteMapSection_, which frames them with a u32 size. Bodies pass through
 * compressMapBody, which returns either the body itself or compressBuffer_, so sections must be
 * written one at a time. Numbers are little-endian, and metadata is a u16 count followed by
 * key/value string pairs.
 */
#include "kiro/robot_platforms/objects/composite_map_writer_impl.h"

#include <charconv>

#include "kiro/system/generic_map.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

using Buffer = std::vector<std::uint8_t>;

template <class T>
void put(Buffer& buffer, T value) {
    CompositeMapRwImplBase::appendNum<T>(buffer, value);
}

void putF32(Buffer& buffer, double value) {
    // Coordinates are narrowed from double to float, so values keep only float precision.
    put<float>(buffer, static_cast<float>(value));
}

bool isUnsignedText(const std::string& text) {
    // Only plain decimal digits that fit in unsigned int pass: "12" does, while "", "+12", "-1",
    // "12a" and out-of-range values fail.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    unsigned int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so trailing characters make it fail.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool isJsonIntOne(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    // The trimmed text must be exactly "1": " 1\n" passes, "01" and "1.0" fail.
    return text.compare(begin, end - begin, "1") == 0;
}

}  // namespace

// Each section writer gets this impl so it can use the shared buffers and compressMapBody.
CompositeMapWriterImpl::CompositeMapWriterImpl()
    : unknownWriter_(this),
      gridWriter_(this),
      lineWriter_(this),
      poseWriter_(this),
      pointsWriter_(this),
      imageFeaturesWriter_(this),
      rectangleAreaWriter_(this) {
    // The unknown writer is not registered; it is used when a type is absent or not found here.
    writers_[kGridMapLayerType] = &gridWriter_;
    writers_[kLineMapLayerType] = &lineWriter_;
    writers_[kPoseMapLayerType] = &poseWriter_;
    writers_[kPointsMapLayerType] = &pointsWriter_;
    writers_[kImageFeaturesMapLayerType] = &imageFeaturesWriter_;
    writers_[kRectangleAreaMapLayerType] = &rectangleAreaWriter_;
    metadataBuffer_.reserve(1024);
    bodyBuffer_.reserve(8192);
    compressBuffer_.reserve(8192);
}

void CompositeMapWriterImpl::saveToStream(kiro::system::io::IStream& stream, const CompositeMap& map) {
    // Checked before anything is written, so a read-only stream receives no bytes.
    if (!stream.canWrite()) KIRO_THROW_COMPOSITE_MAP("StreamNotWriteable");
    doSaveFileHeader_(stream, map);
    // Sections follow in the same order and number as the count written in the header.
    for (const auto& layer : map.maps()) doSaveOneMapSection_(stream, layer.get());
}

void CompositeMapWriterImpl::doSaveFileHeader_(kiro::system::io::IStream& stream, const CompositeMap& map) {
    // The layer count must fit the header's u32 field.
    if (map.maps().size() > 0xFFFFFFFFull) KIRO_THROW_COMPOSITE_MAP("TooManyMapSections");
    metadataBuffer_.clear();
    serializeMetadataAppToMem(metadataBuffer_, map.metadata());
    const std::size_t headerSize = C_FILE_HEADER_SIZE + metadataBuffer_.size();
    // The header's u16 size covers the 16 fixed bytes plus the metadata, so the metadata is
    // serialized first to measure it: 100 metadata bytes give 116.
    if (headerSize > 0xFFFF) KIRO_THROW_COMPOSITE_MAP("PxqrFileHeaderSizeTooLarge");
    std::uint8_t header[C_FILE_HEADER_SIZE];
    fillFileHeaderSignature(header);
    // After the 4 signature bytes come the u16 header size, three u16 fields set to 1 and the u32
    // layer count, filling bytes 4 to 15.
    std::uint8_t* at = header + 4;
    at = serializeNumValAppToMem_T<std::uint16_t>(at, static_cast<std::uint16_t>(headerSize));
    at = serializeNumValAppToMem_T<std::uint16_t>(at, 1);
    at = serializeNumValAppToMem_T<std::uint16_t>(at, 1);
    at = serializeNumValAppToMem_T<std::uint16_t>(at, 1);
    serializeNumValAppToMem_T<std::uint32_t>(at, static_cast<std::uint32_t>(map.maps().size()));
    exactWrite(header, sizeof header, stream, "WritePxqrFileHeaderFailed");
    exactWrite(metadataBuffer_.data(), metadataBuffer_.size(), stream, "WritePxqrFileHeadMetadataFailed");
}

void CompositeMapWriterImpl::doSaveOneMapSection_(kiro::system::io::IStream& stream, const MapLayer* layer) {
    if (!layer) KIRO_THROW_COMPOSITE_MAP("MapLayerIsNull");
    // findMapSectionWriter never returns null, so a layer whose type matches no writer still goes
    // to the unknown writer.
    findMapSectionWriter(layer->metadata())->writeMapSection(stream, layer);
}

CompositeMapWriterImpl::MapSectionWriterBase* CompositeMapWriterImpl::findMapSectionWriter(
    const Metadata& metadata) {
    const auto type = metadata.find("type");
    // A layer without "type" uses the unknown writer, which then throws unless it is an
    // UnknownMapLayer.
    if (type == metadata.end()) return &unknownWriter_;
    const auto writer = writers_.find(type->second);
    return writer == writers_.end() ? &unknownWriter_ : writer->second;
}

void CompositeMapWriterImpl::serializeMetadataAppToMem(std::vector<std::uint8_t>& buffer,
                                                       const Metadata& metadata) {
    // The entry count must fit in the u16 prefix.
    if (metadata.size() > C_METADATA_MAX_ENTRY_CNT) KIRO_THROW_COMPOSITE_MAP("MetadataTooManyEntries");
    put<std::uint16_t>(buffer, static_cast<std::uint16_t>(metadata.size()));
    for (const auto& entry : metadata) {
        serializeStrAppToMem(buffer, entry.first);
        serializeStrAppToMem(buffer, entry.second);
    }
}

void CompositeMapWriterImpl::serializeMetadataWithOverwriteKvAppToMem(std::vector<std::uint8_t>& buffer,
                                                                      const Metadata& metadata,
                                                                      const std::string& key,
                                                                      const std::string& value) {
    // The key is replaced if present or added if not: {a, count} stays 2 entries with count's
    // value replaced, while {a} becomes 2 entries.
    const bool present = metadata.count(key) != 0;
    const std::size_t count = metadata.size() + (present ? 0 : 1);
    if (count > C_METADATA_MAX_ENTRY_CNT) KIRO_THROW_COMPOSITE_MAP("MetadataTooManyEntries");
    put<std::uint16_t>(buffer, static_cast<std::uint16_t>(count));
    // A new pair is written first, ahead of the existing entries.
    if (!present) {
        serializeStrAppToMem(buffer, key);
        serializeStrAppToMem(buffer, value);
    }
    for (const auto& entry : metadata) {
        serializeStrAppToMem(buffer, entry.first);
        // An existing key keeps its position and takes the new value.
        serializeStrAppToMem(buffer, entry.first == key ? value : entry.second);
    }
}

const std::vector<std::uint8_t>& CompositeMapWriterImpl::compressMapBody(
    const std::vector<std::uint8_t>& body, const Metadata& metadata) {
    const int type = getCompressionType(metadata);
    // Uncompressed bodies are returned as is without a copy; unsupported codes reach
    // doCompressAppend and throw there.
    if (type == kCompressionNone) return body;
    compressBuffer_.clear();
    doCompressAppend(type, compressBuffer_, body.data(), body.size());
    return compressBuffer_;
}

void CompositeMapWriterImpl::MapSectionWriterBase::doWriteMapSection_(
    kiro::system::io::IStream& stream, const std::vector<std::uint8_t>& metadata,
    const std::vector<std::uint8_t>& body) {
    // The size counts its own 4 bytes plus metadata and body: 4 + 20 + 1000 gives 1024.
    const std::uint64_t sectionSize = 4ull + metadata.size() + body.size();
    if (sectionSize > 0xFFFFFFFFull) KIRO_THROW_COMPOSITE_MAP("MapSectionSizeTooLarge");
    std::uint8_t sizeBytes[4];
    serializeNumValAppToMem_T<std::uint32_t>(sizeBytes, static_cast<std::uint32_t>(sectionSize));
    exactWrite(sizeBytes, sizeof sizeBytes, stream, "WriteMapSectionSizeFailed");
    exactWrite(metadata.data(), metadata.size(), stream, "WriteMapSectionMetadataFailed");
    // Bodies above one exact transfer go out in pieces; the section frame is unchanged.
    std::size_t offset = 0;
    while (offset < body.size()) {
        // Each piece is at most C_MAX_EXACT_TRANSFER bytes, the most exactWrite accepts in one
        // call.
        const std::size_t piece = std::min(body.size() - offset, C_MAX_EXACT_TRANSFER);
        exactWrite(body.data() + offset, piece, stream, "WriteMapBodyFailed");
        offset += piece;
    }
}

void CompositeMapWriterImpl::UnknownMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                      const MapLayer* layer) {
    const auto* unknown = dynamic_cast<const UnknownMapLayer*>(layer);
    if (!unknown) KIRO_THROW_COMPOSITE_MAP("DownCastToUnknownMapLayerFailed");
    impl_->metadataBuffer_.clear();
    serializeMetadataAppToMem(impl_->metadataBuffer_, unknown->metadata());
    // Unknown data is written raw, without compression and without a count entry.
    doWriteMapSection_(stream, impl_->metadataBuffer_, unknown->data());
}

void CompositeMapWriterImpl::GridMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                   const MapLayer* layer) {
    const auto* grid = dynamic_cast<const GridMapLayer*>(layer);
    if (!grid) KIRO_THROW_COMPOSITE_MAP("DownCastToGridMapLayerFailed");
    impl_->metadataBuffer_.clear();
    serializeMetadataAppToMem(impl_->metadataBuffer_, grid->metadata());
    // The grid body is compressed according to the layer's own metadata and gets no count entry.
    doWriteMapSection_(stream, impl_->metadataBuffer_,
                       impl_->compressMapBody(grid->mapData(), grid->metadata()));
}

void CompositeMapWriterImpl::LineMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                   const MapLayer* layer) {
    const auto* lines = dynamic_cast<const LineMapLayer*>(layer);
    if (!lines) KIRO_THROW_COMPOSITE_MAP("DownCastToLineMapLayerFailed");
    impl_->metadataBuffer_.clear();
    // "count" is always set to the number of lines, whatever the layer's metadata said.
    serializeMetadataWithOverwriteKvAppToMem(impl_->metadataBuffer_, lines->metadata(), "count",
                                             std::to_string(lines->lines().size()));
    Buffer& body = impl_->bodyBuffer_;
    body.clear();
    for (const auto& entry : lines->lines()) {
        const Line& line = entry.second;
        // The name is what a reader keys the line by: a different one would rename it.
        if (line.name != entry.first) KIRO_THROW_COMPOSITE_MAP("LineNameInLineMapNotEqualToKey");
        serializeStrAppToMem(body, line.name);
        // Each line is its name, start x and y, end x and y as f32, then its own metadata.
        putF32(body, line.start.x());
        putF32(body, line.start.y());
        putF32(body, line.end.x());
        putF32(body, line.end.y());
        serializeMetadataAppToMem(body, line.metadata);
    }
    doWriteMapSection_(stream, impl_->metadataBuffer_, impl_->compressMapBody(body, lines->metadata()));
}

void CompositeMapWriterImpl::PoseMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                   const MapLayer* layer) {
    const auto* poses = dynamic_cast<const PoseMapLayer*>(layer);
    if (!poses) KIRO_THROW_COMPOSITE_MAP("DownCastToPoseMapLayerFailed");
    impl_->metadataBuffer_.clear();
    serializeMetadataWithOverwriteKvAppToMem(impl_->metadataBuffer_, poses->metadata(), "count",
                                             std::to_string(poses->poses().size()));
    Buffer& body = impl_->bodyBuffer_;
    body.clear();
    for (const auto& item : poses->poses()) {
        const PoseEntry& entry = item.second;
        if (entry.name != item.first) KIRO_THROW_COMPOSITE_MAP("PoseEntryNameInPoseMapNotEqualToKey");
        serializeStrAppToMem(body, entry.name);
        // The tag count is stored in one byte, so at most 255 tags fit.
        if (entry.tags.size() > C_MAX_TAG_CNT_IN_POSE_ENTRY)
            KIRO_THROW_COMPOSITE_MAP("TooManyTagsInOnePoseEntry");
        // Each pose is its name, tag count, tags, x, y and yaw as f32, a flags byte, then its
        // metadata.
        put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.tags.size()));
        for (const auto& tag : entry.tags) serializeStrAppToMem(body, tag);
        putF32(body, entry.pose.x());
        putF32(body, entry.pose.y());
        putF32(body, entry.pose.yaw());
        put<std::uint8_t>(body, entry.flags);
        serializeMetadataAppToMem(body, entry.metadata);
    }
    doWriteMapSection_(stream, impl_->metadataBuffer_, impl_->compressMapBody(body, poses->metadata()));
}

void CompositeMapWriterImpl::PointsMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                     const MapLayer* layer) {
    const auto* points = dynamic_cast<const PointsMapLayer*>(layer);
    if (!points) KIRO_THROW_COMPOSITE_MAP("DownCastToPointsMapLayerFailed");
    impl_->metadataBuffer_.clear();
    serializeMetadataWithOverwriteKvAppToMem(impl_->metadataBuffer_, points->metadata(), "count",
                                             std::to_string(points->points().size()));
    Buffer& body = impl_->bodyBuffer_;
    body.clear();
    for (const auto& point : points->points()) {
        // Each point is its id as u32, x, y and error as f32, then a one-byte tag count and the
        // tags.
        put<std::uint32_t>(body, static_cast<std::uint32_t>(point.id));
        putF32(body, point.location.x());
        putF32(body, point.location.y());
        put<float>(body, point.circular_error_probability);
        // Same one-byte tag count limit as pose entries.
        if (point.tags.size() > C_MAX_TAG_CNT_IN_POSE_ENTRY)
            KIRO_THROW_COMPOSITE_MAP("TooManyTagsInOnePointPdfEntry");
        put<std::uint8_t>(body, static_cast<std::uint8_t>(point.tags.size()));
        for (const auto& tag : point.tags) serializeStrAppToMem(body, tag);
    }
    doWriteMapSection_(stream, impl_->metadataBuffer_, impl_->compressMapBody(body, points->metadata()));
}

void CompositeMapWriterImpl::ImageFeaturesMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                            const MapLayer* layer) {
    const auto* features = dynamic_cast<const ImageFeaturesMapLayer*>(layer);
    if (!features) KIRO_THROW_COMPOSITE_MAP("DownCastToImageFeaturesMapLayerFailed");
    // The body is always the current form, which a reader recognises by "feature_type": make
    // sure the section carries a readable one.
    const Metadata* metadata = &features->metadata();
    // A copy is made only when the metadata must change; metadata then points to it and drives
    // both the written header and the compression.
    Metadata patched;
    const auto featureType = metadata->find("feature_type");
    // A missing value or one such as "-1" or "abc" is replaced by the layer's own feature type
    // number.
    if (featureType == metadata->end() || !isUnsignedText(featureType->second)) {
        patched = *metadata;
        patched["feature_type"] = std::to_string(static_cast<std::uint32_t>(features->getFeatureType()));
        metadata = &patched;
    }
    impl_->metadataBuffer_.clear();
    serializeMetadataWithOverwriteKvAppToMem(impl_->metadataBuffer_, *metadata, "count",
                                             std::to_string(features->featureObservations().size()));
    Buffer& body = impl_->bodyBuffer_;
    body.clear();
    for (const auto& observation : features->featureObservations()) {
        // Each observation is its id as i32, the six camera pose values as f32, a u32 feature
        // count, then the feature data appended as is.
        put<std::int32_t>(body, static_cast<std::int32_t>(observation.id));
        const kiro::core::Pose& pose = observation.cameraPose;
        putF32(body, pose.x());
        putF32(body, pose.y());
        putF32(body, pose.z());
        putF32(body, pose.yaw());
        putF32(body, pose.pitch());
        putF32(body, pose.roll());
        // The feature count must fit its u32 field.
        if (observation.features.size() > 0xFFFFFFFFull)
            KIRO_THROW_COMPOSITE_MAP("TooManyFeaturesInOneFeaturesObservationEntry");
        put<std::uint32_t>(body, static_cast<std::uint32_t>(observation.features.size()));
        body.insert(body.end(), observation.features.begin(), observation.features.end());
    }
    doWriteMapSection_(stream, impl_->metadataBuffer_, impl_->compressMapBody(body, *metadata));
}

void CompositeMapWriterImpl::RectangleAreaMapSectionWriter::writeMapSection(kiro::system::io::IStream& stream,
                                                                            const MapLayer* layer) {
    const auto* rectangles = dynamic_cast<const RectangleAreaMapLayer*>(layer);
    if (!rectangles) KIRO_THROW_COMPOSITE_MAP("DownCastToRectangleAreaMapLayerFailed");
    // The entries are always written in the form of version 1; the section says so.
    const Metadata* metadata = &rectangles->metadata();
    Metadata patched;
    const auto version = metadata->find("version");
    // A version that is not exactly the integer 1 is set to 1 in a copy, since the entries are
    // always in version 1 form.
    if (version == metadata->end() || !isJsonIntOne(version->second)) {
        patched = *metadata;
        kiro::system::metadataSetValue<int>(patched, "version", 1);
        metadata = &patched;
    }
    impl_->metadataBuffer_.clear();
    serializeMetadataWithOverwriteKvAppToMem(impl_->metadataBuffer_, *metadata, "count",
                                             std::to_string(rectangles->areas().size()));
    Buffer& body = impl_->bodyBuffer_;
    body.clear();
    for (const auto& area : rectangles->areas()) {
        // Each area is its id as u32, start and end points and half width as floats, usage as u32,
        // then its metadata.
        put<std::uint32_t>(body, area.id);
        put<float>(body, area.area.startPoint().x());
        put<float>(body, area.area.startPoint().y());
        put<float>(body, area.area.endPoint().x());
        put<float>(body, area.area.endPoint().y());
        put<float>(body, area.area.halfWidth());
        put<std::uint32_t>(body, static_cast<std::uint32_t>(area.usage));
        serializeMetadataAppToMem(body, area.metadata);
    }
    doWriteMapSection_(stream, impl_->metadataBuffer_, impl_->compressMapBody(body, *metadata));
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
