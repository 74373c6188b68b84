/*
 * Provides 2D geometry for rasterising areas onto a regular grid: a rigid transform with cached
 * sine and cosine, an axis-aligned box, a circle, an oriented box and a capsule built from those,
 * plus a grid helper that maps world points to cell indices. Each shape exposes an enclosing
 * AABB2D. The helper clips that box to grid indices, then scans it row by row with the shape's
 * contains or intersects test. Results are CellRowSegment entries, at most one per row, each
 * holding a half-open column range [first, end). Every query clears its output and produces
 * nothing when the grid is invalid.
 */
#include "kiro/algorithm/grid_cell_utils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace kiro {
namespace algorithm {

void getMinMax4(float a, float b, float c, float d, float& fMin, float& fMax) {
    fMin = std::min(std::min(a, b), std::min(c, d));
    fMax = std::max(std::max(a, b), std::max(c, d));
}

int floorToIndex(float value) {
    const float f = std::floor(value);
    if (std::isnan(f)) return INT_MIN;
    // 2^31 is exactly representable; anything at or beyond it does not fit.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// ---------------------------------------------------------------------------------------------
// Transform2D

void Transform2D::set(float x, float y, float angle) {
    // Cos and sin are cached here so apply and applyInverse need no trigonometry per point.
    m_tTranslation = Eigen::Vector2f(x, y);
    m_fCos = std::cos(angle);
    m_fSin = std::sin(angle);
    m_fAngle = angle;
}

void Transform2D::setIdentity() {
    m_tTranslation = Eigen::Vector2f(0.0f, 0.0f);
    m_fCos = 1.0f;
    m_fSin = 0.0f;
    m_fAngle = 0.0f;
}

Eigen::Vector2f Transform2D::apply(const Eigen::Vector2f& p) const {
    // Rotate by the angle first, then translate.
    const float x = m_fCos * p.x() - m_fSin * p.y();
    const float y = m_fSin * p.x() + m_fCos * p.y();
    return Eigen::Vector2f(x + m_tTranslation.x(), y + m_tTranslation.y());
}

Eigen::Vector2f Transform2D::applyInverse(const Eigen::Vector2f& p) const {
    // Removes the translation, then rotates by -angle using the transposed rotation. E.g. angle
    // pi/2 with translation (1, 0) maps (1, 0) to (1, 1), and applyInverse maps (1, 1) back to (1,
    // 0).
    const float dx = p.x() - m_tTranslation.x();
    const float dy = p.y() - m_tTranslation.y();
    return Eigen::Vector2f(m_fCos * dx + m_fSin * dy, -m_fSin * dx + m_fCos * dy);
}

void Transform2D::applyInPlace(Eigen::Vector2f* pInOutBuf, std::size_t szCnt) const {
    // A null buffer is ignored without notice, and a zero count does nothing.
    if (pInOutBuf == nullptr) return;
    for (std::size_t i = 0; i < szCnt; ++i) pInOutBuf[i] = apply(pInOutBuf[i]);
}

void Transform2D::applyInverseInPlace(Eigen::Vector2f* pInOutBuf, std::size_t szCnt) const {
    if (pInOutBuf == nullptr) return;
    for (std::size_t i = 0; i < szCnt; ++i) pInOutBuf[i] = applyInverse(pInOutBuf[i]);
}

void Transform2D::applyTo(const Eigen::Vector2f* pcIn, std::size_t szCnt, Eigen::Vector2f* pOut) const {
    // If either pointer is null, nothing is written.
    if (pcIn == nullptr || pOut == nullptr) return;
    for (std::size_t i = 0; i < szCnt; ++i) pOut[i] = apply(pcIn[i]);
}

void Transform2D::applyInverseTo(const Eigen::Vector2f* pcIn, std::size_t szCnt,
                                 Eigen::Vector2f* pOut) const {
    if (pcIn == nullptr || pOut == nullptr) return;
    for (std::size_t i = 0; i < szCnt; ++i) pOut[i] = applyInverse(pcIn[i]);
}

// ---------------------------------------------------------------------------------------------
// AABB2D

using AABB2D = GridCellHelper::AABB2D;
using BoundingCircle = GridCellHelper::BoundingCircle;
using OBB2D = GridCellHelper::OBB2D;
using Capsule = GridCellHelper::OrientedCircleEndsBoundingArea;

// The default box is inverted, with max below min on both axes, so no coordinate lies between its
// bounds.
AABB2D::AABB2D() : m_fMinX(0.0f), m_fMinY(0.0f), m_fMaxX(-FLT_EPSILON), m_fMaxY(-FLT_EPSILON) {}

AABB2D::AABB2D(const Eigen::Vector2f& a, const Eigen::Vector2f& b)
    : m_fMinX(std::min(a.x(), b.x())),
      m_fMinY(std::min(a.y(), b.y())),
      m_fMaxX(std::max(a.x(), b.x())),
      m_fMaxY(std::max(a.y(), b.y())) {}

// Bounds of four points, used here for the enclosing box of a transformed rectangle.
AABB2D::AABB2D(const Eigen::Vector2f& a, const Eigen::Vector2f& b, const Eigen::Vector2f& c,
               const Eigen::Vector2f& d) {
    getMinMax4(a.x(), b.x(), c.x(), d.x(), m_fMinX, m_fMaxX);
    getMinMax4(a.y(), b.y(), c.y(), d.y(), m_fMinY, m_fMaxY);
}

// Encloses the local rectangle after transformation; e.g. a 2 by 1 box turned by pi/2 gives a 1 by
// 2 box.
AABB2D::AABB2D(const Transform2D& transform, float minX, float minY, float maxX, float maxY) {
    Eigen::Vector2f corners[4];
    AABB2D(minX, minY, maxX, maxY).getCorners(corners);
    transform.applyInPlace(corners, 4);
    *this = AABB2D(corners[0], corners[1], corners[2], corners[3]);
}

bool AABB2D::intersects(const AABB2D& box) const {
    if (isEmpty() || box.isEmpty()) return false;
    return intervalsOverlap(m_fMinX, m_fMaxX, box.m_fMinX, box.m_fMaxX) &&
           intervalsOverlap(m_fMinY, m_fMaxY, box.m_fMinY, box.m_fMaxY);
}

// Corner order is (maxX, maxY), (minX, maxY), (minX, minY), (maxX, minY), which is
// counter-clockwise with y up; OBB2D keeps its corners in this order.
void AABB2D::getCorners(Eigen::Vector2f corners[4]) const {
    corners[0] = Eigen::Vector2f(m_fMaxX, m_fMaxY);
    corners[1] = Eigen::Vector2f(m_fMinX, m_fMaxY);
    corners[2] = Eigen::Vector2f(m_fMinX, m_fMinY);
    corners[3] = Eigen::Vector2f(m_fMaxX, m_fMinY);
}

void AABB2D::unite(const AABB2D& other) {
    // Uniting with itself or with an empty box changes nothing; an empty box takes the other's
    // bounds, since min/max against its inverted values would be wrong.
    if (&other == this || other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    m_fMinX = std::min(m_fMinX, other.m_fMinX);
    m_fMinY = std::min(m_fMinY, other.m_fMinY);
    m_fMaxX = std::max(m_fMaxX, other.m_fMaxX);
    m_fMaxY = std::max(m_fMaxY, other.m_fMaxY);
}

// Intersects the box with rect, which is given as an origin plus width and height.
void AABB2D::clipToRectangle(const kiro::core::RectangleF& rect) {
    if (isEmpty()) return;
    const float minX = std::max(rect.x(), m_fMinX);
    const float minY = std::max(rect.y(), m_fMinY);
    const float maxX = std::min(rect.x() + rect.width(), m_fMaxX);
    const float maxY = std::min(rect.y() + rect.height(), m_fMaxY);
    // Without an overlap of positive size (touching edges included), the box collapses to a
    // zero-size box at the origin.
    if (minX >= maxX || minY >= maxY) {
        m_fMinX = m_fMinY = m_fMaxX = m_fMaxY = 0.0f;
        return;
    }
    m_fMinX = minX;
    m_fMinY = minY;
    m_fMaxX = maxX;
    m_fMaxY = maxY;
}

// ---------------------------------------------------------------------------------------------
// BoundingCircle

BoundingCircle::BoundingCircle(const Eigen::Vector2f& center, float radius)
    : m_tCenter(center),
      m_fRadius(radius),
      m_fRadiusSquare(radius * radius),
      m_tAABB(center.x() - radius, center.y() - radius, center.x() + radius, center.y() + radius) {}

bool BoundingCircle::contains(const Eigen::Vector2f& p) const {
    const float dx = p.x() - m_tCenter.x();
    const float dy = p.y() - m_tCenter.y();
    const float r = m_fRadius;
    // A cheap square test comes before the squared distance; a NaN offset fails it and returns
    // false.
    if (!(-r <= dx && dx <= r && -r <= dy && dy <= r)) return false;
    return dx * dx + dy * dy <= m_fRadiusSquare;
}

bool BoundingCircle::intersects(const AABB2D& box) const {
    // A negative radius would otherwise let a box around the centre "intersect".
    if (!(m_fRadius >= 0.0f) || box.isEmpty()) return false;
    const float r = m_fRadius;
    const float dx1 = box.minX() - m_tCenter.x();
    const float dx2 = box.maxX() - m_tCenter.x();
    const float dy1 = box.minY() - m_tCenter.y();
    const float dy2 = box.maxY() - m_tCenter.y();
    // Reject when the box lies more than r away along either axis.
    if (dx1 - r > 0.0f || dx2 + r < 0.0f || dy1 - r > 0.0f || dy2 + r < 0.0f) return false;
    // If the centre's x or y falls within the box's span on that axis, the per-axis test above
    // already settles the overlap.
    if ((dy1 <= 0.0f && 0.0f <= dy2) || (dx1 <= 0.0f && 0.0f <= dx2)) return true;
    // Otherwise the nearest box corner decides; e.g. centre (0, 0), r 1 and box [0.8, 2] x [0.8,
    // 2] pass the axis test, but 0.8² + 0.8² = 1.28 > 1, so they do not intersect.
    const float mx = std::min(std::fabs(dx1), std::fabs(dx2));
    const float my = std::min(std::fabs(dy1), std::fabs(dy2));
    return mx * mx + my * my <= m_fRadiusSquare;
}

// ---------------------------------------------------------------------------------------------
// OBB2D

OBB2D::OBB2D(const Eigen::Vector2f& start, const Eigen::Vector2f& end, float halfWidth) {
    setFromSegment(start, end, halfWidth);
}

void OBB2D::setFromSegment(const Eigen::Vector2f& start, const Eigen::Vector2f& end, float halfWidth) {
    const Eigen::Vector2f d = end - start;
    // The box is centred on the segment's midpoint, turned to its direction, and spans half the
    // length by halfWidth. E.g. (0, 0) to (4, 0) with halfWidth 1 gives centre (2, 0), angle 0 and
    // local box [-2, 2] x [-1, 1]. A zero-length segment gives angle 0 and a box of zero length.
    const float angle = std::atan2(d.y(), d.x());
    const float length = d.norm();
    const Eigen::Vector2f centre = (start + end) / 2.0f;
    m_tTransform.set(centre, angle);
    const float halfLength = length / 2.0f;
    m_tLocalBox = AABB2D(-halfLength, -halfWidth, halfLength, halfWidth);
    update_();
}

void OBB2D::set(const Transform2D& transform, float minX, float minY, float maxX, float maxY) {
    m_tTransform = transform;
    m_tLocalBox = AABB2D(minX, minY, maxX, maxY);
    update_();
}

void OBB2D::clear() {
    m_tTransform.setIdentity();
    m_tLocalBox = AABB2D();
    for (Eigen::Vector2f& c : m_tCorners) c = Eigen::Vector2f(0.0f, 0.0f);
    m_tAABB = AABB2D();
    // The corners and AABB are then recomputed from the identity transform and the default
    // inverted local box.
    update_();
}

// Recomputes the world corners and enclosing box from m_tTransform and m_tLocalBox. set,
// setFromSegment and clear all end here, and contains and intersects read only these cached
// values, so any other change to the transform or local box must also be followed by this call.
void OBB2D::update_() {
    m_tLocalBox.getCorners(m_tCorners);
    m_tTransform.applyInPlace(m_tCorners, 4);
    m_tAABB = AABB2D(m_tCorners[0], m_tCorners[1], m_tCorners[2], m_tCorners[3]);
}

bool OBB2D::contains(const Eigen::Vector2f& p) const {
    // The world AABB rejects most far points before the local-frame test.
    if (!m_tAABB.contains(p)) return false;
    return m_tLocalBox.contains(toLocal(p));
}

bool OBB2D::intersects(const AABB2D& box) const {
    if (isEmpty() || box.isEmpty()) return false;
    // Testing the OBB's enclosing AABB against the box covers the box's own axes.
    if (!intervalsOverlap(m_tAABB.minX(), m_tAABB.maxX(), box.minX(), box.maxX())) return false;
    if (!intervalsOverlap(m_tAABB.minY(), m_tAABB.maxY(), box.minY(), box.maxY())) return false;
    Eigen::Vector2f corners[4];
    box.getCorners(corners);
    // The box's corners, moved into the OBB's frame and bounded there, are tested on the OBB's
    // axes. Together with the checks above, this covers the axes of both rectangles.
    m_tTransform.applyInverseInPlace(corners, 4);
    float minX, maxX, minY, maxY;
    getMinMax4(corners[0].x(), corners[1].x(), corners[2].x(), corners[3].x(), minX, maxX);
    getMinMax4(corners[0].y(), corners[1].y(), corners[2].y(), corners[3].y(), minY, maxY);
    return intervalsOverlap(m_tLocalBox.minX(), m_tLocalBox.maxX(), minX, maxX) &&
           intervalsOverlap(m_tLocalBox.minY(), m_tLocalBox.maxY(), minY, maxY);
}

namespace {

// True when `points`, moved into `frame`'s local coordinates, overlap its local box on both axes.
bool overlapsInFrame(const OBB2D& frame, const Eigen::Vector2f* points) {
    Eigen::Vector2f local[4];
    // Expects exactly four points, the other box's corners.
    frame.transform().applyInverseTo(points, 4, local);
    float minX, maxX, minY, maxY;
    getMinMax4(local[0].x(), local[1].x(), local[2].x(), local[3].x(), minX, maxX);
    getMinMax4(local[0].y(), local[1].y(), local[2].y(), local[3].y(), minY, maxY);
    const AABB2D& box = frame.localBox();
    return intervalsOverlap(box.minX(), box.maxX(), minX, maxX) &&
           intervalsOverlap(box.minY(), box.maxY(), minY, maxY);
}

}  // namespace

bool OBB2D::intersects(const OBB2D& other) const {
    // The AABB check is a cheap early reject. Then each box's corners are tested on the other's
    // axes, which are the four separating axes of two rectangles.
    if (!m_tAABB.intersects(other.m_tAABB)) return false;
    if (isEmpty() || other.isEmpty()) return false;
    if (!overlapsInFrame(*this, other.m_tCorners)) return false;
    return overlapsInFrame(other, m_tCorners);
}

// ---------------------------------------------------------------------------------------------
// Capsule

Capsule::OrientedCircleEndsBoundingArea(const Eigen::Vector2f& start, const Eigen::Vector2f& end,
                                        float radius)
    : m_tStartCircle(start, radius), m_tEndCircle(end, radius), m_tBox(start, end, radius) {
    // The enclosing box unites both end circles and the middle box, so a row scan over it reaches
    // every part of the capsule.
    m_tAABB = m_tStartCircle.getAABB();
    m_tAABB.unite(m_tEndCircle.getAABB());
    m_tAABB.unite(m_tBox.getAABB());
}

// ---------------------------------------------------------------------------------------------
// GridCellHelper

GridCellHelper::GridCellHelper()
    : m_fResolution(0.0f),
      m_tOrigin(0.0f, 0.0f),
      m_tDimesion(0, 0),
      m_fHalfResolution(0.0f),
      m_tFarCorner(0.0f, 0.0f) {}

// The far corner is the origin plus columns and rows times the resolution; e.g. resolution 0.05,
// origin (-1, -1) and 40 by 20 cells give (1, 0).
GridCellHelper::GridCellHelper(float resolution, float originX, float originY, int columns, int rows)
    : m_fResolution(resolution),
      m_tOrigin(originX, originY),
      m_tDimesion(columns, rows),
      m_fHalfResolution(resolution / 2.0f),
      m_tFarCorner(static_cast<float>(columns) * resolution + originX,
                   static_cast<float>(rows) * resolution + originY) {}

// A default-constructed helper has resolution 0 and fails here, so every query on it returns an
// empty result.
bool GridCellHelper::isValid() const {
    return std::isfinite(m_fResolution) && m_fResolution > FLT_EPSILON && m_tDimesion.x() >= 0 &&
           m_tDimesion.y() >= 0;
}

Eigen::Vector2i GridCellHelper::worldToCellIndex(float x, float y) const {
    // Not clamped: points off the grid give negative or too-large indices; e.g. resolution 0.5 at
    // origin 0 maps x = -0.1 to -1.
    return Eigen::Vector2i(floorToIndex((x - m_tOrigin.x()) / m_fResolution),
                           floorToIndex((y - m_tOrigin.y()) / m_fResolution));
}

Eigen::Vector2f GridCellHelper::cellCenter(int x, int y) const {
    // The centre of cell (x, y) is its lower corner plus half a cell.
    return Eigen::Vector2f(static_cast<float>(x) * m_fResolution + m_tOrigin.x() + m_fHalfResolution,
                           static_cast<float>(y) * m_fResolution + m_tOrigin.y() + m_fHalfResolution);
}

void GridCellHelper::getPotentialCellIndexRange(const AABB2D& box, int& minX, int& minY, int& maxX,
                                                int& maxY) const {
    // An empty box yields max below min, so the caller's loops run zero times.
    if (box.isEmpty()) {
        minX = 0;
        minY = 0;
        maxX = -1;
        maxY = -1;
        return;
    }
    const Eigen::Vector2i lo = worldToCellIndex(box.minX(), box.minY());
    const Eigen::Vector2i hi = worldToCellIndex(box.maxX(), box.maxY());
    // Clamped to the grid; a box wholly off one side still leaves max below min, e.g. x in [-3,
    // -1] on a 10-column grid gives minX 0 and maxX -1.
    minX = std::max(lo.x(), 0);
    minY = std::max(lo.y(), 0);
    maxX = std::min(hi.x(), m_tDimesion.x() - 1);
    maxY = std::min(hi.y(), m_tDimesion.y() - 1);
}

void GridCellHelper::getCellsWithCenterInArea(const I2DBoundingArea& area,
                                              std::vector<CellRowSegment>& out) const {
    out.clear();
    if (!isValid()) return;
    int minX, minY, maxX, maxY;
    getPotentialCellIndexRange(area.getAABB(), minX, minY, maxX, maxY);
    // Only the x range needs checking here; an empty y range simply skips the row loop.
    if (maxX < minX) return;
    for (int y = minY; y <= maxY; ++y) {
        int x = minX;
        Eigen::Vector2f c = cellCenter(x, y);
        // Skips to the first cell whose centre lies in the area, stepping the centre by one
        // resolution instead of recomputing it.
        while (x <= maxX && !area.contains(c)) {
            c.x() += m_fResolution;
            ++x;
        }
        // Rows with no hit add no segment, so the output can skip rows.
        if (x > maxX) continue;
        int end = x + 1;
        c.x() += m_fResolution;
        // Extends while the centres stay inside; only this first run in the row is recorded, and
        // end is one past its last cell.
        while (end <= maxX && area.contains(c)) {
            c.x() += m_fResolution;
            ++end;
        }
        out.push_back(CellRowSegment{y, std::make_pair(x, end)});
    }
}

void GridCellHelper::getCellsIntersectingArea(const I2DBoundingArea& area,
                                              std::vector<CellRowSegment>& out) const {
    out.clear();
    if (!isValid()) return;
    int minX, minY, maxX, maxY;
    getPotentialCellIndexRange(area.getAABB(), minX, minY, maxX, maxY);
    if (maxX < minX) return;
    for (int y = minY; y <= maxY; ++y) {
        int x = minX;
        const float cellMinY = static_cast<float>(y) * m_fResolution + m_tOrigin.y();
        const float cellMinX = static_cast<float>(x) * m_fResolution + m_tOrigin.x();
        AABB2D square(cellMinX, cellMinY, cellMinX + m_fResolution, cellMinY + m_fResolution);
        // Slides the test square one cell to the right; minX must move before maxX is derived from
        // it.
        auto advance = [&square, this]() {
            square.setMinX(square.maxX());
            square.setMaxX(square.minX() + m_fResolution);
        };
        // Same scan as getCellsWithCenterInArea, except that a cell counts when area.intersects
        // accepts its whole square rather than its centre.
        while (x <= maxX && !area.intersects(square)) {
            advance();
            ++x;
        }
        if (x > maxX) continue;
        int end = x + 1;
        advance();
        while (end <= maxX && area.intersects(square)) {
            advance();
            ++end;
        }
        out.push_back(CellRowSegment{y, std::make_pair(x, end)});
    }
}

void GridCellHelper::getCellsOnSegment(const Eigen::Vector2f& start, const Eigen::Vector2f& end,
                                       std::vector<CellRowSegment>& out) const {
    out.clear();
    if (!isValid()) return;
    const Eigen::Vector2i s = worldToCellIndex(start);
    const Eigen::Vector2i e = worldToCellIndex(end);
    const int columns = m_tDimesion.x();
    const int rows = m_tDimesion.y();
    auto inside = [columns, rows](const Eigen::Vector2i& i) {
        return i.x() >= 0 && i.x() <= columns - 1 && i.y() >= 0 && i.y() <= rows - 1;
    };
    // Both endpoints must lie on the grid; otherwise nothing is produced.
    if (!inside(s) || !inside(e)) return;
    // Both ends in one row: a single range from the smaller to the larger column, inclusive of
    // both.
    if (s.y() == e.y()) {
        out.push_back(
            CellRowSegment{s.y(), std::make_pair(std::min(s.x(), e.x()), std::max(s.x(), e.x()) + 1)});
        return;
    }
    // The line is written as x = k*y + b. The endpoint rows differ, so start.y and end.y differ
    // too, and a vertical segment simply gets k = 0.
    const float k = (start.x() - end.x()) / (start.y() - end.y());
    const float b = start.x() - k * start.y();
    const bool startIsLower = s.y() < e.y();
    const Eigen::Vector2i& lower = startIsLower ? s : e;
    const Eigen::Vector2i& upper = startIsLower ? e : s;
    int xPrev = lower.x();
    // Walks rows from the lower endpoint to the upper one; each row spans from the column where
    // the line entered it to where it crosses the row's top edge. E.g. resolution 1, origin 0 and
    // (0.5, 0.5) to (2.5, 2.5) give row 0: [0, 2), row 1: [1, 3), row 2: [2, 3).
    for (int r = lower.y(); r <= upper.y(); ++r) {
        int xNext;
        // The last row ends at the endpoint's own column.
        if (r == upper.y()) {
            xNext = upper.x();
        } else {
            const float yTop = static_cast<float>(r + 1) * m_fResolution + m_tOrigin.y();
            const float column = (k * yTop + b - m_tOrigin.x()) / m_fResolution;
            // Truncation toward zero; rounding can only push the crossing a cell off the grid, so
            // it is kept on it (and a NaN keeps the previous column).
            if (std::isnan(column)) {
                xNext = xPrev;
            } else if (static_cast<double>(column) >= static_cast<double>(columns - 1)) {
                xNext = columns - 1;
            } else if (column <= 0.0f) {
                xNext = 0;
            } else {
                xNext = static_cast<int>(column);
            }
        }
        // A half-open range between the entry and exit columns, whichever order they come in.
        out.push_back(CellRowSegment{r, std::make_pair(std::min(xPrev, xNext), std::max(xPrev, xNext) + 1)});
        xPrev = xNext;
    }
}

}  // namespace algorithm
}  // namespace kiro
