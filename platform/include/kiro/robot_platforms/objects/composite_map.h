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

/// Key/value texts stored with a composite map, a layer or an entry: bytes as given (map files written
/// by the controller's tools hold GBK), neither checked nor converted.
/// @ingroup api_composite_maps
using Metadata = std::map<std::string, std::string>;

/// Thrown by the composite map reader and writer. The message is one of the format's error words
/// ("ReadMapBodyFailed", ...). It keeps the base's name, so what() reads
/// "<file>(<line>): ExceptionBase: <word>".
/// @ingroup api_composite_maps
class CompositeMapException : public kiro::system::detail::ExceptionBase {
public:
    /// @param message The format's error word.
    /// @param file Source file of the throw site (must outlive the exception).
    /// @param function Function of the throw site (must outlive the exception).
    /// @param line Source line of the throw site.
    CompositeMapException(const std::string& message, const char* file, const char* function, int line);
    /// Releases the message.
    ~CompositeMapException() override;
};

/// A named line segment of a LineMapLayer. A file keeps x and y of each end as 32-bit floats.
/// @ingroup api_composite_maps
struct Line {
    std::string name;            ///< equal to its key in LineMapLayer::lines()
    kiro::core::Location start;  ///< First end point, in metres, map frame.
    kiro::core::Location end;    ///< Second end point, in metres, map frame.
    Metadata metadata;           ///< Key/value texts stored with the entry.
};

/// A named pose of a PoseMapLayer. A file keeps location x, y and yaw as 32-bit floats and at
/// most 255 tags.
/// @ingroup api_composite_maps
struct PoseEntry {
    std::string name;               ///< equal to its key in PoseMapLayer::poses()
    std::vector<std::string> tags;  ///< Free-form tags (at most 255 in a file).
    kiro::core::Pose pose;          ///< The pose: metres and radians, map frame (a file keeps x, y and yaw).
    std::uint8_t flags = 0;         ///< stored and read back, not interpreted here
    Metadata metadata;              ///< Key/value texts stored with the entry.
};

/// Base of every layer; can itself be instantiated. The "type" metadata entry selects how the
/// writer stores the layer; "compression" = "rle" asks for a run-length compressed body.
///
/// No constructor sets the type: the reader sets it from the file, and a layer built in code gets it
/// only from setType (e.g. GridMapLayer with kGridMapLayerType). Until then the layer is neither written
/// as its class (CompositeMapWriter refuses it with CompositeMapException
/// "DownCastToUnknownMapLayerFailed") nor uploaded (setCompositeMap passes over a layer whose type names
/// no layer class it uploads).
/// @threadsafety Not thread-safe; one thread at a time per layer.
/// @ingroup api_composite_maps
class MapLayer : private boost::noncopyable {
public:
    /// A layer with empty metadata, name, usage and type.
    MapLayer();
    /// Destroys the layer.
    virtual ~MapLayer();
    /// Empties the metadata and the name, usage and type; subclasses also empty their content.
    virtual void clear();

    /// @return The metadata (key/value texts written to the file).
    const Metadata& metadata() const { return metadata_; }
    /// @return Mutable access to the metadata.
    Metadata& metadata() { return metadata_; }
    /// @return The layer's name.
    const std::string& name() const { return name_; }
    /// @return What the layer is for, e.g. "explore", "virtual_walls" (the controller's usage words).
    const std::string& usage() const { return usage_; }
    /// @return The layer's media type (one of the k...MapLayerType constants, or another).
    const std::string& type() const { return type_; }

    /// Each stores the value under "name", "usage" or "type" in the metadata, then in the member.
    /// @param name The layer's name.
    void setName(const std::string& name);
    /// @param usage What the layer is for.
    void setUsage(const std::string& usage);
    /// @param type The media type.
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
/// @ingroup api_composite_maps
class GridMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kGridMapLayerType) before writing or
    /// uploading it.
    GridMapLayer();
    /// Destroys the layer.
    ~GridMapLayer() override;
    /// Empties the cells and zeroes origin, dimension and resolution (metadata: see MapLayer).
    void clear() override;

    /// @return The cells, one byte each, row-major from row 0.
    const std::vector<std::uint8_t>& mapData() const { return cells_; }
    /// @return Mutable access to the cells.
    std::vector<std::uint8_t>& mapData() { return cells_; }
    /// @return Position of cell (0, 0) in metres, map frame (x and y used).
    const kiro::core::Location& getOrigin() const { return origin_; }
    /// @return Width and height in cells.
    const Eigen::Vector2i& getDimension() const { return dimension_; }
    /// @return Cell size along x and y, in metres per cell.
    const Eigen::Vector2f& getResolution() const { return resolution_; }

    /// "origin_x", "origin_y" as "%.17g" (C locale), then the member.
    /// @param origin Position of cell (0, 0) in metres, map frame.
    void setOrigin(const kiro::core::Location& origin);
    /// "dimension_width", "dimension_height" as decimal integers, then the member.
    /// @param dimension Width and height in cells (>= 0).
    void setDimension(const Eigen::Vector2i& dimension);
    /// "resolution_x", "resolution_y" as "%.9g" (C locale), then the member.
    /// @param resolution Cell size in metres per cell (> 0).
    void setResolution(const Eigen::Vector2f& resolution);

private:
    kiro::core::Location origin_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    std::vector<std::uint8_t> cells_;
};

/// Named line segments, keyed by their names.
/// @ingroup api_composite_maps
class LineMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kLineMapLayerType) before writing or
    /// uploading it.
    LineMapLayer();
    /// Destroys the layer.
    ~LineMapLayer() override;
    void clear() override;
    /// @return The lines by name; end points in metres, map frame.
    const std::map<std::string, Line>& lines() const { return lines_; }
    /// @return Mutable access to the lines.
    std::map<std::string, Line>& lines() { return lines_; }

private:
    std::map<std::string, Line> lines_;
};

/// Named poses, keyed by their names.
/// @ingroup api_composite_maps
class PoseMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kPoseMapLayerType) before writing or
    /// uploading it.
    PoseMapLayer();
    /// Destroys the layer.
    ~PoseMapLayer() override;
    void clear() override;
    /// @return The poses by name; metres and radians, map frame.
    const std::map<std::string, PoseEntry>& poses() const { return poses_; }
    /// @return Mutable access to the poses.
    std::map<std::string, PoseEntry>& poses() { return poses_; }

private:
    std::map<std::string, PoseEntry> poses_;
};

/// Points with a circular error probability.
/// @ingroup api_composite_maps
class PointsMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kPointsMapLayerType) before writing or
    /// uploading it.
    PointsMapLayer();
    /// Destroys the layer.
    ~PointsMapLayer() override;
    void clear() override;
    /// @return The points; metres, map frame.
    const std::vector<kiro::features::location_provider::PointPDF>& points() const { return points_; }
    /// @return Mutable access to the points.
    std::vector<kiro::features::location_provider::PointPDF>& points() { return points_; }

private:
    std::vector<kiro::features::location_provider::PointPDF> points_;
};

/// Image-feature observations with a feature type (1 visual words, 2 markers). A new layer has
/// feature type 0 with "feature_type" = "0" in its metadata.
/// @ingroup api_composite_maps
class ImageFeaturesMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kImageFeaturesMapLayerType) before
    /// writing or uploading it.
    ImageFeaturesMapLayer();
    /// Destroys the layer.
    ~ImageFeaturesMapLayer() override;
    /// Empties the observations (and the metadata); the feature type member keeps its value.
    void clear() override;
    /// @return The observations; camera poses in metres and radians, map frame.
    const std::vector<kiro::features::location_provider::ImageFeaturesObservation>& featureObservations()
        const {
        return observations_;
    }
    /// @return Mutable access to the observations.
    std::vector<kiro::features::location_provider::ImageFeaturesObservation>& featureObservations() {
        return observations_;
    }
    /// @return The feature type (1 visual words, 2 markers, 0 unset).
    int getFeatureType() const { return featureType_; }
    /// "feature_type" as the decimal text of the value taken as unsigned 32-bit (-1 gives
    /// "4294967295"), then the member.
    /// @param featureType The feature type.
    void setFeatureType(int featureType);

private:
    std::vector<kiro::features::location_provider::ImageFeaturesObservation> observations_;
    int featureType_ = 0;
};

/// Oriented rectangle areas with a layer id. A new layer holds "id" = "" and "version" = "1\n".
/// @ingroup api_composite_maps
class RectangleAreaMapLayer : public MapLayer {
public:
    /// An empty layer, with no type yet (see MapLayer): call setType(kRectangleAreaMapLayerType) before
    /// writing or uploading it.
    RectangleAreaMapLayer();
    /// Destroys the layer.
    ~RectangleAreaMapLayer() override;
    /// Empties the areas (and the metadata); the id member keeps its value.
    void clear() override;
    /// @return The areas; metres, map frame.
    const std::vector<kiro::features::artifact_provider::RectangleArea>& areas() const { return areas_; }
    /// @return Mutable access to the areas.
    std::vector<kiro::features::artifact_provider::RectangleArea>& areas() { return areas_; }
    /// @return The layer id.
    std::string getId() const { return id_; }
    /// "id" unchanged, then the member.
    /// @param id The layer id.
    void setId(const std::string& id);

private:
    std::vector<kiro::features::artifact_provider::RectangleArea> areas_;
    std::string id_;
};

/// A section the reader could not interpret (unregistered type or unsupported compression):
/// the body exactly as stored, written back unchanged.
/// @ingroup api_composite_maps
class UnknownMapLayer : public MapLayer {
public:
    /// An empty layer.
    UnknownMapLayer();
    /// Destroys the layer.
    ~UnknownMapLayer() override;
    void clear() override;
    /// @return The section body as stored.
    const std::vector<std::uint8_t>& data() const { return data_; }
    /// @return Mutable access to the body.
    std::vector<std::uint8_t>& data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

/// File metadata plus the layers in file order. A copyable value whose copies share their layers (each is
/// held by boost::shared_ptr). CompositeMapReader, CompositeMapGetter and the agent platform's
/// getCompositeMap hand a map out by boost::shared_ptr, the core platform's getCompositeMap by value;
/// CompositeMapWriter and setCompositeMap take it by reference.
/// @threadsafety Not thread-safe; one thread at a time per map.
/// @ingroup api_composite_maps
class CompositeMap {
public:
    /// @return The metadata (key/value texts written to the file).
    const Metadata& metadata() const { return metadata_; }
    /// @return Mutable access to the metadata.
    Metadata& metadata() { return metadata_; }
    /// @return The layers in file order.
    const std::vector<boost::shared_ptr<MapLayer>>& maps() const { return maps_; }
    /// @return Mutable access to the layers.
    std::vector<boost::shared_ptr<MapLayer>>& maps() { return maps_; }

private:
    Metadata metadata_;
    std::vector<boost::shared_ptr<MapLayer>> maps_;
};

/// Feature type 1 gives kind 50, 2 gives kind 70 (true); anything else returns false and leaves
/// `kind` untouched.
/// @param featureType The feature type.
/// @param[out] kind Receives the map kind.
/// @return True for feature types 1 and 2.
/// @ingroup api_composite_maps
bool imageFeaturesTypeToMapKind(int featureType, kiro::features::location_provider::MapKind& kind);

/// Replaces `block` with the feature block form: u32 count, then per descriptor u32 word id and
/// f32 word value, little-endian.
/// @param descriptors The visual words.
/// @param[out] block Receives the bytes.
/// @ingroup api_composite_maps
void featureDescriptorsToBytes(
    const std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors,
    std::vector<std::uint8_t>& block);

/// Reads a feature block. False (and `descriptors` emptied) when the block ends before the
/// announced count; never throws.
/// @param block The bytes.
/// @param[out] descriptors Receives the visual words.
/// @return True when the whole block was read.
/// @ingroup api_composite_maps
bool bytesToFeatureDescriptors(
    const std::vector<std::uint8_t>& block,
    std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors);

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
