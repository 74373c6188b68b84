#pragma once

#include <cstdint>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
class TeravineAsyncClient;
}  // namespace detail

namespace objects {

/// Reads the map state a robot controller holds into one CompositeMap, one request per step:
/// "known area of explore map", "explore map", "virtual walls", "virtual tracks", "home dock pose",
/// "points of interest", then (after asking for the map kinds) "uwb map" / "dbow map" / "marker map" for
/// each kind offered, then "rectangle area map". A step the controller does not serve (unsupported
/// command, HTTP 403 or 404) is skipped with its fallback (the grid, wall and track layers are then kept
/// with only their type and usage); any other failure ends the run with its exception.
///
/// Obtain the client with TeravineCorePlatform::getAsyncClient() or TeravineAgentPlatform::getAsyncClient()
/// (the HTTP statuses above come from the agent platform). Everything runs on the calling thread;
/// replies arrive through the client's IO thread. Do not run it on that IO thread.
/// @threadsafety One run at a time per getter.
/// @ingroup api_composite_maps
class CompositeMapGetter : private boost::noncopyable {
public:
    /// Decides how long each reply is waited for, receives the step names and can cancel the run. Its
    /// operations are called on the thread running getCompositeMap; make isCanceled safe to call while
    /// another thread sets the cancel state.
    class ProgressCallbackBase {
    public:
        /// @param retryCount Waits per reply (> 0).
        /// @param waitTimeoutMs Length of one wait, in milliseconds (> 0).
        ProgressCallbackBase(std::uint32_t retryCount, std::uint32_t waitTimeoutMs);
        /// Destroys the callback.
        virtual ~ProgressCallbackBase();
        /// True stops the run (checked before each step and before each wait of a reply). Base: false.
        /// @return True to stop the run.
        /// @thread Runs on the thread running getCompositeMap.
        virtual bool isCanceled();
        /// How many waits of how many milliseconds one reply may take; asked afresh for every request.
        /// Base: the constructor's values.
        /// @param[out] retryCount Waits per reply.
        /// @param[out] waitTimeoutMs Length of one wait, in milliseconds.
        /// @thread Runs on the thread running getCompositeMap.
        virtual void getWaitParameters(std::uint32_t& retryCount, std::uint32_t& waitTimeoutMs);
        /// The name of the step about to run. Base: nothing.
        /// @param step The step name, e.g. "explore map".
        /// @thread Runs on the thread running getCompositeMap.
        virtual void onStep(const std::string& step);

    protected:
        std::uint32_t retryCount_;  ///< Waits per reply given to the constructor.
        /// Length of one wait in milliseconds, given to the constructor.
        std::uint32_t waitTimeoutMs_;
    };

    /// 300 waits of 100 ms per request (about 30 s), never canceled, no output.
    static ProgressCallbackBase defaultProgressCallback;

    /// `progressCb` (not owned; must outlive the getter) may be null for defaultProgressCallback.
    /// @param client The platform's client (getAsyncClient() of either platform).
    /// @param progressCb The callback, or null for defaultProgressCallback.
    CompositeMapGetter(const boost::shared_ptr<detail::TeravineAsyncClient>& client,
                       ProgressCallbackBase* progressCb);
    /// Destroys the getter.
    ~CompositeMapGetter();

    /// Runs every step and returns the map, or an empty pointer when the callback canceled. Throws
    /// ConnectionTimeOutException ("connection timeout") when a reply did not come within the allowed
    /// waits, and the exception of kiro/robot_platforms/exceptions.h that an error reply maps to
    /// (except the unsupported ones above). A getter may run again.
    /// @return The map, or an empty pointer when canceled.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when a reply did not come within the allowed
    /// waits.
    /// @throws kiro::robot_platforms::OperationFailException (and the other classes of exceptions.h) when the
    /// controller refuses a step it serves.
    /// @blocks Up to retryCount * waitTimeoutMs per request (30000 ms by default), about ten requests.
    boost::shared_ptr<CompositeMap> getCompositeMap();

    /// The same without exceptions: on failure an empty pointer and `error` = "canceled.", the
    /// exception's what() text, or "unknown exception.".
    /// @param[out] error The failure text.
    /// @return The map, or an empty pointer on failure or cancel. Does not throw.
    /// @blocks As getCompositeMap.
    boost::shared_ptr<CompositeMap> tryGetCompositeMap(std::string& error);

private:
    boost::shared_ptr<detail::TeravineAsyncClient> client_;
    ProgressCallbackBase* progressCb_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
