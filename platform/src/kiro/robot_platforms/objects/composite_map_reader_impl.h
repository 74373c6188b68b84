#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/composite_map_rw_impl_base.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

/// Reads the composite map format. Every count, size and length read from the stream is
/// checked against what the stream (or the section) can still hold before anything is sized
/// for it, and the bytes consumed are counted rather than taken from tell(). One load at a time.
class CompositeMapReaderImpl : public CompositeMapRwImplBase {
public:
    class MapLayerFactoryBase {
    public:
        explicit MapLayerFactoryBase(CompositeMapReaderImpl* impl) : impl_(impl) {}
        virtual ~MapLayerFactoryBase() = default;
        /// Builds the layer of one section; `metadata` and `body` (the reader's working buffer)
        /// may be taken over by the layer.
        virtual boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata,
                                                                std::vector<std::uint8_t>& body,
                                                                int compression) = 0;

    protected:
        CompositeMapReaderImpl* impl_;
    };

#define KIRO_DECLARE_LAYER_FACTORY(Name)                                                                     \
    class Name : public MapLayerFactoryBase {                                                                \
    public:                                                                                                  \
        using MapLayerFactoryBase::MapLayerFactoryBase;                                                      \
        boost::shared_ptr<MapLayer> createMapLayerByMem(Metadata& metadata, std::vector<std::uint8_t>& body, \
                                                        int compression) override;                           \
    }
    KIRO_DECLARE_LAYER_FACTORY(UnknownMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(GridMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(LineMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(PoseMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(PointsMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(ImageFeaturesMapLayerFactory);
    KIRO_DECLARE_LAYER_FACTORY(RectangleAreaLayerFactory);
#undef KIRO_DECLARE_LAYER_FACTORY

    CompositeMapReaderImpl();
    CompositeMapReaderImpl(const CompositeMapReaderImpl&) = delete;
    CompositeMapReaderImpl& operator=(const CompositeMapReaderImpl&) = delete;

    /// Throws CompositeMapException with the format's error words, boost::bad_lexical_cast for a
    /// metadata number of the wrong kind, std::bad_alloc when memory runs out.
    boost::shared_ptr<CompositeMap> loadFromStream(kiro::system::io::IStream& stream);

    std::uint32_t doLoadFileHeader_(Metadata& metadata, kiro::system::io::IStream& stream);
    boost::shared_ptr<MapLayer> doLoadOneMapSection_(kiro::system::io::IStream& stream);

    /// Reads a metadata block from the stream. The block may take at most `limit` bytes counted
    /// from the current `consumed` value; past that it fails with `limitWord`.
    static void deserializeMetadataFromStream(Metadata& metadata, kiro::system::io::IStream& stream,
                                              std::uint64_t& consumed, std::uint64_t limit,
                                              const char* limitWord);
    static const std::uint8_t* deserializeMetadataFromMem(Metadata& metadata, const std::uint8_t* cursor,
                                                          const std::uint8_t* end);

    MapLayerFactoryBase* findMapLayerFactory(int& compression, const Metadata& metadata);
    std::vector<std::uint8_t>& decompressMapBody(std::vector<std::uint8_t>& body, int compression);
    static void applyCommonLayerMetadata(MapLayer& layer);

    // Typed metadata lookups. Each returns whether the key was present; a value of the wrong
    // kind throws boost::bad_lexical_cast. Unsigned forms refuse a leading '-'.
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, int& value,
                                 int defaultValue);
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, unsigned int& value);
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, float& value,
                                 float defaultValue);
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, double& value);
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, std::string& value);
    static bool getMetadataValue(const Metadata& metadata, const std::string& key, std::uint64_t& value);

    /// Reads "count" (`notFoundWord` when absent, `tooLargeWord` when it does not fit size_t) and
    /// erases it from the metadata.
    static std::size_t takeEntryCount(Metadata& metadata, const char* notFoundWord, const char* tooLargeWord);

private:
    void readSectionBody(kiro::system::io::IStream& stream, std::uint64_t length);

    UnknownMapLayerFactory unknownFactory_;
    GridMapLayerFactory gridFactory_;
    LineMapLayerFactory lineFactory_;
    PoseMapLayerFactory poseFactory_;
    PointsMapLayerFactory pointsFactory_;
    ImageFeaturesMapLayerFactory imageFeaturesFactory_;
    RectangleAreaLayerFactory rectangleAreaFactory_;
    boost::unordered_map<std::string, MapLayerFactoryBase*> factories_;

    std::vector<std::uint8_t> bodyBuffer_;
    std::vector<std::uint8_t> decompressBuffer_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
