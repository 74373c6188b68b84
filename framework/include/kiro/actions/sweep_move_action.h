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
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class SweepMoveAction : public MoveAction {
public:
    SweepMoveAction();
    SweepMoveAction(const kiro::core::Action& action);  // NOLINT: a plain handle conversion
    explicit SweepMoveAction(boost::shared_ptr<detail::SweepMoveActionImpl> impl);
    SweepMoveAction(const SweepMoveAction& other);
    SweepMoveAction& operator=(const SweepMoveAction& other);
    ~SweepMoveAction();

    /// A handle over the action's implementation when it is a SweepMoveActionImpl, else empty.
    static SweepMoveAction fromAction(const kiro::core::Action& action);

    /// The stage the controller reports (e.g. "SWEEP_SWEEPING", "ActionComplete").
    std::string getStage() const;
    int getRuntime() const;
    void pause() const;
    void resume() const;
    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() const;
    kiro::features::location_provider::Map getSweepMap(kiro::features::location_provider::MapType type,
                                                       kiro::core::RectangleF area) const;
    kiro::core::RectangleF getSweepKnownArea(kiro::features::location_provider::MapType type) const;
    int getSweepTime() const;
    float getSweepArea() const;
};

}  // namespace actions
}  // namespace kiro
