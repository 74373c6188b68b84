#include "kiro/features/location_provider/detail/points_map_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "kiro/system/util/cell_limits.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

namespace {

const float C_DEFAULT_RESOLUTION = 0.05f;

bool isUsableResolution(double r) {
    return std::isfinite(r) && r > 0.0;
}

const std::int64_t C_NO_AXIS = -1;
const std::int64_t C_AXIS_TOO_LONG = -2;

// Number of cells covering `extent`, rounded to the nearest integer; C_NO_AXIS when the value
// makes no axis (negative or non-finite), C_AXIS_TOO_LONG beyond an int.
std::int64_t cellCount(double extent, double resolution) {
    const double cells = std::floor((extent + resolution / 2.0) / resolution);
    if (!std::isfinite(cells) || cells < 0.0) return C_NO_AXIS;
    if (cells > static_cast<double>(std::numeric_limits<std::int32_t>::max())) return C_AXIS_TOO_LONG;
    return static_cast<std::int64_t>(cells);
}

}  // namespace

PointsMapImpl::PointsMapImpl(std::int64_t timestamp)
    : rasterUpToDate_(false),
      dimension_(0, 0),
      resolution_(C_DEFAULT_RESOLUTION, C_DEFAULT_RESOLUTION),
      timestamp_(timestamp) {}

PointsMapImpl::~PointsMapImpl() {}

kiro::core::RectangleF& PointsMapImpl::getMapArea() {
    updateRaster_();
    return area_;
}

Eigen::Vector2f& PointsMapImpl::getMapPosition() {
    updateRaster_();
    return area_.position();
}

Eigen::Vector2i& PointsMapImpl::getMapDimension() {
    updateRaster_();
    return dimension_;
}

std::vector<std::uint8_t>& PointsMapImpl::getMapData() {
    updateRaster_();
    return raster_;
}

void PointsMapImpl::clear() {
    points_.clear();
    raster_.clear();
    area_.width() = 0;
    area_.height() = 0;
    dimension_ = Eigen::Vector2i(0, 0);
    timestamp_ = 0;
    rasterUpToDate_ = false;
}

PointPDF& PointsMapImpl::at(std::size_t i) {
    if (!(i < points_.size())) throw std::out_of_range("i < points_.size()");
    rasterUpToDate_ = false;
    return points_[i];
}

const PointPDF& PointsMapImpl::at(std::size_t i) const {
    if (!(i < points_.size())) throw std::out_of_range("i < points_.size()");
    return points_[i];
}

void PointsMapImpl::resize(std::size_t n) {
    points_.resize(n);
    rasterUpToDate_ = false;
}

void PointsMapImpl::swapPoints(std::vector<PointPDF>& points) {
    points_.swap(points);
    rasterUpToDate_ = false;
}

namespace {

// Cells a point may touch: columns [c0, c1) and rows [r0, r1) of its bounding square, clipped to
// the grid (the last column and row are never part of a range).
struct CellRange {
    std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    bool empty() const { return c0 >= c1 || r0 >= r1; }
};

CellRange cellRange(const PointPDF& p, double minX, double minY, double rx, double ry, std::int64_t cols,
                    std::int64_t rows) {
    const double x = p.location.x();
    const double y = p.location.y();
    const double e = p.circular_error_probability;
    // Clamped in floating point before any conversion.
    const double colBegin = std::max(0.0, std::floor((x - e - minX) / rx));
    const double colEnd = std::min(static_cast<double>(cols - 1), std::floor((x + e - minX) / rx));
    const double rowBegin = std::max(0.0, std::floor((y - e - minY) / ry));
    const double rowEnd = std::min(static_cast<double>(rows - 1), std::floor((y + e - minY) / ry));
    CellRange range;
    if (!(colBegin < colEnd) || !(rowBegin < rowEnd)) return range;
    range.c0 = static_cast<std::int64_t>(colBegin);
    range.c1 = static_cast<std::int64_t>(colEnd);
    range.r0 = static_cast<std::int64_t>(rowBegin);
    range.r1 = static_cast<std::int64_t>(rowEnd);
    return range;
}

// First index in [lo, hi) where a false-then-true predicate holds; hi when none does.
template <class Predicate>
std::int64_t firstTrue(std::int64_t lo, std::int64_t hi, Predicate holds) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

}  // namespace

const std::uint64_t PointsMapImpl::C_RASTER_ROW_WORK;

// Renders the points into the grid: each cell whose centre lies within a point's circle is 255.
// The grid covers the points' circles widened by one cell on each side. A resolution that is not
// a positive finite number or a non-finite point gives an empty grid (dimension (0, 0)) rather
// than a division by zero or an overflow. A grid above the render cap, or rendering that would
// take more visits than the cap allows, fails before anything is allocated or changed.
void PointsMapImpl::updateRaster_() {
    if (rasterUpToDate_ || points_.empty()) return;

    const double rx = resolution_.x();
    const double ry = resolution_.y();

    bool usable = isUsableResolution(rx) && isUsableResolution(ry);
    const PointPDF& first = points_.front();
    double minX = first.location.x() - first.circular_error_probability;
    double maxX = first.location.x() + first.circular_error_probability;
    double minY = first.location.y() - first.circular_error_probability;
    double maxY = first.location.y() + first.circular_error_probability;
    for (const PointPDF& p : points_) {
        const double x = p.location.x();
        const double y = p.location.y();
        const double e = p.circular_error_probability;
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(e) || !std::isfinite(p.location.z())) {
            usable = false;
            continue;
        }
        minX = std::min(minX, x - e);
        maxX = std::max(maxX, x + e);
        minY = std::min(minY, y - e);
        maxY = std::max(maxY, y + e);
    }
    minX -= rx;
    maxX += rx;
    minY -= ry;
    maxY += ry;

    const bool finiteBox =
        std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY);
    usable = usable && finiteBox;
    const std::int64_t cols = usable ? cellCount(maxX - minX, rx) : C_NO_AXIS;
    const std::int64_t rows = usable ? cellCount(maxY - minY, ry) : C_NO_AXIS;
    const kiro::core::RectangleF area(static_cast<float>(minX), static_cast<float>(minY),
                                      static_cast<float>(maxX - minX), static_cast<float>(maxY - minY));
    if (cols == C_NO_AXIS || rows == C_NO_AXIS) {
        if (usable) area_ = area;
        dimension_ = Eigen::Vector2i(0, 0);
        raster_.clear();
        rasterUpToDate_ = true;
        return;
    }
    const std::uint64_t maxCells = kiro::system::util::maxRenderCells();
    if (cols < 0 || rows < 0 || (rows != 0 && static_cast<std::uint64_t>(cols) > maxCells / rows)) {
        auto side = [](std::int64_t n) { return n < 0 ? std::string("more than 2^31") : std::to_string(n); };
        throw std::runtime_error("points map too large to render: " + side(cols) + " x " + side(rows) +
                                 " cells exceed the limit of " + std::to_string(maxCells));
    }

    // Each point costs a few centre tests per row of its square plus the cells it fills; the total
    // is bounded before anything is allocated, so a reply of huge overlapping circles fails at
    // once instead of rendering for hours.
    // A few visits per allowed cell, and a small allowance so that a low cap limits cells alone.
    const std::uint64_t perCell = kiro::system::util::C_RENDER_WORK_PER_CELL;
    const std::uint64_t maxWork =
        maxCells > UINT64_MAX / perCell - (1u << 20) ? UINT64_MAX : maxCells * perCell + (1u << 20);
    std::uint64_t work = static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(rows);
    for (const PointPDF& p : points_) {
        const CellRange range = cellRange(p, minX, minY, rx, ry, cols, rows);
        if (range.empty()) continue;
        work += static_cast<std::uint64_t>(range.r1 - range.r0) *
                (static_cast<std::uint64_t>(range.c1 - range.c0) + C_RASTER_ROW_WORK);
        if (work > maxWork)
            throw std::runtime_error("points map too large to render: more than " + std::to_string(maxWork) +
                                     " cell visits for " + std::to_string(points_.size()) + " points");
    }

    std::vector<std::uint8_t> raster(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    for (const PointPDF& p : points_) {
        const CellRange range = cellRange(p, minX, minY, rx, ry, cols, rows);
        if (range.empty()) continue;
        const double x = p.location.x();
        const double y = p.location.y();
        const double z = p.location.z();
        const double e = p.circular_error_probability;
        auto centreX = [&](std::int64_t c) {
            return static_cast<double>(static_cast<float>(c) * resolution_.x()) + minX + rx / 2.0;
        };
        // Along a row the centres grow with the column, so the cells inside the circle form one
        // run around the column nearest x; its ends are found by binary search with the same
        // distance test a cell-by-cell scan would use.
        const std::int64_t firstRight =
            firstTrue(range.c0, range.c1, [&](std::int64_t c) { return centreX(c) >= x; });
        std::int64_t nearest = firstRight < range.c1 ? firstRight : range.c1 - 1;
        if (firstRight > range.c0 &&
            (firstRight == range.c1 || x - centreX(firstRight - 1) <= centreX(firstRight) - x))
            nearest = firstRight - 1;
        for (std::int64_t r = range.r0; r < range.r1; ++r) {
            const double cy = static_cast<double>(static_cast<float>(r) * resolution_.y()) + minY + ry / 2.0;
            const double dy = cy - y;
            const double dz = 0.0 - z;
            auto inside = [&](std::int64_t c) {
                const double dx = centreX(c) - x;
                return std::sqrt(dx * dx + dy * dy + dz * dz) <= e;
            };
            if (!inside(nearest)) continue;
            const std::int64_t left = firstTrue(range.c0, nearest, inside);
            const std::int64_t right =
                firstTrue(nearest + 1, range.c1, [&](std::int64_t c) { return !inside(c); });
            std::uint8_t* row = raster.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
            std::memset(row + left, 255, static_cast<std::size_t>(right - left));
        }
    }

    area_ = area;
    dimension_ = Eigen::Vector2i(static_cast<std::int32_t>(cols), static_cast<std::int32_t>(rows));
    raster_.swap(raster);
    rasterUpToDate_ = true;
}

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
