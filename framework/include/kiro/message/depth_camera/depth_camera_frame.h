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
struct DepthCameraFrame {
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    float minVerticalAngle = 0.0f;
    float maxVerticalAngle = 0.0f;
    float minHorizontalAngle = 0.0f;
    float maxHorizontalAngle = 0.0f;
    int width = 0;
    int height = 0;
    /// Focal lengths and principal point, in pixels.
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    std::vector<float> depth;
};

}  // namespace depth_camera
}  // namespace message
}  // namespace kiro
