/*
 * Declares the writer of the composite map format. saveToStream drives the save, with the file
 * header and each layer's section declared as separate steps. Each layer goes to one of seven
 * section writers kept as members and looked up by name in writers_. Every section writer holds a
 * back pointer to its owner, and writers_ holds pointers to the owner's own members, which is why
 * copying is deleted. The metadata, body and compression buffers are members that every save
 * reuses.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/composite_map_rw_impl_base.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

/// Writes the composite map format. The section form of a layer is chosen by its "type"
/// metadata entry; its "compression" entry decides whether the body is run-length compressed.
/// One save at a time (the working buffers are shared).
class CompositeMapWriterImpl : public CompositeMapRwImplBase {
public:
    // Common base of the section writers; the owner pointer gives each writer the owner's buffers
    // and helpers.
    class MapSectionWriterBase {
    public:
        explicit MapSectionWriterBase(CompositeMapWriterImpl* impl) : impl_(impl) {}
        virtual ~MapSectionWriterBase() = default;
        // Each subclass turns one layer into a section, given only the layer and the target
        // stream.
        virtual void writeMapSection(kiro::system::io::IStream& stream, const MapLayer* layer) = 0;
        // Writes an already serialized metadata block and body as one section; it is shared by
        // every subclass.
        void doWriteMapSection_(kiro::system::io::IStream& stream, const std::vector<std::uint8_t>& metadata,
                                const std::vector<std::uint8_t>& body);

    protected:
        // Not owned; it points at the writer that holds this object as a member, so it lives
        // exactly as long as the owner.
        CompositeMapWriterImpl* impl_;
    };

// Every declared writer only inherits the base constructor and overrides writeMapSection.
#define KIRO_DECLARE_SECTION_WRITER(Name)                                                        \
    class Name : public MapSectionWriterBase {                                                   \
    public:                                                                                      \
        using MapSectionWriterBase::MapSectionWriterBase;                                        \
        void writeMapSection(kiro::system::io::IStream& stream, const MapLayer* layer) override; \
    }
    KIRO_DECLARE_SECTION_WRITER(UnknownMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(GridMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(LineMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(PoseMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(PointsMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(ImageFeaturesMapSectionWriter);
    KIRO_DECLARE_SECTION_WRITER(RectangleAreaMapSectionWriter);
#undef KIRO_DECLARE_SECTION_WRITER

    // Copying is deleted because a copy's writers_ would still point at the source's members.
    CompositeMapWriterImpl();
    CompositeMapWriterImpl(const CompositeMapWriterImpl&) = delete;
    CompositeMapWriterImpl& operator=(const CompositeMapWriterImpl&) = delete;

    /// Throws CompositeMapException with the format's error words; bytes written before a
    /// failure stay in the stream.
    void saveToStream(kiro::system::io::IStream& stream, const CompositeMap& map);
    void doSaveFileHeader_(kiro::system::io::IStream& stream, const CompositeMap& map);
    void doSaveOneMapSection_(kiro::system::io::IStream& stream, const MapLayer* layer);
    // Returns a pointer to one of this object's members, never a new object, so the caller must
    // not delete it.
    MapSectionWriterBase* findMapSectionWriter(const Metadata& metadata);

    // Static, so it uses no instance buffer; the caller picks the target buffer.
    static void serializeMetadataAppToMem(std::vector<std::uint8_t>& buffer, const Metadata& metadata);
    static void serializeMetadataWithOverwriteKvAppToMem(std::vector<std::uint8_t>& buffer,
                                                         const Metadata& metadata, const std::string& key,
                                                         const std::string& value);
    // Returns a reference rather than a copy, so the result must be used while the writer is
    // alive.
    const std::vector<std::uint8_t>& compressMapBody(const std::vector<std::uint8_t>& body,
                                                     const Metadata& metadata);

private:
    UnknownMapSectionWriter unknownWriter_;
    GridMapSectionWriter gridWriter_;
    LineMapSectionWriter lineWriter_;
    PoseMapSectionWriter poseWriter_;
    PointsMapSectionWriter pointsWriter_;
    ImageFeaturesMapSectionWriter imageFeaturesWriter_;
    RectangleAreaMapSectionWriter rectangleAreaWriter_;
    // The values point at the seven writer members above.
    boost::unordered_map<std::string, MapSectionWriterBase*> writers_;

    // These members are reused by every save, so two saves cannot run at once on one writer.
    std::vector<std::uint8_t> metadataBuffer_;
    std::vector<std::uint8_t> bodyBuffer_;
    std::vector<std::uint8_t> compressBuffer_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
