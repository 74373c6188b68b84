#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/direction.h"
#include "kiro/core/imu.h"
#include "kiro/core/line.h"
#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/rotation.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/region.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
class TeravineAsyncClient;
class TeravineAgentPlatformImpl;
}  // namespace detail

/// How an agent platform reaches the controller's REST service. The defaults are the safe ones: the
/// controller's certificate and host name are verified against the system's CA store, and plain HTTP
/// is refused.
/// @ingroup api_platforms
struct TeravineAgentTlsOptions {
    /// PEM file of the CA certificates to trust instead of the system store (e.g. the controller's own
    /// CA); empty: the system store.
    std::string caFile;
    /// Verify the controller's certificate chain and host name. Turning it off accepts any peer,
    /// including an impostor; every connection made so logs a warning.
    bool verifyPeer = true;
    /// Accept a host given as "http://..." (unencrypted). Off: such a host fails every request.
    bool allowPlainHttp = false;
};

/// The application's handle to one robot controller reached over its REST API (HTTPS).
///
/// Obtain it from connect(), which sends nothing: the first operation that sends a request is the
/// first contact with the controller. Copies share one implementation and one client; the last holder
/// (copy, feature handle, action or getAsyncClient() caller) to go stops the client's transfer thread.
///
/// Every operation other than connect, disconnect, getSDKVersion and getAsyncClient sends one request
/// (a few send none or several, as noted) and blocks the calling thread until the reply, at most
/// 30000 ms per request. They throw the exceptions of kiro/robot_platforms/exceptions.h:
/// RequestTimeOutException when the controller does not answer (the transfer gives up when no
/// connection is made within 10000 ms, or the whole reply has not come within 25000 ms, before the
/// caller's 30000 ms wait ends); ConnectionTimeOutException when that wait ends first (e.g. a call made
/// on the transfer thread); ConnectionFailException when the transfer got no usable reply (nothing
/// listening, connection refused or cut, TLS handshake or certificate refused); ConnectionLostException
/// once the platform is disconnected; and the class mapped from the HTTP status of an error reply
/// (HttpBadRequestException 400, HttpUnauthorizedException 401, HttpForbiddenException 403,
/// HttpNotFoundException 404 for operations whose reply is a bool or a grid map (getMap),
/// HttpGatewayTimeoutException 504, HttpInternalServerErrorException 500 and any other error status) or
/// ParseInvalidException for a reply body that does not hold the expected value. A 404 reply to an
/// operation with another result returns that result's default (0, empty, absent; the std::map that getPois
/// returns is empty too); one to an operation without a result returns as on success. Motion
/// operations return as soon as the controller accepted the motion; follow it through the returned
/// action.
///
/// After a 404: moveTo and the other calls that return a MoveAction (moveBy, rotate, backHome,
/// getCurrentAction, ...) return the empty action, which sends no request and reports
/// ActionStatusFinished at once (waitUntilDone returns at once); velocityControl and the sweep starts
/// (startSweep, sweepSpot, startRegionSweep, startFollowPathSweep, startFollowPathsSweep) return a handle
/// without implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
/// kiro::core::EmptyHandleException). On a running action, a status request answered 404 reads as
/// ActionStatusWaitingForStart, so Action::waitUntilDone, which has no overall limit, goes on polling
/// every 1000 ms for as long as the controller answers 404; the action's other requests read a 404 as
/// their default result (cancel, pause and resume as success), except SweepMoveAction::getSweepMap,
/// which throws HttpNotFoundException.
/// String arguments go out as the caller's bytes (the controller's tools write GBK): none is refused or
/// rewritten for its encoding.
///
/// Threads: any thread may call, also several at once (each call waits on its own). The replies are
/// delivered on the client's transfer thread; a call made there (inside a completion callback of the
/// asynchronous client) cannot complete and throws ConnectionTimeOutException after its 30000 ms.
/// Calling anything but getSDKVersion on an empty handle (default constructed) throws
/// kiro::core::EmptyHandleException.
///
/// Requests are REST calls under "/teravine/" on the controller. A word that becomes part of a path (a
/// diagnosis command or sensor topic given to the asynchronous client) is percent-encoded; a "/" in it
/// separates path segments, and a "." or ".." segment is refused with std::invalid_argument
/// before anything is sent. A reply body over 256 MiB is refused and the call fails. Units: positions in
/// metres and angles in radians in the map frame, unless a call says otherwise.
/// @threadsafety Safe to call from several threads at once, on one handle or on copies.
/// @ingroup api_platforms
class TeravineAgentPlatform {
public:
    /// An empty handle; every call but getSDKVersion throws kiro::core::EmptyHandleException. Use connect().
    TeravineAgentPlatform();
    /// Wraps a platform implementation (a handle made by connect() is the usual way).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit TeravineAgentPlatform(boost::shared_ptr<detail::TeravineAgentPlatformImpl> impl);
    /// Copies the handle; both share one client.
    /// @param other The handle to copy.
    TeravineAgentPlatform(const TeravineAgentPlatform& other);
    /// Makes this handle share `other`'s client (releasing its own).
    /// @param other The handle to copy.
    /// @return This handle.
    TeravineAgentPlatform& operator=(const TeravineAgentPlatform& other);
    /// Releases the handle; the last holder of the client stops its transfer thread.
    ~TeravineAgentPlatform();

    /// A new platform for the controller at `host` ("host" or "https://host"; "http://host" only with
    /// TeravineAgentTlsOptions::allowPlainHttp) and `port` (0 or less: the scheme's default). Verifies
    /// the controller's certificate and host name against the system's CA store. Sends no request and
    /// waits for nothing, so it reports no connection failure: an unreachable or untrusted controller
    /// shows in the first operation. Starts the client's transfer thread; throws only when that cannot
    /// be done (std::exception), leaving nothing behind. Every call makes a new, independent platform.
    /// @param host The controller: "host", "https://host" or (with allowPlainHttp only) "http://host".
    /// @param port TCP port (1 to 65535); 0 or less: the scheme's default (443 or 80).
    /// @return The platform (not yet in contact with the controller).
    /// @throws std::exception when the client's transfer thread cannot be started.
    /// @blocks No; sends nothing.
    static TeravineAgentPlatform connect(const std::string& host, int port);
    /// The same with explicit TLS settings (a CA file to trust, verification off, plain HTTP allowed).
    /// @param host The controller: "host", "https://host" or (with allowPlainHttp only) "http://host".
    /// @param port TCP port (1 to 65535); 0 or less: the scheme's default (443 or 80).
    /// @param options TLS and scheme settings; the defaults verify the peer and refuse plain HTTP.
    /// @return The platform (not yet in contact with the controller).
    /// @throws std::exception when the client's transfer thread cannot be started.
    /// @blocks No; sends nothing.
    static TeravineAgentPlatform connect(const std::string& host, int port,
                                         const TeravineAgentTlsOptions& options);

    /// Stops the client's transfer thread for good: requests still running are aborted and their callers
    /// get ConnectionLostException; every later request fails at once the same way. A second call does
    /// nothing. Waits only for the transfer thread's current step, never for the network.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks Only for the transfer thread's current step; never on the network.
    void disconnect() const;
    /// The version of this SDK (not of the robot base: see getMorlaVersion). Sends nothing; works also
    /// on an empty handle.
    /// @return "2.8.2_rtm".
    std::string getSDKVersion() const;
    /// The platform's client, shared by all its features (for the action factory and CompositeMapGetter).
    /// Its completion callbacks run on the client's transfer thread, where no blocking SDK call may be
    /// made.
    /// @return The client (it keeps the platform's transfer thread alive).
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    boost::shared_ptr<detail::TeravineAsyncClient> getAsyncClient() const;

    // ---- composite maps ----------------------------------------------------------------------------

    /// Reads the controller's map state (known area, explore map, walls, tracks, home dock, points of
    /// interest, points and image-feature maps, rectangle areas) into a new map, never empty: one request
    /// per layer, each waiting up to about 30 s. Throws the getter's exceptions (see CompositeMapGetter);
    /// for progress and cancellation use CompositeMapGetter over getAsyncClient() directly.
    /// @return The map (never null), one layer per part read.
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer a layer's
    ///     request (no connection within 10000 ms, or no whole reply within 25000 ms).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when the getter's wait for a layer (about
    ///     30 s) ends first (e.g. a call made on the transfer thread).
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer failed, and the other
    ///     exceptions of CompositeMapGetter.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks Up to 30000 ms per layer request (about ten requests).
    boost::shared_ptr<kiro::robot_platforms::objects::CompositeMap> getCompositeMap() const;

    /// Sets the robot's pose, then uploads each layer of `map` by its type and usage (explore grid,
    /// virtual walls and tracks, home dock, points of interest, points, image-features and rectangle-area
    /// maps; a layer of another type is passed over with a warning), then reads the explore map back once.
    /// Before the first request it checks what would stop the upload on the way: every explore grid (grid
    /// layer of usage "explore") must have dimensions that are not negative, at most
    /// kiro::system::util::maxGridCells() cells, and no more cells than that; otherwise nothing is sent.
    /// Text (names, tags, metadata, ids) is not checked: it goes out as the caller's bytes, GBK included.
    /// Once the pose is sent the upload can still stop part-way, with the earlier layers uploaded and the
    /// later ones not: on a transfer failure, or when the controller answers with an error status the
    /// pose, the explore grid, the walls, the home dock, the points of interest or the read-back. A pose
    /// answered false stops it before any layer, with a warning. Failures of the track, points,
    /// image-features and rectangle-area uploads and false results are logged as warnings and the upload goes
    /// on. No REST reply maps to "operation_fail", so a failed read-back is not retried.
    /// @param map The composite map (for example from CompositeMapReader::loadFile).
    /// @param pose The robot's pose on that map: position in metres, yaw in radians, map frame.
    /// @throws std::length_error when an explore grid fails the check above; nothing is sent.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when a request got no reply within
    ///     30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply.
    /// @throws kiro::robot_platforms::RequestTimeOutException when the transfer itself timed out.
    /// @throws kiro::robot_platforms::ConnectionLostException when the platform is disconnected.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException (or another class of an HTTP error
    ///     status, see the class) when the controller refuses a request that ends the upload.
    /// @throws kiro::robot_platforms::ParseInvalidException when a reply body does not hold the expected
    ///     value (e.g. the read-back's map).
    /// @throws kiro::robot_platforms::InvalidArgumentsException when the explore grid's map package
    ///     cannot be written.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks Up to 30000 ms per request; one request per uploaded layer plus the pose and read-back.
    void setCompositeMap(const kiro::robot_platforms::objects::CompositeMap& map,
                         const kiro::core::Pose& pose) const;

    // ---- artifact provider -------------------------------------------------------------------------

    /// The controller's rectangle areas of one usage.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @return The areas with their ids, oriented rectangles in metres (map frame) and metadata.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::artifact_provider::RectangleArea> getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Adds one rectangle area to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param area The area: oriented rectangle (segment and half width in metres, map frame), id and
    ///     metadata.
    /// @return The controller's answer: true when it stored the area.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                          const kiro::features::artifact_provider::RectangleArea& area) const;
    /// Adds rectangle areas to the list of `usage` in one request.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param areas The areas: oriented rectangles (segments and half widths in metres, map frame), ids and
    ///     metadata.
    /// @return The controller's answer: true when it stored the areas.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                           const std::vector<kiro::features::artifact_provider::RectangleArea>& areas) const;
    /// Removes the rectangle areas with the given ids from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param ids Ids of the entries to remove, as the controller assigned them (unknown ids are the
    ///     controller's affair).
    /// @return The controller's answer: true when it removed them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) const;
    /// Removes every rectangle area of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// The controller's lines (virtual walls or tracks) of one usage.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @return The lines, end points in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Adds one line to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Adds lines to the list of `usage` in one request; the request is sent also for an empty list.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it stored the lines.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                  const std::vector<kiro::core::Line>& lines) const;
    /// Removes the line with id `id` from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeLineById(kiro::features::artifact_provider::ArtifactUsage usage, std::uint32_t id) const;
    /// Removes every line of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Moves an existing line (named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it moved the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Moves existing lines (each named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2) or maintenance (3)
    ///     areas. Forbidden areas (4) have no REST path: that usage (or any other) throws
    ///     std::invalid_argument("usage") before anything is sent.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it moved the lines.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @throws std::invalid_argument ("usage") for a usage other than 0 to 3 (nothing sent).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                   const std::vector<kiro::core::Line>& lines) const;
    /// The virtual walls (the lines of usage 0).
    /// @return The walls, end points in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getWalls() const;
    /// Adds one virtual wall.
    /// @param wall The wall: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWall(const kiro::core::Line& wall) const;
    /// Adds virtual walls in one request. An empty list returns true without a request.
    /// @param walls The walls: end points in metres, map frame, each with its segment id.
    /// @return The controller's answer: true when it stored the walls.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWalls(const std::vector<kiro::core::Line>& walls) const;
    /// Removes the virtual wall with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWallById(std::uint32_t id) const;
    /// Removes every virtual wall.
    /// @return The controller's answer: true when no wall is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWalls() const;
    /// The areas in which the controller watches for differences between map and sensors.
    /// @return The areas; position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() const;
    /// Adds one map-discrepancy monitor area.
    /// @param area The area; position and size in metres, map frame.
    /// @return The controller's answer: true when it stored the area.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const;
    /// Adds map-discrepancy monitor areas in one request.
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it stored the areas.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes the given map-discrepancy monitor areas (matched by the controller).
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it removed them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes every map-discrepancy monitor area.
    /// @return The controller's answer: true when none is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMapDiscrepancyMonitorAreas() const;

    // ---- location provider -------------------------------------------------------------------------

    /// The map kinds this platform offers: always the explore map (kind 0) alone.
    /// @return A list holding MapKindExploreMap.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks No; answered without a request.
    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() const;
    /// Reads a map, or the part of it inside `area`, from the controller (GET locationprovider/map). Kind 60
    /// (operational map) is not kept by the controller: it is the explore map filtered around the virtual
    /// tracks with the filter settings of the robot configuration, so it takes three requests (explore map,
    /// robot configuration, virtual tracks). A configuration that is no JSON or holds no filter settings
    /// leaves the defaults; a filter setting of the wrong JSON kind (e.g. a string for the window size) is
    /// an error.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param area The part to read, in metres, map frame; an empty rectangle reads the whole map.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The map: cells, position in metres, resolution in metres per cell, timestamp.
    /// @throws std::runtime_error for kind 60 when a filter setting of the robot configuration has the wrong
    ///     JSON kind (the virtual tracks are then not read).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms per request (three for kind 60).
    kiro::features::location_provider::Map getMap(kiro::features::location_provider::MapType type,
                                                  kiro::core::RectangleF area,
                                                  kiro::features::location_provider::MapKind kind) const;
    /// Sends a map to the controller as a binary map package (POST locationprovider/map), in the form
    /// `type` names. Bitmap (0) sends a grid: a bitmap map's cells, or a points map's points rendered to
    /// a grid (see PointsMap); an image-features or rectangle-area map, which holds no grid, is refused.
    /// Points (1), image features (2) and rectangle area (3) send a map of that class and refuse a map of
    /// another class. These, an empty handle, a type outside 0 to 3 and a map that cannot be written in
    /// that form (e.g. a points map too large to render, as type 0) are refused before anything is sent.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took the map.
    /// @throws kiro::robot_platforms::InvalidArgumentsException when the map is refused as above (nothing
    ///     sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMap(const kiro::features::location_provider::Map& map,
                kiro::features::location_provider::MapType type,
                kiro::features::location_provider::MapKind kind, bool partially) const;
    /// Sends a map and the robot's pose on it in one request (POST locationprovider/mapandpose).
    /// @param pose The robot's pose on the new map: position in metres, yaw, pitch, roll in radians.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took both.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapAndPose(const kiro::core::Pose& pose, const kiro::features::location_provider::Map& map,
                       const kiro::features::location_provider::MapType& type,
                       const kiro::features::location_provider::MapKind& kind, bool partially) const;
    /// The bounding rectangle of the explored part of a map.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return Position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::RectangleF getKnownArea(kiro::features::location_provider::MapType type,
                                        kiro::features::location_provider::MapKind kind) const;
    /// Clears the explore map: the controller's grid (bitmap) map, MapKindExploreMap (kind 0); the same as
    /// clearMap(MapKindExploreMap), one DELETE of "locationprovider/map" with the kind as its body.
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap() const;
    /// Clears one of the controller's maps.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap(kiro::features::location_provider::MapKind kind) const;
    /// The robot's position.
    /// @return Position x, y, z in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Location getLocation() const;
    /// The robot's pose.
    /// @return Position in metres and yaw, pitch, roll in radians (yaw -pi to pi, counter-clockwise from the
    ///     map's x axis), map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Pose getPose() const;
    /// Tells the controller where the robot is (relocalizes it without moving).
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setPose(const kiro::core::Pose& pose) const;
    /// Whether the controller localizes the robot against the map.
    /// @return True when map localization is on.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapLocalization() const;
    /// Switches localization against the map on or off.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapLocalization(bool on) const;
    /// Whether the controller updates a map from the sensors while the robot moves.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return True when map updating is on for `kind`.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapUpdate(kiro::features::location_provider::MapKind kind) const;
    /// Switches updating of a map from the sensors on or off.
    /// @param on True to switch on, false to switch off.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapUpdate(bool on, kiro::features::location_provider::MapKind kind) const;
    /// How sure the controller is of the robot's pose.
    /// @return The controller's quality figure: higher is better; the scale is the controller's (no unit).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getLocalizationQuality() const;
    /// The position reported by the auxiliary localization source, with its uncertainty.
    /// @return The point: location in metres, map frame, and circular error probability in metres.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::location_provider::PointPDF getAuxLocation() const;
    /// Reads the home pose (where the robot returns to).
    /// @param[out] pose Receives the home pose (metres, radians, map frame) when there is one; left untouched
    ///     otherwise.
    /// @return True when the controller holds a home pose (then `pose` is set); false when it holds none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns false (no home
    ///     pose).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getHomePose(kiro::core::Pose& pose) const;
    /// Sets the home pose.
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setHomePose(kiro::core::Pose pose) const;
    /// The latest inertial reading, in the robot frame.
    /// @param[out] imu Receives the reading when there is one; left untouched otherwise.
    /// @return True when the controller reported a reading (then `imu` is set); false when it has none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns false (no
    ///     reading).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) const;

    // ---- motion planner (actions: see kiro/actions/move_action.h) ----------------------------------

    /// Starts a move to the target(s) along a path the controller plans.
    /// @param target Target position in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @param yaw Heading to end with, in radians (-pi to pi), map frame; used when options carry
    ///     MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) const;
    /// Starts a move to the target(s) along a path the controller plans.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @param yaw Heading to end with, in radians (-pi to pi), map frame; used when options carry
    ///     MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets,
                                     const kiro::features::motion_planner::MoveOptions& options,
                                     float yaw) const;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// @param target Target position in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const kiro::core::Location& target, bool appending,
                                     bool isMilestone) const;
    /// Starts a move to the target(s) with default options and no final heading; `appending` and
    /// `isMilestone` become the MoveOptionFlagAppending and MoveOptionFlagMilestone flags.
    /// @param targets Target positions in order, in metres, map frame.
    /// @param appending True to append the targets to the running move instead of replacing it.
    /// @param isMilestone True to mark the targets as milestones of the path.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                     bool isMilestone) const;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction,
                                     const kiro::features::motion_planner::MoveOptions& options) const;
    /// Starts a relative move in one of the controller's directions (default options when none are given).
    /// @param direction Direction code 0 to 3 of the relative move (passed through).
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveBy(const kiro::core::Direction& direction) const;
    /// Starts a move towards an angle relative to the robot's heading.
    /// @param theta Angle to turn and move towards, in radians, relative to the robot's heading.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The move's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction moveByTheta(float theta,
                                          const kiro::features::motion_planner::MoveOptions& options) const;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// @param rotation The heading to reach; yaw in radians (-pi to pi), counter-clockwise from the map's x
    ///     axis.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation,
                                       const kiro::features::motion_planner::MoveOptions& options) const;
    /// Starts a turn on the spot to an absolute heading in the map frame (default options when none are
    /// given).
    /// @param rotation The heading to reach; yaw in radians (-pi to pi), counter-clockwise from the map's x
    ///     axis.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotateTo(const kiro::core::Rotation& rotation) const;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// @param rotation The turn; yaw in radians, counter-clockwise positive.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation,
                                     const kiro::features::motion_planner::MoveOptions& options) const;
    /// Starts a turn on the spot by an angle relative to the current heading (default options when none are
    /// given).
    /// @param rotation The turn; yaw in radians, counter-clockwise positive.
    /// @return The turn's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction rotate(const kiro::core::Rotation& rotation) const;
    /// Starts a relocalization inside `area`: the robot searches its pose there (and may move, as the options
    /// allow).
    /// @param area Where the robot should be, in metres, map frame.
    /// @param options Longest recovery time and allowed movement; unset members are not sent.
    /// @return The relocalization's action; wait for it with waitUntilDone(), then read
    ///     getLocalizationQuality().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction recoverLocalization(
        const kiro::core::RectangleF& area,
        const kiro::features::motion_planner::RecoverLocalizationOptions& options) const;
    /// Starts a relocalization using the charging dock as reference.
    /// @return The relocalization's action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction recoverLocalizationByDock() const;
    /// Starts a velocity-control action: the robot then follows the velocities set through the action.
    /// @return The action; an empty handle when the controller started no velocity-control action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::VelocityControlMoveAction velocityControl() const;
    /// The action the controller is running now.
    /// @return The running action; an empty-action handle when none runs.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::actions::MoveAction getCurrentAction() const;
    /// Asks the controller to plan a path from the robot to `target`, without moving.
    /// @param target Target position in metres, map frame.
    /// @return The planned path, locations in metres, map frame, in the controller's order. (Over REST a
    ///     failed search is an HTTP error status, never the core platform's PathFindFailException; a 404
    ///     gives an empty path.)
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::motion_planner::Path searchPath(const kiro::core::Location& target) const;
    /// The robot's recently travelled track.
    /// @param count Number of most recent track points to read (> 0).
    /// @return The track's points in metres, map frame, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::motion_planner::Path getRobotTrack(int count) const;

    // ---- sweep motion planner ----------------------------------------------------------------------

    /// Starts a cleaning sweep; the controller chooses the area and the path.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startSweep() const;
    /// Starts a spot sweep around `spot`.
    /// @param spot Centre of the spot, in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) const;
    /// Starts going home (to the dock or the home pose).
    /// @param flag GoHomeFlagDock to end on the dock, GoHomeFlagNoDock to stop at the home pose.
    /// @return The go-home action.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns the empty action
    ///     (isEmpty() true), which sends no request and reports ActionStatusFinished at once.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws std::invalid_argument ("value") when `flag` is neither GoHomeFlagDock (0) nor GoHomeFlagNoDock
    ///     (1); nothing is sent.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction backHome(kiro::features::motion_planner::GoHomeFlag flag) const;
    /// The area swept so far by the current or last sweep.
    /// @return The controller's number as is, in square metres (not checked: any value the reply holds).
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    float getSweepArea() const;
    /// Starts a sweep of the given regions, each swept counts[i] times.
    /// @param regionIds Ids of the sweep regions to sweep, in order.
    /// @param counts How many times to sweep each region; same length as regionIds.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                    const std::vector<std::uint32_t>& counts) const;
    /// Adds a sweep region.
    /// @param region The region; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegion(const kiro::features::Region& region) const;
    /// Adds sweep regions in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegions(const std::vector<kiro::features::Region>& regions) const;
    /// Removes the sweep region with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegion(std::uint32_t id) const;
    /// Removes sweep regions by id in one request.
    /// @param ids Ids of the regions to remove.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegions(const std::vector<std::uint32_t>& ids) const;
    /// Replaces the sweep region with the same id.
    /// @param region The region; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegion(const kiro::features::Region& region) const;
    /// Replaces sweep regions (matched by id) in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegions(const std::vector<kiro::features::Region>& regions) const;
    /// The sweep regions stored on the controller.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::Region> getRegions() const;
    /// The regions of the sweep that is running.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::Region> getSweepingRegions() const;
    /// Starts a sweep that follows the given paths in order.
    /// @param paths The paths to follow, each a list of locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) const;
    /// Starts a sweep that follows one path.
    /// @param path The path to follow, locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a handle without
    ///     implementation (isEmpty() true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startFollowPathSweep(
        const kiro::features::motion_planner::Path& path) const;
    /// The path swept so far.
    /// @return The path, locations in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::motion_planner::Path getPaintedSweepPath() const;
    /// The paths swept so far, one per sweep segment.
    /// @return The paths, locations in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::motion_planner::Path> getPaintedSweepPaths() const;

    // ---- system resource ---------------------------------------------------------------------------

    /// The battery's charge.
    /// @return Charge in percent (0-100).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBatteryPercentage() const;
    /// Whether the battery is charging.
    /// @return True while charging.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getIsCharging() const;
    /// Whether external power (dock or cable) is connected.
    /// @return True when DC input is present.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getDcInConnected() const;
    /// The power state in one reading: DC input, docking, charging, battery percentage, sleep mode and power
    /// stage. One request: the core platform's fallback to the combined system resource reading does not
    /// exist over REST, so an error status of this request throws its class.
    /// @return The power state; battery in percent (0-100).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::PowerStatus getPowerStatus() const;
    /// Wakes the robot from hibernation.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void wakeUp() const;
    /// Puts the robot into hibernation (low power).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void hibernate() const;
    /// Temperature of the main board.
    /// @return Temperature in whole degrees Celsius, as the controller reports it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBoardTemperature() const;
    /// The version of the robot base ("Morla"), from its version record (GET systemresource/morlaversion);
    /// not the version of this SDK.
    /// @return The version text as the base's version record holds it (its timestamp is dropped).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getMorlaVersion() const;
    /// The latest laser scan.
    /// @return The scan: returns with distance in metres and angle in radians relative to the laser, the
    ///     laser pose (map frame) and a timestamp; not valid (isValid() false) when the reply's point data
    ///     was malformed.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns a scan without a
    ///     body (not valid, no points).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::LaserScan getLaserScan() const;
    /// Restarts a module of the controller.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @return The controller's answer: true when it started the restart.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool restartModule(kiro::features::system_resource::RestartMode mode) const;
    /// Sets a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @param[out] value New value of the parameter, as text.
    /// @return The controller's answer: true when it took the value.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setSystemParameter(const std::string& param, const std::string& value) const;
    /// Reads a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @return The value as text.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getSystemParameter(const std::string& param) const;
    /// Shuts down or restarts the robot base as `param` says.
    /// @param param What to do and when (the controller's shutdown parameters).
    /// @return The controller's answer: true when it accepted.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) const;
    /// The device's identification: id, model, manufacturer, hardware and software versions.
    /// @return The identification as the controller reports it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::DeviceInfo getDeviceInfo() const;
    /// The base's health: warning, error and fatal flags and the list of current errors.
    /// @return The health record.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::BaseHealthInfo getRobotHealth() const;
    /// Clears one health error.
    /// @param errorCode Code of the health error to clear (a BaseError::errorCode).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void clearRobotHealth(int errorCode) const;
    /// Configures the robot's network. Mode 1 needs a non-empty "ssid" option: without one the call returns
    /// false and sends nothing.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @param options Mode options by name (e.g. "ssid", "password"); sent unchanged. The password is not
    ///     logged by the SDK.
    /// @return The controller's answer; false without a request for mode 1 without "ssid".
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool configNetwork(kiro::features::system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) const;
    /// The robot's network state.
    /// @return Name/value pairs as the controller reports them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::NetworkStatus getNetworkStatus() const;
    /// Starts a heartbeat: the controller stops the robot when the heartbeat is not refreshed in time. The
    /// agent platform does not offer it: it fails at once with UnauthorizedRequestException (empty
    /// message), sending nothing.
    /// @param timeout Timeout of the heartbeat, in the controller's unit (the core platform sends it
    ///     unchanged; here it is not used).
    /// @return Never returns (the core platform returns the heartbeat's token).
    /// @throws kiro::robot_platforms::UnauthorizedRequestException always (not offered over REST).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks No; sends nothing.
    std::uint32_t startHeartbeat(int timeout) const;
    /// Refreshes the heartbeat `token`. The agent platform does not offer it: it fails at once with
    /// UnauthorizedRequestException (empty message), sending nothing.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException always (not offered over REST).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks No; sends nothing.
    void refreshHeartbeat(std::uint32_t token) const;
    /// Stops the heartbeat `token`. The agent platform does not offer it: it fails at once with
    /// UnauthorizedRequestException (empty message), sending nothing.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException always (not offered over REST).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks No; sends nothing.
    void stopHeartbeat(std::uint32_t token) const;
    /// Updates the controller's binary configuration.
    /// @param config The configuration as JSON; sent unchanged.
    /// @return The controller's answer: true when it applied the update.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool updateBinaryConfig(const Json::Value& config) const;
    /// Makes the robot give its voice response (an audible acknowledgement).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives success.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void voiceRespond() const;
    /// The controller's audit log of operations (who did what, when).
    /// @return The entries, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::system_resource::OperationAuditLog> getOperationAuditLogs() const;
    /// Sends a user-defined message over the robot's internal bus and reads the reply.
    /// @param payload The bytes to send (not null).
    /// @param payloadSize Number of bytes at payload (> 0).
    /// @param[out] response Receives the reply's payload bytes; cleared first.
    /// @return The reply's result value (the controller's).
    /// @throws kiro::robot_platforms::InvalidArgumentsException when `payload` is null or `payloadSize` is 0
    ///     (nothing sent).
    /// @throws kiro::robot_platforms::OperationFailException when the reply carries no payload.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 reads as a reply without payload (then
    ///     OperationFailException).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) const;

    // ---- requests of the platform itself (records of kiro/robot_platforms/detail/objects/) -----------

    /// The points of interest stored on the controller.
    /// @return The points by name; poses in metres and radians, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::map<std::string, kiro::robot_platforms::objects::PoseEntry> getPois() const;
    /// Replaces the controller's points of interest.
    /// @param pois Points of interest by name; each pose in metres and radians, map frame. Replaces the
    ///     controller's whole list.
    /// @return The controller's answer: true when it stored them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois) const;

    /// The current firmware version and the newest available one with its release date and change log.
    /// @return The update information.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::UpdateInfo getFirmwareInfo() const;
    /// Starts updating to the newest available firmware.
    /// @return The controller's answer: true when the update started.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool startFirmwareUpdate() const;
    /// Progress of a running firmware update.
    /// @return Step number, step count, step name, step progress and status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::UpdateProgress getFirmwareProgress() const;
    /// The scheduled tasks stored on the controller.
    /// @return The tasks.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<detail::objects::ScheduledTask> getScheduledTasks() const;
    /// Adds a scheduled task.
    /// @param task The task to store; the controller's fields as documented on ScheduledTask.
    /// @return The controller's answer: true when it stored the task.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addScheduledTask(const detail::objects::ScheduledTask& task) const;
    /// One scheduled task by id.
    /// @param id Id of the task.
    /// @return The task.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::ScheduledTask getScheduledTask(int id) const;
    /// Replaces the scheduled task with the same id.
    /// @param task The task to store; the controller's fields as documented on ScheduledTask.
    /// @return The task as the controller stored it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and gives the default result
    ///     (0, empty).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::ScheduledTask updateScheduledTask(const detail::objects::ScheduledTask& task) const;
    /// Deletes a scheduled task.
    /// @param id Id of the task.
    /// @return The controller's answer: true when it deleted the task.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpNotFoundException when the controller answers 404 (other error
    ///     statuses: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool deleteScheduledTask(int id) const;

    // ---- impact sensor ----------------------------------------------------------------------------

    /// The robot's impact sensors (bumpers, cliff sensors, sonars, wall sensors).
    /// @param[out] sensors Receives the sensor descriptions.
    /// @return Always true, with `sensors` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns true with no
    ///     sensors.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensors(std::vector<kiro::features::impact_sensor::ImpactSensorInfo>& sensors) const;
    /// Readings of the given sensors.
    /// @param sensorIds Ids of the sensors to read.
    /// @param[out] values Receives the readings (written only on success).
    /// @return True with `values` set. (The core platform returns false for an id list the controller
    ///     rejects; over REST a rejection is an HTTP error status and throws.)
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpBadRequestException when the controller rejects the request with
    ///     400 (other error statuses: see the class); a 404 is no error here and returns true with no
    ///     readings.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    /// Readings of every impact sensor.
    /// @param[out] values Receives the readings by sensor id.
    /// @return Always true, with `values` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpInternalServerErrorException when the controller answers 500 or an
    ///     unknown error status (others: see the class); a 404 is no error here and returns true with no
    ///     readings.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValues(std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    /// Reading of one sensor.
    /// @param sensorId Id of the sensor to read.
    /// @param[out] value Receives the reading (written only on success).
    /// @return True with `value` set. (The core platform returns false for an id the controller rejects;
    ///     over REST a rejection is an HTTP error status and throws.)
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionFailException when the transfer got no reply (no connection,
    ///     TLS refused).
    /// @throws kiro::robot_platforms::ConnectionLostException after disconnect().
    /// @throws kiro::robot_platforms::RequestTimeOutException when the controller does not answer: no
    ///     connection within 10000 ms, or no whole reply within 25000 ms.
    /// @throws kiro::robot_platforms::HttpBadRequestException when the controller rejects the request with
    ///     400 (other error statuses: see the class); a 404 is no error here and returns true with a
    ///     default reading.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValue(int sensorId, kiro::features::impact_sensor::ImpactSensorValue& value) const;

private:
    kiro::features::ArtifactProvider getArtifactProvider_() const;
    kiro::features::LocationProvider getLocationProvider_() const;
    kiro::features::MotionPlanner getMotionPlanner_() const;
    /// Throws UnauthorizedRequestException("Unauthorized request") when the platform's planner is no
    /// sweep motion planner.
    kiro::features::SweepMotionPlanner getSweepMotionPlanner_() const;
    kiro::features::SystemResource getSystemResource_() const;
    kiro::features::ImpactSensor getImpactSensor_() const;
    /// The implementation; EmptyHandleException for an empty handle.
    boost::shared_ptr<detail::TeravineAgentPlatformImpl> checkedImpl_() const;

    boost::shared_ptr<detail::TeravineAgentPlatformImpl> impl_;
};

}  // namespace robot_platforms
}  // namespace kiro
