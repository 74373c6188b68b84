#pragma once

#include <vector>

namespace kiro {
namespace message {
namespace depth_camera {

/// One depth image with the camera data needed to project it onto the floor plane.
///
/// Angles are in radians. The vertical angles are the elevations of the image's upper
/// (`minVerticalAngle`) and lower (`maxVerticalAngle`) edges; elevation grows downward. The
/// horizontal angles are those of the last (`minHorizontalAngle`) and first
/// (`maxHorizontalAngle`) column; the first column is the left one. `depth` holds
/// width * height depths in metres, row by row.
/// @ingroup api_messages
struct DepthCameraFrame {
    /// The smallest valid depth, in metres; shorter readings count as no depth.
    float minDepth = 0.0f;
    /// The largest valid depth, in metres; longer readings count as no depth.
    float maxDepth = 0.0f;
    /// Elevation of the upper edge, in radians.
    float minVerticalAngle = 0.0f;
    /// Elevation of the lower edge, in radians.
    float maxVerticalAngle = 0.0f;
    /// Direction of the last (right) column, in radians.
    float minHorizontalAngle = 0.0f;
    /// Direction of the first (left) column, in radians.
    float maxHorizontalAngle = 0.0f;
    /// Columns of the image, in pixels.
    int width = 0;
    /// Rows of the image, in pixels.
    int height = 0;
    /// Focal length along x, in pixels.
    float fx = 0.0f;
    /// Focal length along y, in pixels.
    float fy = 0.0f;
    /// Principal point x, in pixels.
    float cx = 0.0f;
    /// Principal point y, in pixels.
    float cy = 0.0f;
    /// The depths, width * height values row by row, in metres.
    std::vector<float> depth;
};

}  // namespace depth_camera
}  // namespace message
}  // namespace kiro
