#pragma once

// In-memory form of a composite map file (".pxqr"): file metadata plus an ordered list of typed
// layers. Read with CompositeMapReader, written with CompositeMapWriter. Nothing here locks; a
// map and its layers are used by one thread at a time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <boost/core/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/features/artifact_provider/rectangle_area.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/features/location_provider/point_pdf.h"
#include "kiro/robot_platforms/objects/composite_map_feature_descriptor.h"
#include "kiro/system/detail/exception_base.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

using Metadata = std::map<std::string, std::string>;

/// Thrown by the composite map reader and writer. The message is one of the format's error words
/// ("ReadMapBodyFailed", ...). It keeps the base's name, so what() reads
/// "<file>(<line>): ExceptionBase: <word>".
class CompositeMapException : public kiro::system::detail::ExceptionBase {
public:
    CompositeMapException(const std::string& message, const char* file, const char* function, int line);
    ~CompositeMapException() override;
};

/// A named line segment of a LineMapLayer. A file keeps x and y of each end as 32-bit floats.
struct Line {
    std::string name;  ///< equal to its key in LineMapLayer::lines()
    kiro::core::Location start;
    kiro::core::Location end;
    Metadata metadata;
};

/// A named pose of a PoseMapLayer. A file keeps location x, y and yaw as 32-bit floats and at
/// most 255 tags.
struct PoseEntry {
    std::string name;  ///< equal to its key in PoseMapLayer::poses()
    std::vector<std::string> tags;
    kiro::core::Pose pose;
    std::uint8_t flags = 0;  ///< stored and read back, not interpreted here
    Metadata metadata;
};

/// Base of every layer; can itself be instantiated. The "type" metadata entry selects how the
/// writer stores the layer; "compression" = "rle" asks for a run-length compressed body.
class MapLayer : private boost::noncopyable {
public:
    MapLayer();
    virtual ~MapLayer();
    /// Empties the metadata and the name, usage and type; subclasses also empty their content.
    virtual void clear();

    const Metadata& metadata() const { return metadata_; }
    Metadata& metadata() { return metadata_; }
    const std::string& name() const { return name_; }
    const std::string& usage() const { return usage_; }
    const std::string& type() const { return type_; }

    /// Each stores the value under "name", "usage" or "type" in the metadata, then in the member.
    void setName(const std::string& name);
    void setUsage(const std::string& usage);
    void setType(const std::string& type);

private:
    Metadata metadata_;
    std::string name_;
    std::string usage_;
    std::string type_;
};

/// Media types of the layer classes.
extern const char* const kGridMapLayerType;              ///< "vnd.norvik.map-layer/vnd.grid-map+binary"
extern const char* const kLineMapLayerType;              ///< "vnd.norvik.map-layer/vnd.line-map+binary"
extern const char* const kPoseMapLayerType;              ///< "vnd.norvik.map-layer/vnd.pose-map+binary"
extern const char* const kPointsMapLayerType;            ///< "vnd.norvik.map-layer/vnd.points-map+binary"
extern const char* const kImageFeaturesMapLayerType;     ///< "...vnd.image-features-map+binary"
extern const char* const kRectangleAreaMapLayerType;     ///< "...vnd.rectangle-area-map-v2+binary"
extern const char* const kRectangleAreaMapLayerOldType;  ///< "...vnd.rectangle-area-map+binary"

/// Occupancy grid: origin (x, y used), dimension (width, height in cells), resolution and one
/// byte per cell, row-major. The cell count is not checked against the dimension.
class GridMapLayer : public MapLayer {
public:
    GridMapLayer();
    ~GridMapLayer() override;
    /// Empties the cells and zeroes origin, dimension and resolution (metadata: see MapLayer).
    void clear() override;

    const std::vector<std::uint8_t>& mapData() const { return cells_; }
    std::vector<std::uint8_t>& mapData() { return cells_; }
    const kiro::core::Location& getOrigin() const { return origin_; }
    const Eigen::Vector2i& getDimension() const { return dimension_; }
    const Eigen::Vector2f& getResolution() const { return resolution_; }

    /// "origin_x", "origin_y" as "%.17g" (C locale), then the member.
    void setOrigin(const kiro::core::Location& origin);
    /// "dimension_width", "dimension_height" as decimal integers, then the member.
    void setDimension(const Eigen::Vector2i& dimension);
    /// "resolution_x", "resolution_y" as "%.9g" (C locale), then the member.
    void setResolution(const Eigen::Vector2f& resolution);

private:
    kiro::core::Location origin_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    std::vector<std::uint8_t> cells_;
};

/// Named line segments, keyed by their names.
class LineMapLayer : public MapLayer {
public:
    LineMapLayer();
    ~LineMapLayer() override;
    void clear() override;
    const std::map<std::string, Line>& lines() const { return lines_; }
    std::map<std::string, Line>& lines() { return lines_; }

private:
    std::map<std::string, Line> lines_;
};

/// Named poses, keyed by their names.
class PoseMapLayer : public MapLayer {
public:
    PoseMapLayer();
    ~PoseMapLayer() override;
    void clear() override;
    const std::map<std::string, PoseEntry>& poses() const { return poses_; }
    std::map<std::string, PoseEntry>& poses() { return poses_; }

private:
    std::map<std::string, PoseEntry> poses_;
};

/// Points with a circular error probability.
class PointsMapLayer : public MapLayer {
public:
    PointsMapLayer();
    ~PointsMapLayer() override;
    void clear() override;
    const std::vector<kiro::features::location_provider::PointPDF>& points() const { return points_; }
    std::vector<kiro::features::location_provider::PointPDF>& points() { return points_; }

private:
    std::vector<kiro::features::location_provider::PointPDF> points_;
};

/// Image-feature observations with a feature type (1 visual words, 2 markers). A new layer has
/// feature type 0 with "feature_type" = "0" in its metadata.
class ImageFeaturesMapLayer : public MapLayer {
public:
    ImageFeaturesMapLayer();
    ~ImageFeaturesMapLayer() override;
    /// Empties the observations (and the metadata); the feature type member keeps its value.
    void clear() override;
    const std::vector<kiro::features::location_provider::ImageFeaturesObservation>& featureObservations()
        const {
        return observations_;
    }
    std::vector<kiro::features::location_provider::ImageFeaturesObservation>& featureObservations() {
        return observations_;
    }
    int getFeatureType() const { return featureType_; }
    /// "feature_type" as the decimal text of the value taken as unsigned 32-bit (-1 gives
    /// "4294967295"), then the member.
    void setFeatureType(int featureType);

private:
    std::vector<kiro::features::location_provider::ImageFeaturesObservation> observations_;
    int featureType_ = 0;
};

/// Oriented rectangle areas with a layer id. A new layer holds "id" = "" and "version" = "1\n".
class RectangleAreaMapLayer : public MapLayer {
public:
    RectangleAreaMapLayer();
    ~RectangleAreaMapLayer() override;
    /// Empties the areas (and the metadata); the id member keeps its value.
    void clear() override;
    const std::vector<kiro::features::artifact_provider::RectangleArea>& areas() const { return areas_; }
    std::vector<kiro::features::artifact_provider::RectangleArea>& areas() { return areas_; }
    std::string getId() const { return id_; }
    /// "id" unchanged, then the member.
    void setId(const std::string& id);

private:
    std::vector<kiro::features::artifact_provider::RectangleArea> areas_;
    std::string id_;
};

/// A section the reader could not interpret (unregistered type or unsupported compression):
/// the body exactly as stored, written back unchanged.
class UnknownMapLayer : public MapLayer {
public:
    UnknownMapLayer();
    ~UnknownMapLayer() override;
    void clear() override;
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t>& data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

/// File metadata plus the layers in file order. Hold it by boost::shared_ptr (boost::make_shared).
class CompositeMap {
public:
    const Metadata& metadata() const { return metadata_; }
    Metadata& metadata() { return metadata_; }
    const std::vector<boost::shared_ptr<MapLayer>>& maps() const { return maps_; }
    std::vector<boost::shared_ptr<MapLayer>>& maps() { return maps_; }

private:
    Metadata metadata_;
    std::vector<boost::shared_ptr<MapLayer>> maps_;
};

/// Feature type 1 gives kind 50, 2 gives kind 70 (true); anything else returns false and leaves
/// `kind` untouched.
bool imageFeaturesTypeToMapKind(int featureType, kiro::features::location_provider::MapKind& kind);

/// Replaces `block` with the feature block form: u32 count, then per descriptor u32 word id and
/// f32 word value, little-endian.
void featureDescriptorsToBytes(
    const std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors,
    std::vector<std::uint8_t>& block);

/// Reads a feature block. False (and `descriptors` emptied) when the block ends before the
/// announced count; never throws.
bool bytesToFeatureDescriptors(
    const std::vector<std::uint8_t>& block,
    std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors);

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
