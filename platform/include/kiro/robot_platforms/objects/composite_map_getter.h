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
/// Obtain the client with TeravineCorePlatform::getAsyncClient(). Everything runs on the calling thread;
/// replies arrive through the client's IO thread. Do not run it on that IO thread.
class CompositeMapGetter : private boost::noncopyable {
public:
    /// Decides how long each reply is waited for, receives the step names and can cancel the run. Its
    /// operations are called on the thread running getCompositeMap; make isCanceled safe to call while
    /// another thread sets the cancel state.
    class ProgressCallbackBase {
    public:
        ProgressCallbackBase(std::uint32_t retryCount, std::uint32_t waitTimeoutMs);
        virtual ~ProgressCallbackBase();
        /// True stops the run (checked before each step and before each wait of a reply). Base: false.
        virtual bool isCanceled();
        /// How many waits of how many milliseconds one reply may take; asked afresh for every request.
        /// Base: the constructor's values.
        virtual void getWaitParameters(std::uint32_t& retryCount, std::uint32_t& waitTimeoutMs);
        /// The name of the step about to run. Base: nothing.
        virtual void onStep(const std::string& step);

    protected:
        std::uint32_t retryCount_;
        std::uint32_t waitTimeoutMs_;
    };

    /// 300 waits of 100 ms per request (about 30 s), never canceled, no output.
    static ProgressCallbackBase defaultProgressCallback;

    /// `progressCb` (not owned; must outlive the getter) may be null for defaultProgressCallback.
    CompositeMapGetter(const boost::shared_ptr<detail::TeravineAsyncClient>& client,
                       ProgressCallbackBase* progressCb);
    ~CompositeMapGetter();

    /// Runs every step and returns the map, or an empty pointer when the callback canceled. Throws
    /// ConnectionTimeOutException ("connection timeout") when a reply did not come within the allowed
    /// waits, and the exception of kiro/robot_platforms/exceptions.h that an error reply maps to
    /// (except the unsupported ones above). A getter may run again.
    boost::shared_ptr<CompositeMap> getCompositeMap();

    /// The same without exceptions: on failure an empty pointer and `error` = "canceled.", the
    /// exception's what() text, or "unknown exception.".
    boost::shared_ptr<CompositeMap> tryGetCompositeMap(std::string& error);

private:
    boost::shared_ptr<detail::TeravineAsyncClient> client_;
    ProgressCallbackBase* progressCb_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
