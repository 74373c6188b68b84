#pragma once
// Plane geometry over a regular grid of square cells: world <-> cell index conversion and the
// cells covered by small convex areas (boxes, circles, oriented boxes, capsules) or a segment.
//
// Nothing here throws, logs or allocates except the output lists. Broken preconditions (a
// resolution not above FLT_EPSILON, negative dimensions or radii, segment ends outside the grid)
// never crash: the affected query yields no cells and a negative radius or half width gives an
// area that contains nothing.

#include <utility>
#include <vector>

#include <Eigen/Core>

#include "kiro/core/rectangle.h"

namespace kiro {
namespace algorithm {

/// True when the closed intervals [aMin, aMax] and [bMin, bMax] share a point.
inline bool intervalsOverlap(float fAMin, float fAMax, float fBMin, float fBMax) {
    return fAMax >= fBMin && fAMin <= fBMax;
}

/// Smallest and largest of four values.
void getMinMax4(float a, float b, float c, float d, float& fMin, float& fMax);

/// Rounds toward minus infinity and converts to int; NaN gives INT_MIN and values beyond the int
/// range saturate, so no undefined conversion happens for any input.
int floorToIndex(float value);

/// A 2-D rigid transform: rotation by an angle, then translation.
class Transform2D {
public:
    /// The identity.
    Transform2D() { setIdentity(); }
    Transform2D(float x, float y, float angle) { set(x, y, angle); }

    void set(float x, float y, float angle);
    void set(const Eigen::Vector2f& translation, float angle) {
        set(translation.x(), translation.y(), angle);
    }
    void setIdentity();

    /// Rotates then translates a point.
    Eigen::Vector2f apply(const Eigen::Vector2f& p) const;
    /// The inverse of apply.
    Eigen::Vector2f applyInverse(const Eigen::Vector2f& p) const;
    /// Array forms; a null array is accepted only with a zero count (otherwise nothing happens).
    void applyInPlace(Eigen::Vector2f* pInOutBuf, std::size_t szCnt) const;
    void applyInverseInPlace(Eigen::Vector2f* pInOutBuf, std::size_t szCnt) const;
    void applyTo(const Eigen::Vector2f* pcIn, std::size_t szCnt, Eigen::Vector2f* pOut) const;
    void applyInverseTo(const Eigen::Vector2f* pcIn, std::size_t szCnt, Eigen::Vector2f* pOut) const;

    const Eigen::Vector2f& translation() const { return m_tTranslation; }
    float cosAngle() const { return m_fCos; }
    float sinAngle() const { return m_fSin; }
    float angle() const { return m_fAngle; }

private:
    Eigen::Vector2f m_tTranslation;
    float m_fCos;
    float m_fSin;
    float m_fAngle;
};

/// Maps world geometry onto a grid of `columns` x `rows` square cells of edge `resolution`
/// whose cell (0, 0) has its lower-left corner at the origin. Indices are (x = column, y = row).
class GridCellHelper {
public:
    /// Cells (xRange.first, y) to (xRange.second - 1, y) of one row; first < second always.
    struct CellRowSegment {
        int y;
        std::pair<int, int> xRange;
    };

    class AABB2D;

    /// A convex area that can be asked which points and cell squares it covers.
    class I2DBoundingArea {
    public:
        virtual ~I2DBoundingArea() = default;
        virtual const AABB2D& getAABB() const = 0;
        /// Closed test: points on the border are inside.
        virtual bool contains(const Eigen::Vector2f& p) const = 0;
        /// Closed test: touching counts.
        virtual bool intersects(const AABB2D& box) const = 0;
    };

    /// Axis-aligned box; empty when minX >= maxX or minY >= maxY.
    class AABB2D : public I2DBoundingArea {
    public:
        /// The empty box (0, 0, -FLT_EPSILON, -FLT_EPSILON).
        AABB2D();
        AABB2D(float minX, float minY, float maxX, float maxY)
            : m_fMinX(minX), m_fMinY(minY), m_fMaxX(maxX), m_fMaxY(maxY) {}
        /// The box spanned by two corner points, in any order.
        AABB2D(const Eigen::Vector2f& a, const Eigen::Vector2f& b);
        /// The bounding box of four points.
        AABB2D(const Eigen::Vector2f& a, const Eigen::Vector2f& b, const Eigen::Vector2f& c,
               const Eigen::Vector2f& d);
        /// The world bounding box of a local box placed by a transform.
        AABB2D(const Transform2D& transform, float minX, float minY, float maxX, float maxY);

        const AABB2D& getAABB() const override { return *this; }
        bool contains(const Eigen::Vector2f& p) const override {
            return p.x() >= m_fMinX && m_fMaxX >= p.x() && p.y() >= m_fMinY && m_fMaxY >= p.y();
        }
        bool intersects(const AABB2D& box) const override;

        bool isEmpty() const { return m_fMinX >= m_fMaxX || m_fMinY >= m_fMaxY; }
        float minX() const { return m_fMinX; }
        float minY() const { return m_fMinY; }
        float maxX() const { return m_fMaxX; }
        float maxY() const { return m_fMaxY; }
        void setMinX(float v) { m_fMinX = v; }
        void setMinY(float v) { m_fMinY = v; }
        void setMaxX(float v) { m_fMaxX = v; }
        void setMaxY(float v) { m_fMaxY = v; }

        /// (maxX, maxY), (minX, maxY), (minX, minY), (maxX, minY): counter-clockwise from the
        /// upper right.
        void getCorners(Eigen::Vector2f corners[4]) const;
        /// Grows this box to cover `other`; an empty `other` changes nothing.
        void unite(const AABB2D& other);
        /// Intersects a non-empty box with the rectangle; no overlap gives (0, 0, 0, 0).
        void clipToRectangle(const kiro::core::RectangleF& rect);

    private:
        float m_fMinX;
        float m_fMinY;
        float m_fMaxX;
        float m_fMaxY;
    };

    /// Closed disc. A negative or NaN radius gives a disc that covers nothing.
    class BoundingCircle : public I2DBoundingArea {
    public:
        BoundingCircle(const Eigen::Vector2f& center, float radius);

        const AABB2D& getAABB() const override { return m_tAABB; }
        bool contains(const Eigen::Vector2f& p) const override;
        bool intersects(const AABB2D& box) const override;

        const Eigen::Vector2f& center() const { return m_tCenter; }
        float radius() const { return m_fRadius; }
        float radiusSquare() const { return m_fRadiusSquare; }

    private:
        Eigen::Vector2f m_tCenter;
        float m_fRadius;
        float m_fRadiusSquare;
        AABB2D m_tAABB;
    };

    /// Box oriented by a transform. Empty when its local box or its world box is empty.
    class OBB2D : public I2DBoundingArea {
    public:
        /// The empty box.
        OBB2D() { clear(); }
        /// The box around the segment with the given half width (see setFromSegment).
        OBB2D(const Eigen::Vector2f& start, const Eigen::Vector2f& end, float halfWidth);

        const AABB2D& getAABB() const override { return m_tAABB; }
        bool contains(const Eigen::Vector2f& p) const override;
        bool intersects(const AABB2D& box) const override;
        /// Separating-axis test against another oriented box.
        virtual bool intersects(const OBB2D& other) const;

        /// Centres the box on the segment, x along it: half length |end - start| / 2 and half
        /// width `halfWidth`. A zero-length segment gives an empty box.
        void setFromSegment(const Eigen::Vector2f& start, const Eigen::Vector2f& end, float halfWidth);
        void set(const Transform2D& transform, float minX, float minY, float maxX, float maxY);
        void clear();
        bool isEmpty() const { return m_tLocalBox.isEmpty() || m_tAABB.isEmpty(); }
        Eigen::Vector2f toLocal(const Eigen::Vector2f& p) const { return m_tTransform.applyInverse(p); }

        const Transform2D& transform() const { return m_tTransform; }
        const AABB2D& localBox() const { return m_tLocalBox; }
        const Eigen::Vector2f* corners() const { return m_tCorners; }

    private:
        void update_();

        Transform2D m_tTransform;
        AABB2D m_tLocalBox;
        Eigen::Vector2f m_tCorners[4];
        AABB2D m_tAABB;
    };

    /// A capsule: the segment widened by `radius`, with semicircular ends.
    class OrientedCircleEndsBoundingArea : public I2DBoundingArea {
    public:
        OrientedCircleEndsBoundingArea(const Eigen::Vector2f& start, const Eigen::Vector2f& end,
                                       float radius);

        const AABB2D& getAABB() const override { return m_tAABB; }
        bool contains(const Eigen::Vector2f& p) const override {
            return m_tStartCircle.contains(p) || m_tEndCircle.contains(p) || m_tBox.contains(p);
        }
        bool intersects(const AABB2D& box) const override {
            return m_tStartCircle.intersects(box) || m_tEndCircle.intersects(box) || m_tBox.intersects(box);
        }

        const BoundingCircle& startCircle() const { return m_tStartCircle; }
        const BoundingCircle& endCircle() const { return m_tEndCircle; }
        const OBB2D& box() const { return m_tBox; }

    private:
        BoundingCircle m_tStartCircle;
        BoundingCircle m_tEndCircle;
        OBB2D m_tBox;
        AABB2D m_tAABB;
    };

    /// All fields zero (a grid without cells).
    GridCellHelper();
    GridCellHelper(float resolution, float originX, float originY, int columns, int rows);

    /// True when the resolution is finite and above FLT_EPSILON and both dimensions are >= 0;
    /// the cell queries of an invalid helper give no cells.
    bool isValid() const;

    /// (floor((x - origin.x) / resolution), floor((y - origin.y) / resolution)), not clamped to
    /// the grid; NaN and values beyond the int range convert as floorToIndex says.
    Eigen::Vector2i worldToCellIndex(float x, float y) const;
    Eigen::Vector2i worldToCellIndex(const Eigen::Vector2f& p) const {
        return worldToCellIndex(p.x(), p.y());
    }
    /// Centre of cell (x, y): x * resolution + origin.x + resolution / 2 (and the same for y).
    Eigen::Vector2f cellCenter(int x, int y) const;

    /// Candidate cells of a box: (0, 0, -1, -1) for an empty box; otherwise the indices of its
    /// corners with the minimum raised to 0 and the maximum lowered to the last cell. A box off
    /// the grid gives max < min.
    void getPotentialCellIndexRange(const AABB2D& box, int& minX, int& minY, int& maxX, int& maxY) const;

    /// Per row, the first run of cells whose centre the area contains; rows ascending.
    void getCellsWithCenterInArea(const I2DBoundingArea& area, std::vector<CellRowSegment>& out) const;
    /// Per row, the first run of cells whose square the area intersects; rows ascending.
    void getCellsIntersectingArea(const I2DBoundingArea& area, std::vector<CellRowSegment>& out) const;
    /// The cells a segment crosses, one segment per row, rows ascending. Both ends must lie in
    /// the grid; otherwise `out` stays empty.
    void getCellsOnSegment(const Eigen::Vector2f& start, const Eigen::Vector2f& end,
                           std::vector<CellRowSegment>& out) const;

    float resolution() const { return m_fResolution; }
    const Eigen::Vector2f& origin() const { return m_tOrigin; }
    const Eigen::Vector2i& dimension() const { return m_tDimesion; }

private:
    float m_fResolution;
    Eigen::Vector2f m_tOrigin;
    Eigen::Vector2i m_tDimesion;
    float m_fHalfResolution;
    Eigen::Vector2f m_tFarCorner;
};

}  // namespace algorithm
}  // namespace kiro
