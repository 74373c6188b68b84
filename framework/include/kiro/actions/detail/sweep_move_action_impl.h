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
/// Applications use kiro::actions::SweepMoveAction, which documents waits and exceptions.
/// @ingroup api_sweep
class SweepMoveActionImpl : public MoveActionImpl {
public:
    /// Releases the implementation; the sweep goes on.
    ~SweepMoveActionImpl() override;
    /// See SweepMoveAction::pause.
    /* 13 */ virtual void pause() = 0;
    /// See SweepMoveAction::resume.
    /* 14 */ virtual void resume() = 0;
    /// See SweepMoveAction::getAvailableMaps.
    /// @return The map kinds the sweep offers.
    /* 15 */ virtual std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() = 0;
    /// See SweepMoveAction::getSweepMap.
    /// @param type The map type.
    /// @param area The area to fetch, in the map frame (metres).
    /// @return The sweep map of the area.
    /* 16 */ virtual kiro::features::location_provider::Map getSweepMap(
        kiro::features::location_provider::MapType type, kiro::core::RectangleF area) = 0;
    /// See SweepMoveAction::getSweepKnownArea.
    /// @param type The map type.
    /// @return The known area, in the map frame (metres).
    /* 17 */ virtual kiro::core::RectangleF getSweepKnownArea(
        kiro::features::location_provider::MapType type) = 0;
    /// See SweepMoveAction::getSweepTime.
    /// @return The sweep time as the controller counts it.
    /* 18 */ virtual int getSweepTime() = 0;
    /// See SweepMoveAction::getSweepArea.
    /// @return The swept area, in square metres.
    /* 19 */ virtual float getSweepArea() = 0;
};

}  // namespace detail
}  // namespace actions
}  // namespace kiro
