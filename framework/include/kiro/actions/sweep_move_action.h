#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"

namespace kiro {
namespace actions {
namespace detail {
class SweepMoveActionImpl;
}  // namespace detail

/// The action of a sweep: pause, resume, sweep map, covered area and duration. Each operation throws
/// kiro::core::EmptyHandleException when the handle holds no sweep implementation; the implementation's
/// exceptions pass unchanged (a request waits up to 30000 ms).
///
/// @threadsafety Every call blocks the calling thread until the controller's reply (any thread may
/// call, several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @ingroup api_sweep
class SweepMoveAction : public MoveAction {
public:
    /// An empty handle.
    SweepMoveAction();
    /// Shares the action's implementation, whatever its kind; the sweep operations check the kind
    /// when called.
    /// @param action The action to share.
    SweepMoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives a handle without implementation.
    explicit SweepMoveAction(boost::shared_ptr<detail::SweepMoveActionImpl> impl);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    SweepMoveAction(const SweepMoveAction& other);
    /// Shares the other handle's action.
    /// @param other The handle to copy.
    /// @return This handle.
    SweepMoveAction& operator=(const SweepMoveAction& other);
    /// Drops this handle's reference; the sweep goes on.
    ~SweepMoveAction();

    /// Checked conversion from a generic action. Does not throw or block.
    /// @param action The action to convert.
    /// @return A handle over the action's implementation when it is a SweepMoveActionImpl, else an
    /// empty handle.
    static SweepMoveAction fromAction(const kiro::core::Action& action);

    /// The stage of the sweep the controller reports.
    /// @return The controller's stage text, e.g. "SWEEP_SWEEPING" (asked also when the id is 0: a handle
    ///     holding the SDK's empty action is no sweep action and throws instead).
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns an empty text}
    std::string getStage() const;
    /// How long the sweep has run, as the controller counts it (its number, passed through).
    /// @return The run time.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns 0}
    int getRuntime() const;
    /// Asks the controller to pause the sweep (status ActionStatusPaused); returns on its reply.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns as on success}
    void pause() const;
    /// Asks the controller to continue a paused sweep; returns on its reply.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns as on success}
    void resume() const;
    /// The kinds of map the sweep offers, answered without a request.
    /// @return One kind: MapKindExploreMap.
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() const;
    /// The part of the sweep map (what the sweep has covered) inside an area.
    /// @param type The map type (e.g. MapTypeBitmap).
    /// @param area The area to fetch, in the map frame (metres).
    /// @return The map of the area.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors_not_found{30000}
    kiro::features::location_provider::Map getSweepMap(kiro::features::location_provider::MapType type,
                                                       kiro::core::RectangleF area) const;
    /// The bounding rectangle of the sweep map's known cells.
    /// @param type The map type.
    /// @return The area in the map frame, in metres.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns a rectangle with position and size 0}
    kiro::core::RectangleF getSweepKnownArea(kiro::features::location_provider::MapType type) const;
    /// How long this sweep has swept, as the controller counts it (its number, passed through).
    /// @return The sweep time.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns 0}
    int getSweepTime() const;
    /// The area this sweep has covered, as the controller reports it (square metres).
    /// @return The swept area.
    /// @blocks Up to 30000 ms (one request).
    /// @throws kiro::core::EmptyHandleException when the handle holds no sweep implementation.
    /// @request_errors{30000,it returns 0}
    float getSweepArea() const;
};

}  // namespace actions
}  // namespace kiro
