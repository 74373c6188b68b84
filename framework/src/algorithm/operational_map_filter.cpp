#include "kiro/algorithm/operational_map_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kiro/algorithm/image_and_angle_projection.h"
#include "kiro/features/location_provider/bitmap_map.h"

namespace kiro {
namespace algorithm {

using Capsule = GridCellHelper::OrientedCircleEndsBoundingArea;

std::vector<Capsule> buildLineBoundingAreas(const std::vector<kiro::core::Line>& lines, float radius) {
    std::vector<Capsule> areas;
    areas.reserve(lines.size());
    for (const kiro::core::Line& line : lines) {
        areas.emplace_back(Eigen::Vector2f(line.startP().x(), line.startP().y()),
                           Eigen::Vector2f(line.endP().x(), line.endP().y()), radius);
    }
    return areas;
}

namespace {

// Cell centres: ((index + 0.5) * resolution + origin) in double, rounded to float. Both are
// non-decreasing in the index, which the interval search below relies on.
struct CellCentres {
    double resolution;
    double originX;
    double originY;
    float x(long long column) const {
        return static_cast<float>((static_cast<double>(column) + 0.5) * resolution + originX);
    }
    float y(long long row) const {
        return static_cast<float>((static_cast<double>(row) + 0.5) * resolution + originY);
    }
};

// Closed index range; empty when lo > hi.
struct Range {
    long long lo;
    long long hi;
    bool empty() const { return lo > hi; }
    Range operator&(const Range& o) const { return Range{std::max(lo, o.lo), std::min(hi, o.hi)}; }
};

// First index of [lo, hi] where a false-then-true predicate holds (hi + 1 when none).
template <typename P>
long long firstTrue(long long lo, long long hi, P pred) {
    long long a = lo, b = hi + 1;
    while (a < b) {
        const long long m = a + (b - a) / 2;
        if (pred(m)) {
            b = m;
        } else {
            a = m + 1;
        }
    }
    return a;
}

// Last index of [lo, hi] where a true-then-false predicate holds (lo - 1 when none).
template <typename P>
long long lastTrue(long long lo, long long hi, P pred) {
    return firstTrue(lo, hi, [&pred](long long m) { return !pred(m); }) - 1;
}

// Indices of `all` where lower <= f(i) holds, for f non-decreasing (rising) or non-increasing.
template <typename F>
Range atLeast(const Range& all, bool rising, float lower, F f) {
    auto pred = [&](long long i) { return f(i) >= lower; };
    return rising ? Range{firstTrue(all.lo, all.hi, pred), all.hi}
                  : Range{all.lo, lastTrue(all.lo, all.hi, pred)};
}

// Indices of `all` where f(i) <= upper holds.
template <typename F>
Range atMost(const Range& all, bool rising, float upper, F f) {
    auto pred = [&](long long i) { return upper >= f(i); };
    return rising ? Range{all.lo, lastTrue(all.lo, all.hi, pred)}
                  : Range{firstTrue(all.lo, all.hi, pred), all.hi};
}

bool tame(float v) {
    return std::isfinite(v) && std::fabs(v) <= 1e18f;
}

// Finds, row by row, exactly the cells whose centre a capsule contains, without testing every
// cell. Each part's test is a conjunction of comparisons of values that are monotone in the
// column (or, for the disc's squared distance, valley-shaped), so within a row each part holds on
// one contiguous run of columns, found by binary search with the very same float expressions as
// `contains`. Only valid when all values stay finite (see `tame`), so no NaN breaks monotony.
class CapsuleRows {
public:
    CapsuleRows(const Capsule& capsule, const CellCentres& centres, long long width, long long height)
        : capsule_(capsule), centres_(centres), columns_{0, width - 1}, rows_{0, height - 1} {}

    static bool usable(const Capsule& capsule) {
        for (const GridCellHelper::BoundingCircle* c : {&capsule.startCircle(), &capsule.endCircle()}) {
            if (!tame(c->center().x()) || !tame(c->center().y()) || !tame(c->radius()) ||
                !std::isfinite(c->radiusSquare())) {
                return false;
            }
        }
        const GridCellHelper::OBB2D& box = capsule.box();
        const Transform2D& t = box.transform();
        const GridCellHelper::AABB2D& local = box.localBox();
        const GridCellHelper::AABB2D& world = box.getAABB();
        const float values[] = {t.translation().x(), t.translation().y(), t.cosAngle(), t.sinAngle(),
                                local.minX(),        local.minY(),        local.maxX(), local.maxY(),
                                world.minX(),        world.minY(),        world.maxX(), world.maxY()};
        return std::all_of(std::begin(values), std::end(values), tame);
    }

    /// Rows that any part may cover.
    Range rows() const {
        Range result{1, 0};
        auto join = [&result](const Range& r) {
            if (r.empty()) return;
            result = result.empty() ? r : Range{std::min(result.lo, r.lo), std::max(result.hi, r.hi)};
        };
        for (const GridCellHelper::BoundingCircle* c : {&capsule_.startCircle(), &capsule_.endCircle()}) {
            const float cy = c->center().y(), r = c->radius();
            auto dy = [&](long long row) { return centres_.y(row) - cy; };
            join(atLeast(rows_, true, -r, dy) & atMost(rows_, true, r, dy));
        }
        const GridCellHelper::AABB2D& world = capsule_.box().getAABB();
        auto py = [&](long long row) { return centres_.y(row); };
        join(atLeast(rows_, true, world.minY(), py) & atMost(rows_, true, world.maxY(), py));
        return result;
    }

    /// Runs of columns in row `row` covered by the start disc, the end disc and the box.
    void columns(long long row, Range out[3]) const {
        const float py = centres_.y(row);
        out[0] = discColumns(capsule_.startCircle(), py);
        out[1] = discColumns(capsule_.endCircle(), py);
        out[2] = boxColumns(py);
    }

private:
    Range discColumns(const GridCellHelper::BoundingCircle& circle, float py) const {
        const float cx = circle.center().x(), r = circle.radius(), r2 = circle.radiusSquare();
        const float dy = py - circle.center().y();
        if (!(-r <= dy && dy <= r)) return Range{1, 0};
        auto dx = [&](long long col) { return centres_.x(col) - cx; };
        const Range band = atLeast(columns_, true, -r, dx) & atMost(columns_, true, r, dx);
        if (band.empty()) return band;
        // dx * dx + dy * dy falls while dx < 0 and rises from dx >= 0 on.
        auto inside = [&](long long col) {
            const float d = dx(col);
            return d * d + dy * dy <= r2;
        };
        const long long zero = firstTrue(band.lo, band.hi, [&](long long col) { return dx(col) >= 0.0f; });
        const long long left = firstTrue(band.lo, zero - 1, inside);
        const long long right = lastTrue(zero, band.hi, inside);
        return Range{left, right};
    }

    Range boxColumns(float py) const {
        const GridCellHelper::OBB2D& box = capsule_.box();
        const GridCellHelper::AABB2D& world = box.getAABB();
        if (!(py >= world.minY() && world.maxY() >= py)) return Range{1, 0};
        auto px = [&](long long col) { return centres_.x(col); };
        Range run = atLeast(columns_, true, world.minX(), px) & atMost(columns_, true, world.maxX(), px);
        if (run.empty()) return run;
        const Transform2D& t = box.transform();
        const float c = t.cosAngle(), s = t.sinAngle();
        const float tx = t.translation().x();
        const float dy = py - t.translation().y();
        // The same expressions as Transform2D::applyInverse.
        auto lx = [&](long long col) {
            const float dx = centres_.x(col) - tx;
            return c * dx + s * dy;
        };
        auto ly = [&](long long col) {
            const float dx = centres_.x(col) - tx;
            return -s * dx + c * dy;
        };
        const GridCellHelper::AABB2D& local = box.localBox();
        const bool lxRises = c >= 0.0f;
        const bool lyRises = -s >= 0.0f;
        run = run & atLeast(run, lxRises, local.minX(), lx);
        if (run.empty()) return run;
        run = run & atMost(run, lxRises, local.maxX(), lx);
        if (run.empty()) return run;
        run = run & atLeast(run, lyRises, local.minY(), ly);
        if (run.empty()) return run;
        return run & atMost(run, lyRises, local.maxY(), ly);
    }

    const Capsule& capsule_;
    const CellCentres& centres_;
    Range columns_;
    Range rows_;
};

}  // namespace

bool filterOperationalMap(const std::vector<kiro::core::Line>& lines,
                          kiro::features::location_provider::Map& map,
                          OperationalMapFilterParameters parameters) {
    if (lines.empty()) return true;
    if (!std::isfinite(parameters.expandRadius) || parameters.expandRadius < 0.0f ||
        !std::isfinite(parameters.forcePurgeRadius)) {
        return false;
    }
    kiro::features::location_provider::BitmapMap bitmap = map.asBitmapMap();
    if (!bitmap.isValid()) return false;

    const float resolution = bitmap.getMapResolution().x();
    const Eigen::Vector2f origin = bitmap.getMapPosition();
    const int width = bitmap.getMapDimension().x();
    const int height = bitmap.getMapDimension().y();
    const std::vector<std::uint8_t>& cells = bitmap.getMapData();
    if (width < 0 || height < 0 ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) != cells.size()) {
        return false;
    }

    const std::vector<Capsule> expand = buildLineBoundingAreas(lines, parameters.expandRadius);
    const std::vector<Capsule> purge = parameters.forcePurgeRadius > 0.0f
                                           ? buildLineBoundingAreas(lines, parameters.forcePurgeRadius)
                                           : std::vector<Capsule>();

    std::vector<std::uint8_t> output(cells);
    // A window the image filter cannot use (even, not positive, wider than the map) leaves the
    // working image unfiltered; the lines still expand and purge.
    std::vector<signed char> working(cells.size());
    std::transform(cells.begin(), cells.end(), working.begin(),
                   [](std::uint8_t v) { return static_cast<signed char>(v); });
    if (parameters.mode == 0) {
        medianFilterImage(height, width, parameters.windowSize, working);
    } else if (parameters.mode == 1) {
        openImage<signed char>(height, width, parameters.windowSize, working);
    } else {
        conditionalMedianFilterImage(height, width, parameters.windowSize, working);
    }

    const CellCentres centres{resolution, origin.x(), origin.y()};
    const long long w = width;
    const long long h = height;
    // The first capsule (in line order) holding a cell's centre decides that cell.
    auto decide = [&](std::size_t area, long long column, long long row) {
        const std::size_t m = static_cast<std::size_t>(row * w + column);
        if (area < purge.size() && purge[area].contains(Eigen::Vector2f(centres.x(column), centres.y(row)))) {
            output[m] = 127;
        } else {
            output[m] = static_cast<std::uint8_t>(working[m]);
        }
    };

    const bool gridTame =
        tame(centres.x(0)) && tame(centres.x(w - 1)) && tame(centres.y(0)) && tame(centres.y(h - 1));
    const bool fast = gridTame && std::all_of(expand.begin(), expand.end(), CapsuleRows::usable);
    if (fast) {
        std::vector<std::uint8_t> decided(cells.size(), 0);
        for (std::size_t i = 0; i < expand.size(); ++i) {
            const CapsuleRows capsule(expand[i], centres, w, h);
            const Range rows = capsule.rows();
            for (long long row = rows.lo; row <= rows.hi; ++row) {
                Range runs[3];
                capsule.columns(row, runs);
                for (const Range& run : runs) {
                    for (long long column = run.lo; column <= run.hi; ++column) {
                        std::uint8_t& done = decided[static_cast<std::size_t>(row * w + column)];
                        if (done) continue;
                        done = 1;
                        decide(i, column, row);
                    }
                }
            }
        }
    } else {
        for (long long row = 0; row < h; ++row) {
            const float y = centres.y(row);
            for (long long column = 0; column < w; ++column) {
                const Eigen::Vector2f centre(centres.x(column), y);
                for (std::size_t i = 0; i < expand.size(); ++i) {
                    if (expand[i].contains(centre)) {
                        decide(i, column, row);
                        break;
                    }
                }
            }
        }
    }

    bitmap.setMapData(origin.x(), origin.y(), width, height, resolution, output, 0);
    return true;
}

}  // namespace algorithm
}  // namespace kiro
