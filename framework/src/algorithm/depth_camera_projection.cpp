/*
 * Turns a depth image into a flat, laser-like scan of FlattenDepthCameraScanPoint records, keeping
 * the nearest in-range point for each image column or for each one-degree sector.
 * isUsableDepthCameraFrame gates all three flatteners, and they return false without touching
 * `out` when it fails. flattenDepthCameraFrame ignores how the camera is mounted. The per-column
 * and by-angle variants use the installation pose's height and pitch to compute each point's
 * height, drop points outside the height filter band, and attach a safe distance taken from the
 * vertical field of view. emitFlattenDepthCameraScan then moves a filled scan from the camera
 * frame into a pose's frame.
 */
#include "kiro/algorithm/depth_camera_projection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "kiro/algorithm/image_and_angle_projection.h"

namespace kiro {
namespace algorithm {

using kiro::message::depth_camera::DepthCameraFrame;
using kiro::message::depth_camera::DepthCameraTransformParameters;
using kiro::message::depth_camera::FlattenDepthCameraScanPoint;

namespace {

const double kHalfPi = 1.57079632679489661923;
const double kPi = 3.14159265358979323846;
// One-degree sectors covering the half plane from +pi/2 down to -pi/2, used by
// flattenDepthCameraFrameByAngle.
const int kSectorCount = 180;

// A depth worth projecting: inside [minDepth, maxDepth] (NaN is not).
bool inDepthRange(const DepthCameraFrame& frame, float d) {
    return d <= frame.maxDepth && d >= frame.minDepth;
}

// One point per column, angles from maxHorizontalAngle (left) down by equal steps.
void initColumns(const DepthCameraFrame& frame, std::vector<FlattenDepthCameraScanPoint>& out) {
    const int width = frame.width;
    out.resize(static_cast<std::size_t>(width));
    // The spacing gives the first column maxHorizontalAngle and the last minHorizontalAngle; for
    // example max 0.5, min -0.5 and width 3 give step 0.5 and angles 0.5, 0, -0.5. A one-column
    // frame gets step 0 rather than a division by zero.
    const float step =
        width > 1 ? (frame.maxHorizontalAngle - frame.minHorizontalAngle) / static_cast<float>(width - 1)
                  : 0.0f;
    float angle = frame.maxHorizontalAngle;
    for (FlattenDepthCameraScanPoint& point : out) {
        // A dist of 0 marks a column with no point yet; the flatteners treat a small dist as
        // unfilled before keeping their first hit.
        point = FlattenDepthCameraScanPoint{0.0f, angle, 0.0f, 0.0f};
        angle -= step;
    }
}

// The depth image, opened with a 3 x 3 window when asked (a frame too small to open stays as is).
std::vector<float> preparedDepth(const DepthCameraFrame& frame,
                                 const DepthCameraTransformParameters& parameters) {
    // Copied, so the optional filter works on a private buffer and frame.depth stays unchanged.
    std::vector<float> depth(frame.depth);
    if (parameters.enableUseMorphologyFilter) openImage<float>(frame.height, frame.width, 1, depth);
    return depth;
}

// Truncates a sector position toward zero and keeps it inside [lo, hi]; NaN gives `lo`.
int clampedTrunc(double value, int lo, int hi) {
    if (!(value >= static_cast<double>(lo))) return lo;
    if (value >= static_cast<double>(hi)) return hi;
    // For example 61.35 gives 61, and 180.2 with hi 179 gives 179.
    return static_cast<int>(value);
}

}  // namespace

// The cell count is compared in unsigned long long so width * height cannot overflow int; finite,
// non-zero fx and fy keep the later 1/fx and 1/fy finite.
bool isUsableDepthCameraFrame(const DepthCameraFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    const unsigned long long cells =
        static_cast<unsigned long long>(frame.width) * static_cast<unsigned long long>(frame.height);
    if (cells != frame.depth.size()) return false;
    if (!std::isfinite(frame.fx) || !std::isfinite(frame.fy) || !std::isfinite(frame.cx) ||
        !std::isfinite(frame.cy)) {
        return false;
    }
    return frame.fx != 0.0f && frame.fy != 0.0f;
}

bool flattenDepthCameraFrame(const DepthCameraFrame& frame, std::vector<FlattenDepthCameraScanPoint>& out) {
    // `out` is resized and reset only after the frame passes, so a rejected frame leaves the
    // caller's previous scan in place.
    if (!isUsableDepthCameraFrame(frame)) return false;
    initColumns(frame, out);
    const std::size_t width = static_cast<std::size_t>(frame.width);
    const std::size_t height = static_cast<std::size_t>(frame.height);
    const float invFx = 1.0f / frame.fx;
    for (std::size_t i = 0; i < height; ++i) {
        for (std::size_t j = 0; j < width; ++j) {
            const float d = frame.depth[rowMajorIndex(i, j, width)];
            if (!inDepthRange(frame, d)) continue;
            // Horizontal angle of column j from the pinhole model, positive for columns left of
            // the principal point (j < cx).
            const float h = -std::atan((static_cast<float>(j) - frame.cx) * invFx);
            // atan stays below pi/2, but in float it can round up to it; such columns are dropped
            // because cos(h) below would be near zero.
            if (std::fabs(h) >= kHalfPi) continue;
            // Depth is measured along the optical axis; dividing by cos(h) gives the range along
            // the column's ray, e.g. d 2 at h 0.5 gives about 2.28.
            const float e = d / std::cos(h);
            FlattenDepthCameraScanPoint& point = out[j];
            // A dist not above minDepth (the initial 0) counts as empty, so the first in-range
            // pixel always wins; after that the nearest pixel in the column is kept, and its angle
            // replaces the preset one.
            if (frame.minDepth >= point.dist || e < point.dist) {
                point.dist = e;
                point.angle = h;
            }
        }
    }
    return true;
}

bool flattenDepthCameraFramePerColumn(const DepthCameraFrame& frame,
                                      const DepthCameraTransformParameters& parameters,
                                      std::vector<FlattenDepthCameraScanPoint>& out) {
    if (!isUsableDepthCameraFrame(frame)) return false;
    initColumns(frame, out);
    const std::vector<float> depth = preparedDepth(frame, parameters);
    const std::size_t width = static_cast<std::size_t>(frame.width);
    const std::size_t height = static_cast<std::size_t>(frame.height);
    // The pose's z is the mount height that point heights are measured against.
    const float mountHeight = static_cast<float>(parameters.installationPose.z());
    const float pitch = static_cast<float>(parameters.installationPose.pitch());
    // Forward reach of the minimum depth after pitching; a column whose dist is below it counts as
    // still empty.
    const float minRange = std::fabs(std::cos(pitch)) * frame.minDepth;
    const float invFx = 1.0f / frame.fx;
    const float invFy = 1.0f / frame.fy;
    for (std::size_t i = 0; i < height; ++i) {
        // Vertical angle of row i, positive below the principal point cy; adding pitch gives the
        // ray's angle from the horizontal, and rows at or past ±pi/2 are skipped since tan(e)
        // would blow up.
        const float v = std::atan((static_cast<float>(i) - frame.cy) * invFy);
        const float e = v + pitch;
        if (e <= -kHalfPi || e >= kHalfPi) continue;
        for (std::size_t j = 0; j < width; ++j) {
            const float d = depth[rowMajorIndex(i, j, width)];
            // d < FLT_EPSILON drops zero depth even when minDepth would allow it.
            if (!inDepthRange(frame, d) || d < FLT_EPSILON) continue;
            const float h = -std::atan((static_cast<float>(j) - frame.cx) * invFx);
            // Without inversion a ray angled downward (e > 0) puts the point below mountHeight;
            // inversion flips that sign.
            const float z =
                parameters.inversion ? std::tan(e) * d + mountHeight : mountHeight - std::tan(e) * d;
            if (z < parameters.minFilterHeight || z > parameters.maxFilterHeight) continue;
            // d / cos(v) is the range along the ray and cos(e) turns it into the horizontal
            // forward distance; combined with the lateral offset tan(h) * d this gives the planar
            // distance.
            const float forward = (d / std::cos(v)) * std::cos(e);
            const float lateral = std::tan(h) * d;
            const float dist = std::sqrt(forward * forward + lateral * lateral);
            FlattenDepthCameraScanPoint& point = out[j];
            // Same keep-nearest rule, but empty here means below minRange; the whole point, angle
            // included, is replaced.
            if (minRange > point.dist || point.dist > dist) {
                float safe = minRange;
                // The safe distance is how far away a point at this height must be before the
                // vertical field of view reaches it. Above the camera the upper edge ray
                // (minVerticalAngle) limits it and below it the lower edge (maxVerticalAngle),
                // never less than minRange. E.g. mount 0.5, z 0.1 and maxVerticalAngle + pitch 0.5
                // give 0.4 / tan 0.5 ≈ 0.73.
                if (z > mountHeight) {
                    safe = std::max((z - mountHeight) / std::fabs(std::tan(frame.minVerticalAngle + pitch)),
                                    minRange);
                } else if (z < mountHeight) {
                    safe = std::max((mountHeight - z) / std::fabs(std::tan(frame.maxVerticalAngle + pitch)),
                                    minRange);
                }
                point = FlattenDepthCameraScanPoint{dist, h, z, safe};
            }
        }
    }
    return true;
}

bool flattenDepthCameraFrameByAngle(const DepthCameraFrame& frame,
                                    const DepthCameraTransformParameters& parameters,
                                    std::vector<FlattenDepthCameraScanPoint>& out) {
    if (!isUsableDepthCameraFrame(frame)) return false;
    const float mountHeight = static_cast<float>(parameters.installationPose.z());
    const float pitch = static_cast<float>(parameters.installationPose.pitch());
    const float minV = frame.minVerticalAngle;
    const float maxV = frame.maxVerticalAngle;
    // Pitch or vertical limits outside ±pi/2 are rejected before `out` is touched, so it keeps its
    // previous contents on failure.
    if (pitch < -kHalfPi || pitch > kHalfPi || maxV > kHalfPi || minV < -kHalfPi) return false;

    // Heights hit by the upper (minV) and lower (maxV) edge rays at the minimum depth; points
    // between them get the base safe distance below.
    const float zUp = mountHeight - (frame.minDepth / std::cos(minV)) * std::sin(minV + pitch);
    const float zLow = mountHeight - (frame.minDepth / std::cos(maxV)) * std::sin(maxV + pitch);
    // Sector k starts at pi/2 minus k degrees; the preset 1.5707964f is pi/2 in float.
    const float step = static_cast<float>(kPi / 180.0);
    out.resize(kSectorCount);
    float angle = 1.5707964f;
    for (FlattenDepthCameraScanPoint& point : out) {
        point = FlattenDepthCameraScanPoint{0.0f, angle, 0.0f, 0.0f};
        angle -= step;
    }

    const std::vector<float> depth = preparedDepth(frame, parameters);
    const std::size_t width = static_cast<std::size_t>(frame.width);
    const std::size_t height = static_cast<std::size_t>(frame.height);
    const float invFx = 1.0f / frame.fx;
    const float invFy = 1.0f / frame.fy;
    for (std::size_t i = 0; i < height; ++i) {
        const float v = std::atan((static_cast<float>(i) - frame.cy) * invFy);
        const float e = v + pitch;
        if (std::fabs(e) >= kHalfPi) continue;
        for (std::size_t j = 0; j < width; ++j) {
            const float d = depth[rowMajorIndex(i, j, width)];
            if (!inDepthRange(frame, d) || d < FLT_EPSILON) continue;
            const float h = -std::atan((static_cast<float>(j) - frame.cx) * invFx);
            const float slant = d / std::cos(v);
            // Here the height comes from the range along the ray times sin(e), not tan(e) * d as
            // in the per-column variant.
            const float z =
                parameters.inversion ? slant * std::sin(e) + mountHeight : mountHeight - slant * std::sin(e);
            if (z < parameters.minFilterHeight || z > parameters.maxFilterHeight) continue;
            const float forward = slant * std::cos(e);
            const float lateral = std::tan(h) * d;
            const float dist = std::sqrt(forward * forward + lateral * lateral);
            // A column at -pi/2 after rounding would give sector 180: kept in the last sector.
            const int k = clampedTrunc((kHalfPi - static_cast<double>(h)) / static_cast<double>(step), 0,
                                       kSectorCount - 1);
            // h 0 lands in sector 90, and h 0.5 in sector 61 ((1.5708 - 0.5) / 0.01745 ≈ 61.35).
            FlattenDepthCameraScanPoint& point = out[static_cast<std::size_t>(k)];
            // A dist under 1e-4 means the sector is still empty; otherwise the nearer point wins
            // and all four fields are rewritten.
            if (point.dist < 1e-4f || point.dist > dist) {
                point.dist = dist;
                point.angle = h;
                point.height = z;
                // minDepth / cos(pitch) plus the height offset times tan(pitch); with zero pitch
                // this is simply minDepth.
                const float base = frame.minDepth / std::cos(pitch) + (z - mountHeight) * std::tan(pitch);
                // Inside the band [zLow, zUp] the base applies; above or below it, the edge ray
                // that limits that height sets a distance that is at least the base, as in the
                // per-column variant.
                if (zLow <= z && z <= zUp) {
                    point.safeDistance = base;
                } else if (z > mountHeight) {
                    point.safeDistance =
                        std::max(std::fabs(z - mountHeight) / std::fabs(std::tan(minV + pitch)), base);
                } else {
                    point.safeDistance =
                        std::max(std::fabs(z - mountHeight) / std::fabs(std::tan(maxV + pitch)), base);
                }
            }
        }
    }

    // Keep the sectors the image can see, from its left edge to one past its right edge.
    const double left =
        (kHalfPi - static_cast<double>(std::atan(frame.cx * invFx))) / static_cast<double>(step);
    // right is the sector position of column width - 1, as left is that of column 0 (h = atan(cx /
    // fx)).
    const double right =
        (kHalfPi -
         static_cast<double>(std::atan((frame.cx - static_cast<float>(frame.width) + 1.0f) * invFx))) /
        static_cast<double>(step);
    const int kRight = clampedTrunc(right, -2, kSectorCount);
    // tailStart keeps sectors up to kRight + 1, and kLeft is capped at tailStart so both erase
    // ranges stay valid. E.g. fx 500, cx 320 and width 640 give left ≈ 57.4 and right ≈ 122.5, so
    // sectors 57 to 123 (67 of them) remain.
    const int tailStart = std::min(std::max(kRight + 2, 0), kSectorCount);
    const int kLeft = std::min(clampedTrunc(left, 0, kSectorCount), tailStart);
    // The tail goes first; erasing the head first would shift the positions that tailStart refers
    // to.
    out.erase(out.begin() + tailStart, out.end());
    out.erase(out.begin(), out.begin() + kLeft);
    return true;
}

// Moves each point from the camera frame into the frame of `pose` (x, y, yaw) and shifts its safe
// distance by the camera's offset along its heading.
void emitFlattenDepthCameraScan(std::vector<FlattenDepthCameraScanPoint>& points, kiro::core::Pose pose) {
    const float yaw = static_cast<float>(pose.yaw());
    // With no translation only the angle turns; dist and safeDistance stay as they are, which
    // matches the zero offset the general path would compute.
    if (pose.x() == 0.0 && pose.y() == 0.0) {
        for (FlattenDepthCameraScanPoint& point : points) point.angle = normalizeAngle(point.angle + yaw);
        return;
    }
    const float x = static_cast<float>(pose.x());
    const float y = static_cast<float>(pose.y());
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);

    // The camera's offset along its heading.
    float offset;
    // At yaw near 0 or ±pi the heading runs along x, so the offset is |x|. Otherwise it is the
    // distance from (x, y) to the line through the origin perpendicular to the heading (slope
    // -1/tan(yaw)), which equals |x cos(yaw) + y sin(yaw)|.
    if (std::fabs(yaw) < 1e-4f || std::fabs(std::fabs(yaw) - kPi) < 1e-4) {
        offset = std::fabs(x);
    } else {
        const float k = -1.0f / std::tan(yaw);
        offset = std::fabs(y - k * x) / std::sqrt(k * k + 1.0f);
    }
    const bool facingBack = yaw > kHalfPi || yaw < -kHalfPi;
    // Safe distances shrink when x > 0 while facing backward, or x < 0 while facing forward; at
    // yaw exactly ±pi/2 neither holds, so they grow.
    const bool shrink = (facingBack && x > 0.0f) || (x < 0.0f && -kHalfPi < yaw && yaw < kHalfPi);

    for (FlattenDepthCameraScanPoint& point : points) {
        // An empty point only rotates, so its dist stays 0 and it still reads as empty.
        if (point.dist == 0.0f) {
            point.angle = point.angle + yaw;
        } else {
            // Polar point to Cartesian, rotated by yaw and translated by (x, y), then back to
            // polar.
            const float vx = point.dist * std::cos(point.angle);
            const float vy = point.dist * std::sin(point.angle);
            const float qx = c * vx - s * vy + x;
            const float qy = s * vx + c * vy + y;
            point.dist = std::sqrt(qx * qx + qy * qy);
            point.angle = std::atan2(qy, qx);
        }
        point.angle = normalizeAngle(point.angle);
        // Applied to every point, empty ones included.
        point.safeDistance = shrink ? point.safeDistance - offset : point.safeDistance + offset;
    }
}

}  // namespace algorithm
}  // namespace kiro
