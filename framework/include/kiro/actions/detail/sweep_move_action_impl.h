#pragma once

#include <vector>

#include "kiro/actions/detail/move_action_impl.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"

namespace kiro {
namespace actions {
namespace detail {

/// Implementation interface of a sweep action: can be paused and resumed and reports its sweep map.
class SweepMoveActionImpl : public MoveActionImpl {
public:
    ~SweepMoveActionImpl() override;
    /* 13 */ virtual void pause() = 0;
    /* 14 */ virtual void resume() = 0;
    /* 15 */ virtual std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() = 0;
    /* 16 */ virtual kiro::features::location_provider::Map getSweepMap(
        kiro::features::location_provider::MapType type, kiro::core::RectangleF area) = 0;
    /* 17 */ virtual kiro::core::RectangleF getSweepKnownArea(
        kiro::features::location_provider::MapType type) = 0;
    /* 18 */ virtual int getSweepTime() = 0;
    /* 19 */ virtual float getSweepArea() = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
