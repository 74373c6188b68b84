#pragma once
// Flattening of a depth image into a planar scan (one point per image column or per one-degree
// sector) and its move into the robot frame. Nothing here keeps state, logs or throws (except
// std::bad_alloc); everything runs on the caller's thread.
//
// A frame is refused (the routine returns false and leaves `out` untouched) unless width and
// height are positive, `depth` holds exactly width * height values, and fx, fy, cx and cy are
// finite with fx and fy non-zero. Depths outside [minDepth, maxDepth] and NaN depths are skipped.

#include <vector>

#include "kiro/core/pose.h"
#include "kiro/message/depth_camera/depth_camera_frame.h"
#include "kiro/message/depth_camera/depth_camera_transform_parameters.h"
#include "kiro/message/depth_camera/flatten_depth_camera_scan_point.h"

namespace kiro {
namespace algorithm {

/// True when the frame's sizes and intrinsics can be used (see above).
bool isUsableDepthCameraFrame(const kiro::message::depth_camera::DepthCameraFrame& frame);

/// One point per column, without mounting parameters: the nearest slant distance d / cos(h) seen
/// in the column and its horizontal angle h; a column without a depth keeps distance 0 and the
/// column's nominal angle (from maxHorizontalAngle at the left to minHorizontalAngle).
bool flattenDepthCameraFrame(const kiro::message::depth_camera::DepthCameraFrame& frame,
                             std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& out);

/// One point per column from the camera's mounting height, pitch and height band, with height and
/// safe distance; the image is first opened with a 3 x 3 window when the parameters ask for it.
bool flattenDepthCameraFramePerColumn(
    const kiro::message::depth_camera::DepthCameraFrame& frame,
    const kiro::message::depth_camera::DepthCameraTransformParameters& parameters,
    std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& out);

/// Like the per-column form, but one point per one-degree sector, keeping the sectors the image
/// can see (leftmost first). Also refused for a pitch or vertical field of view beyond +-pi/2.
bool flattenDepthCameraFrameByAngle(
    const kiro::message::depth_camera::DepthCameraFrame& frame,
    const kiro::message::depth_camera::DepthCameraTransformParameters& parameters,
    std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& out);

/// Moves a scan from the camera frame into the robot frame by the camera's pose (x, y, yaw),
/// in place: distances and angles are recomputed, angles wrapped into [-pi, pi), and each safe
/// distance shifted by the camera's offset along its heading.
void emitFlattenDepthCameraScan(std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint>& points,
                                kiro::core::Pose pose);

}  // namespace algorithm
}  // namespace kiro
