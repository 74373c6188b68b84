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
#include "kiro/core/robot_platform.h"
#include "kiro/core/rotation.h"
#include "kiro/core/sensor_types.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/region.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/system_event_provider.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
class TeravineAsyncClient;
}  // namespace detail

/// The application's handle to one robot controller reached over the TCP JSON protocol (port 1445).
///
/// Obtain it from connect(). Copies share one connection; the last copy (or feature handle, action or
/// composite map getter using it) to go closes the socket and joins the client's IO thread.
///
/// Every operation other than connect, disconnect, getSDKVersion and getAsyncClient sends one request
/// (a few send none or several, as noted) and blocks the calling thread until the reply, at most
/// 30000 ms per request. They throw the exceptions of kiro/robot_platforms/exceptions.h:
/// ConnectionTimeOutException when no reply came in time, ConnectionLostException /
/// ConnectionFailException once the connection is gone (there is no reconnect: every later call fails
/// at once), and the class mapped from the controller's error reply (UnsupportedCommandException,
/// OperationFailException, InvalidArgumentsException, ...). Motion operations return as soon as the
/// controller accepted the motion; follow it through the returned action.
/// String arguments go out as the caller's bytes (the controller's tools write GBK): none is refused or
/// rewritten for its encoding.
///
/// Errors: the controller's status words map to classes as follows: "unauthorized" to
/// UnauthorizedRequestException, "path_find_fail" to PathFindFailException, "unsupported_command" to
/// UnsupportedCommandException, "invalid_arguments" to InvalidArgumentsException, "out_of_resource" to
/// OutOfResourceException, "operation_fail" to OperationFailException, an unknown word to
/// ConnectionFailException; a reply whose result cannot be read throws ParseInvalidException. Each
/// operation below lists the exceptions it throws most; every request-sending operation may throw any
/// of these. Setters return the controller's answer: the reply's "code" read as a truth value (non-zero
/// is true), or a bare boolean reply. A reply {"code":0,"codestr":"done"} is a success that reads as
/// false; only the error words above throw.
///
/// Units: positions in metres and angles in radians in the map frame (angles counter-clockwise from
/// the x axis), times in milliseconds, unless a call says otherwise.
///
/// Threads: any thread may call, also several at once (each call waits on its own). A call made on the
/// client's own IO thread - inside a completion callback of the asynchronous client - cannot complete:
/// that thread is the one that would deliver the reply, so the call blocks for its full timeout and then
/// throws ConnectionTimeOutException. Calling anything but getSDKVersion on an empty handle (default
/// constructed) throws kiro::core::EmptyHandleException.
/// @threadsafety Safe to call from several threads at once, on one handle or on copies.
/// @ingroup api_platforms
class TeravineCorePlatform : public kiro::core::RobotPlatform {
public:
    /// An empty handle; every call but getSDKVersion throws kiro::core::EmptyHandleException. Use connect().
    TeravineCorePlatform();
    /// Wraps a platform implementation (a handle made by connect() is the usual way).
    /// @param impl The implementation; anything but a core platform implementation makes every call
    ///     throw kiro::core::EmptyHandleException.
    explicit TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl> impl);
    /// Copies the handle; both share one connection.
    /// @param other The handle to copy.
    TeravineCorePlatform(const TeravineCorePlatform& other);
    /// Makes this handle share `other`'s connection (releasing its own).
    /// @param other The handle to copy.
    /// @return This handle.
    TeravineCorePlatform& operator=(const TeravineCorePlatform& other);
    /// Releases the handle; the last holder of the connection closes the socket and joins the IO thread.
    virtual ~TeravineCorePlatform();

    /// Opens a new connection to the controller's TCP service and waits for it. Every call makes a new,
    /// independent platform; nothing (no thread, no socket) is left behind by a failed connect.
    /// @param host Host name or IPv4/IPv6 address of the controller.
    /// @param port TCP port of the controller's service (1 to 65535; the controller listens on 1445).
    /// @param timeoutMs Longest wait for the connection, in milliseconds (> 0).
    /// @return The connected platform.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when the connection was not made within
    ///     `timeoutMs`.
    /// @throws kiro::robot_platforms::ConnectionLostException when the attempt was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException (with the system's text) for any other
    ///     resolve or connect error, e.g. connection refused.
    /// @blocks Up to `timeoutMs` milliseconds.
    static TeravineCorePlatform connect(const std::string& host, int port, int timeoutMs);

    /// Closes the connection; requests still waiting and every later request fail at once (there is no
    /// reconnect: connect again for a new platform).
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks No; never waits on the network.
    void disconnect() const;
    /// The version of this SDK (not of the robot base: see getMorlaVersion). Sends nothing; works also
    /// on an empty handle.
    /// @return "2.8.2_rtm".
    std::string getSDKVersion() const;
    /// The platform's asynchronous client, for the action factory and CompositeMapGetter. Its
    /// completion callbacks run on the platform's IO thread, where no blocking SDK call may be made.
    /// @return The client, shared with the platform (it keeps the connection alive).
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    boost::shared_ptr<detail::TeravineAsyncClient> getAsyncClient() const;
    /// A new reader of the controller's system events over this platform's connection (see
    /// objects/system_event_provider.h). Sends nothing; every call makes a new provider.
    /// @param timeoutInSeconds Idle timeout of the provider's subscription on the controller, in seconds
    ///     (> 0).
    /// @return The provider; it shares the connection.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks No.
    objects::SystemEventProvider createSystemEventProvider(int timeoutInSeconds) const;

    // ---- composite maps ----------------------------------------------------------------------------

    /// Reads the controller's map state (known area, explore map, walls, tracks, home dock, points of
    /// interest, points and image-feature maps, rectangle areas) into a new map: one request per layer,
    /// each waiting up to 30000 ms. For progress and cancellation use CompositeMapGetter over
    /// getAsyncClient() directly.
    /// @return The map, one layer per part read.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when a layer's reply did not come in time.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is gone, and the other
    ///     exceptions of CompositeMapGetter.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks Up to 30000 ms per layer request (about ten requests).
    kiro::robot_platforms::objects::CompositeMap getCompositeMap() const;

    /// Sets the robot's pose, then uploads each layer of `map` by its type and usage (explore grid,
    /// virtual walls and tracks, home dock, points of interest, points, image-features and rectangle-area
    /// maps; a layer of another type is passed over with a warning), then reads the explore map back once.
    /// Before the first request it checks what would stop the upload on the way: every explore grid (grid
    /// layer of usage "explore") must have dimensions that are not negative, at most
    /// kiro::system::util::maxGridCells() cells, and no more cells than that; otherwise nothing is sent.
    /// Text (names, tags, metadata, ids) is not checked: it goes out as the caller's bytes, GBK included.
    /// Once the pose is sent the upload can still stop part-way, with the earlier layers uploaded and the
    /// later ones not: on a transport failure, or when the controller refuses with an error the pose, the
    /// explore grid, the walls, the home dock or points of interest (other than as unsupported) or the
    /// read-back. A pose answered false stops it before any layer, with a warning. Failures of the track,
    /// points, image-features and rectangle-area uploads, false results and an unsupported home-dock or
    /// points-of-interest request are logged as warnings and the upload goes on. The read-back is retried
    /// at most a few times while the controller answers "operation_fail".
    /// @param map The composite map (for example from CompositeMapReader::loadFile).
    /// @param pose The robot's pose on that map: position in metres, yaw in radians, map frame.
    /// @throws std::length_error when an explore grid fails the check above; nothing is sent.
    /// @throws kiro::robot_platforms::OperationFailException when the read-back keeps failing, or a
    ///     request that ends the upload fails so.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when a request got no reply within
    ///     30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or a
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::ParseInvalidException when a reply cannot be read (e.g. the
    ///     read-back's map).
    /// @throws kiro::robot_platforms::InvalidArgumentsException (or another class of the controller's
    ///     error words, see the class) when the controller refuses a request that ends the upload.
    /// @throws kiro::core::EmptyHandleException when the handle is empty.
    /// @blocks Up to 30000 ms per request; one request per uploaded layer plus the pose and read-back.
    void setCompositeMap(const kiro::robot_platforms::objects::CompositeMap& map,
                         const kiro::core::Pose& pose) const;

    // ---- artifact provider -------------------------------------------------------------------------

    /// The controller's rectangle areas of one usage (command "getrectangleareas").
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @return The areas with their ids, oriented rectangles in metres (map frame) and metadata.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::artifact_provider::RectangleArea> getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Adds one rectangle area to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param area The area: oriented rectangle (segment and half width in metres, map frame), id and
    ///     metadata.
    /// @return The controller's answer: true when it stored the area.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                          const kiro::features::artifact_provider::RectangleArea& area) const;
    /// Adds rectangle areas to the list of `usage` in one request.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param areas The areas: oriented rectangles (segments and half widths in metres, map frame), ids and
    ///     metadata.
    /// @return The controller's answer: true when it stored the areas.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                           const std::vector<kiro::features::artifact_provider::RectangleArea>& areas) const;
    /// Removes the rectangle areas with the given ids from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param ids Ids of the entries to remove, as the controller assigned them (unknown ids are the
    ///     controller's affair).
    /// @return The controller's answer: true when it removed them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) const;
    /// Removes every rectangle area of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// The controller's lines (virtual walls or tracks) of one usage.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @return The lines, end points in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Adds one line to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Adds lines to the list of `usage` in one request; the request is sent also for an empty list.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it stored the lines.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                  const std::vector<kiro::core::Line>& lines) const;
    /// Removes the line with id `id` from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeLineById(kiro::features::artifact_provider::ArtifactUsage usage, std::uint32_t id) const;
    /// Removes every line of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearLines(kiro::features::artifact_provider::ArtifactUsage usage) const;
    /// Moves an existing line (named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it moved the line.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLine(kiro::features::artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Moves existing lines (each named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it moved the lines.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                   const std::vector<kiro::core::Line>& lines) const;
    /// The virtual walls (the lines of usage 0).
    /// @return The walls, end points in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getWalls() const;
    /// Adds one virtual wall.
    /// @param wall The wall: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWall(const kiro::core::Line& wall) const;
    /// Adds virtual walls in one request. An empty list returns true without a request.
    /// @param walls The walls: end points in metres, map frame, each with its segment id.
    /// @return The controller's answer: true when it stored the walls.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWalls(const std::vector<kiro::core::Line>& walls) const;
    /// Removes the virtual wall with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWallById(std::uint32_t id) const;
    /// Removes every virtual wall.
    /// @return The controller's answer: true when no wall is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWalls() const;
    /// The areas in which the controller watches for differences between map and sensors.
    /// @return The areas; position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() const;
    /// Adds one map-discrepancy monitor area.
    /// @param area The area; position and size in metres, map frame.
    /// @return The controller's answer: true when it stored the area.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const;
    /// Adds map-discrepancy monitor areas in one request.
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it stored the areas.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes the given map-discrepancy monitor areas (matched by the controller).
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it removed them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes every map-discrepancy monitor area.
    /// @return The controller's answer: true when none is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// Reads a map, or the part of it inside `area`, from the controller (command "getmapdata"). Kind 60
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms per request (three for kind 60).
    kiro::features::location_provider::Map getMap(kiro::features::location_provider::MapType type,
                                                  kiro::core::RectangleF area,
                                                  kiro::features::location_provider::MapKind kind) const;
    /// Sends a map to the controller (command "setmapdata"). The map travels in the JSON form of its own
    /// class, tagged with that class; `type` goes beside it as given, not checked against the map.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMap(const kiro::features::location_provider::Map& map,
                kiro::features::location_provider::MapType type,
                kiro::features::location_provider::MapKind kind, bool partially) const;
    /// Sends a map and the robot's pose on it in one request (command "setmapandpose").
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapAndPose(const kiro::core::Pose& pose, const kiro::features::location_provider::Map& map,
                       kiro::features::location_provider::MapType type,
                       kiro::features::location_provider::MapKind kind, bool partially) const;
    /// The bounding rectangle of the explored part of a map.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return Position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::RectangleF getKnownArea(kiro::features::location_provider::MapType type,
                                        kiro::features::location_provider::MapKind kind) const;
    /// Clears the explore map (kind 0).
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap() const;
    /// Clears one of the controller's maps.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap(kiro::features::location_provider::MapKind kind) const;
    /// The robot's position.
    /// @return Position x, y, z in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Location getLocation() const;
    /// The robot's pose.
    /// @return Position in metres and yaw, pitch, roll in radians (yaw -pi to pi, counter-clockwise from the
    ///     map's x axis), map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Pose getPose() const;
    /// Tells the controller where the robot is (relocalizes it without moving).
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setPose(const kiro::core::Pose& pose) const;
    /// Whether the controller localizes the robot against the map.
    /// @return True when map localization is on.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapLocalization() const;
    /// Switches localization against the map on or off.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapLocalization(bool on) const;
    /// Whether the controller updates a map from the sensors while the robot moves.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return True when map updating is on for `kind`.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapUpdate(kiro::features::location_provider::MapKind kind) const;
    /// Switches updating of a map from the sensors on or off.
    /// @param on True to switch on, false to switch off.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapUpdate(bool on, kiro::features::location_provider::MapKind kind) const;
    /// Whether loop closure (correcting the map when the robot revisits a place) is on.
    /// @return True when loop closure is on.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getLoopClosure() const;
    /// Switches loop closure on or off.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setLoopClosure(bool on) const;
    /// How sure the controller is of the robot's pose.
    /// @return The controller's quality figure: higher is better; the scale is the controller's (no unit).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getLocalizationQuality() const;
    /// The position reported by the auxiliary localization source, with its uncertainty.
    /// @return The point: location in metres, map frame, and circular error probability in metres.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::location_provider::PointPDF getAuxLocation() const;
    /// Reads the home pose (where the robot returns to).
    /// @param[out] pose Receives the home pose (metres, radians, map frame) when there is one; left untouched
    ///     otherwise.
    /// @return True when the controller holds a home pose (then `pose` is set); false when it holds none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getHomePose(kiro::core::Pose& pose) const;
    /// Sets the home pose.
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setHomePose(kiro::core::Pose pose) const;
    /// State of one auxiliary localization source.
    /// @param source The auxiliary localization source (the controller's number).
    /// @return Whether the source is supported, may update the map, and the age of its last report in
    ///     seconds.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        kiro::features::location_provider::AuxLocalizationSource source) const;
    /// The latest inertial reading, in the robot frame.
    /// @param[out] imu Receives the reading when there is one; left untouched otherwise.
    /// @return True when the controller reported a reading (then `imu` is set); false when it has none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) const;
    /// The points of interest stored on the controller.
    /// @return The points by name; poses in metres and radians, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::map<std::string, kiro::robot_platforms::objects::PoseEntry> getPois() const;
    /// Replaces the controller's points of interest.
    /// @param pois Points of interest by name; each pose in metres and radians, map frame. Replaces the
    ///     controller's whole list.
    /// @return The controller's answer: true when it stored them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois) const;

    // ---- motion planner (actions: see kiro/actions/move_action.h) ----------------------------------

    /// Starts a move to the target(s) along a path the controller plans.
    /// @param target Target position in metres, map frame.
    /// @param options Options of the motion; unset optionals are not sent.
    /// @param yaw Heading to end with, in radians (-pi to pi), map frame; used when options carry
    ///     MoveOptionFlagWithYaw.
    /// @return The move's action; follow it with waitUntilDone() or getStatus().
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction recoverLocalizationByDock() const;
    /// Starts a velocity-control action: the robot then follows the velocities set through the action.
    /// @return The action; an empty handle when the controller started no velocity-control action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::VelocityControlMoveAction velocityControl() const;
    /// The action the controller is running now.
    /// @return The running action; an empty-action handle when none runs.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::actions::MoveAction getCurrentAction() const;
    /// Asks the controller to plan a path from the robot to `target`, without moving.
    /// @param target Target position in metres, map frame.
    /// @return The planned path, locations in metres, map frame, in the controller's order.
    /// @throws kiro::robot_platforms::PathFindFailException when the controller reports that it found no
    ///     path.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::motion_planner::Path searchPath(const kiro::core::Location& target) const;
    /// The robot's recently travelled track.
    /// @param count Number of most recent track points to read (> 0).
    /// @return The track's points in metres, map frame, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegion(const kiro::features::Region& region) const;
    /// Adds sweep regions in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegions(const std::vector<kiro::features::Region>& regions) const;
    /// Removes the sweep region with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegion(std::uint32_t id) const;
    /// Removes sweep regions by id in one request.
    /// @param ids Ids of the regions to remove.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegions(const std::vector<std::uint32_t>& ids) const;
    /// Replaces the sweep region with the same id.
    /// @param region The region; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegion(const kiro::features::Region& region) const;
    /// Replaces sweep regions (matched by id) in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegions(const std::vector<kiro::features::Region>& regions) const;
    /// The sweep regions stored on the controller.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::Region> getRegions() const;
    /// The regions of the sweep that is running.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::motion_planner::Path getPaintedSweepPath() const;
    /// The paths swept so far, one per sweep segment.
    /// @return The paths, locations in metres, map frame.
    /// @throws kiro::robot_platforms::UnauthorizedRequestException ("Unauthorized request") when the
    ///     platform's motion planner is no sweep motion planner (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::features::motion_planner::Path> getPaintedSweepPaths() const;

    // ---- system resource ---------------------------------------------------------------------------

    /// The battery's charge.
    /// @return Charge in percent (0-100).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBatteryPercentage() const;
    /// Whether the battery is charging.
    /// @return True while charging.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getIsCharging() const;
    /// Whether external power (dock or cable) is connected.
    /// @return True when DC input is present.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getDcInConnected() const;
    /// The power state in one reading: DC input, docking, charging, battery percentage, sleep mode and power
    /// stage. A controller that refuses the power-status command (UnsupportedCommandException) is asked for
    /// its system resource reading instead, which fills DC input, charging and battery only (the rest stays
    /// unknown): then two requests.
    /// @return The power state; battery in percent (0-100).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms per request (two when the fallback is used).
    kiro::features::system_resource::PowerStatus getPowerStatus() const;
    /// Wakes the robot from hibernation.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void wakeUp() const;
    /// Puts the robot into hibernation (low power).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void hibernate() const;
    /// Temperature of the main board.
    /// @return Temperature in whole degrees Celsius (truncated toward zero).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getBoardTemperature() const;
    /// The version of the robot base ("Morla"), from its version record (command "getmorlaversion"); not
    /// the version of this SDK.
    /// @return The version text as the base's version record holds it (its timestamp is dropped).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getMorlaVersion() const;
    /// The latest laser scan.
    /// @return The scan: returns with distance in metres and angle in radians relative to the laser, the
    ///     laser pose (map frame) and a timestamp; not valid (isValid() false) when the reply's point data
    ///     was malformed.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::LaserScan getLaserScan() const;
    /// Restarts a module of the controller.
    /// @param mode The controller's mode number, passed through unchanged.
    /// @return The controller's answer: true when it started the restart.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool restartModule(kiro::features::system_resource::RestartMode mode) const;
    /// Sets a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @param value New value of the parameter, as text.
    /// @return The controller's answer: true when it took the value.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setSystemParameter(const std::string& param, const std::string& value) const;
    /// Reads a system parameter of the controller.
    /// @param param Name of the system parameter (the controller's name).
    /// @return The value as text.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::string getSystemParameter(const std::string& param) const;
    /// Shuts down or restarts the robot base as `param` says.
    /// @param param What to do and when (the controller's shutdown parameters).
    /// @return The controller's answer: true when it accepted.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool shutdownTessan(const kiro::core::TessanShutdownParam& param) const;
    /// The device's identification: id, model, manufacturer, hardware and software versions.
    /// @return The identification as the controller reports it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::DeviceInfo getDeviceInfo() const;
    /// The base's health: warning, error and fatal flags and the list of current errors.
    /// @return The health record.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::BaseHealthInfo getRobotHealth() const;
    /// Clears one health error.
    /// @param errorCode Code of the health error to clear (a BaseError::errorCode).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool configNetwork(kiro::features::system_resource::NetworkMode mode,
                       const std::map<std::string, std::string>& options) const;
    /// The robot's network state.
    /// @return Name/value pairs as the controller reports them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::NetworkStatus getNetworkStatus() const;
    /// Starts a heartbeat: the controller stops the robot when the heartbeat is not refreshed in time.
    /// @param timeout Timeout of the heartbeat: sent unchanged as the "timeout" number of the "heartbeat"
    ///     command, in the controller's unit; the SDK gives it none, converts nothing and times no refresh
    ///     (call refreshHeartbeat yourself, sooner than the controller's timeout).
    /// @return The token to refresh and stop this heartbeat with.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::uint32_t startHeartbeat(int timeout) const;
    /// Refreshes the heartbeat `token`.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void refreshHeartbeat(std::uint32_t token) const;
    /// Stops the heartbeat `token`.
    /// @param token The token startHeartbeat returned.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void stopHeartbeat(std::uint32_t token) const;
    /// Updates the controller's binary configuration.
    /// @param config The configuration as JSON; sent unchanged.
    /// @return The controller's answer: true when it applied the update.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool updateBinaryConfig(const Json::Value& config) const;
    /// Makes the robot give its voice response (an audible acknowledgement).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void voiceRespond() const;
    /// Reads the firmware file at `path` and sends it to the controller to start an upgrade. A file that is
    /// missing, unreadable or empty is refused before anything is sent.
    /// @param path Path of the firmware image file on this computer.
    /// @throws kiro::robot_platforms::InvalidArgumentsException when the file is missing, unreadable or empty
    ///     (nothing sent).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void startFwUpgrade(const std::string& path) const;
    /// Publishes sensor data on one of the controller's topics.
    /// @param topic Topic to publish on (the controller's name).
    /// @param dataType Type name of the data (the controller's name).
    /// @param data The sensor data as JSON; sent unchanged.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void publishSensorData(const std::string& topic, const std::string& dataType, Json::Value data) const;
    /// The controller's audit log of operations (who did what, when).
    /// @return The entries, in the controller's order.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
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
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int sendAndRecvUserDefinedCbusMessage(const std::uint8_t* payload, std::uint32_t payloadSize,
                                          std::vector<std::uint8_t>& response) const;
    /// Starts the lidar's automatic adjustment.
    /// @return The controller's answer to the request.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() const;
    /// State of the lidar's automatic adjustment.
    /// @return The controller's state number.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::features::system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() const;
    /// Keeps the result of the lidar's automatic adjustment.
    /// @return The controller's answer: true when it kept the result.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool acceptLidarTweakResult() const;
    /// Discards the result of the lidar's automatic adjustment.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void resetLidarTweakResult() const;
    /// Cancels a running automatic lidar adjustment.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    void cancelLidarTweak() const;
    /// The sensors that are currently masked (disabled).
    /// @return The masked sensors with their mask settings.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::DisabledSensorMaskData> getDisabledSensorsMaskData() const;
    /// Masks or unmasks sensors.
    /// @param masks Sensor mask settings to apply.
    /// @return The controller's answer: true when it applied the masks.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setSensorsMaskCtrlData(const std::vector<kiro::core::SensorMaskCtrlData>& masks) const;

    // ---- firmware update (records of kiro/robot_platforms/detail/objects/update_info.h) ------------

    /// The current firmware version and the newest available one with its release date and change log.
    /// @return The update information.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::UpdateInfo getFirmwareInfo() const;
    /// Starts updating to the newest available firmware.
    /// @return The controller's answer: true when the update started.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool startFirmwareUpdate() const;
    /// Progress of a running firmware update.
    /// @return Step number, step count, step name, step progress and status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    detail::objects::UpdateProgress getFirmwareProgress() const;

    // ---- impact sensor and statistics --------------------------------------------------------------

    /// The robot's impact sensors (bumpers, cliff sensors, sonars, wall sensors).
    /// @param[out] sensors Receives the sensor descriptions.
    /// @return Always true, with `sensors` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensors(std::vector<kiro::features::impact_sensor::ImpactSensorInfo>& sensors) const;
    /// Readings of the given sensors.
    /// @param sensorIds Ids of the sensors to read.
    /// @param[out] values Receives the readings (written only on success).
    /// @return True with `values` set; false (values untouched) when the controller rejected the id list
    ///     (invalid arguments).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValuesById(const std::vector<int>& sensorIds,
                             std::vector<kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    /// Readings of every impact sensor.
    /// @param[out] values Receives the readings by sensor id.
    /// @return Always true, with `values` set; failures throw.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValues(std::map<int, kiro::features::impact_sensor::ImpactSensorValue>& values) const;
    /// Reading of one sensor.
    /// @param sensorId Id of the sensor to read.
    /// @param[out] value Receives the reading (written only on success).
    /// @return True with `value` set; false (value untouched) when the controller rejected the id (invalid
    ///     arguments).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply cannot be read as the result.
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getSensorValue(int sensorId, kiro::features::impact_sensor::ImpactSensorValue& value) const;
    /// Robot statistic 0 (the controller's statistics option 0), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero. (A reply whose result is null is no reply: the call then throws
    /// ConnectionTimeOutException.)
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is no number or boolean (a
    ///     string, array or object), or does not fit a signed 32-bit integer.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply's status ("code") cannot be
    ///     read; a result of the wrong kind throws std::runtime_error (above).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getStatistic0() const;
    /// Robot statistic 1 (the controller's statistics option 1), read as a real number: true reads 1, false
    /// 0. (A reply whose result is null is no reply: the call then throws ConnectionTimeOutException.)
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is no number or boolean (a
    ///     string, array or object).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply's status ("code") cannot be
    ///     read; a result of the wrong kind throws std::runtime_error (above).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    double getStatistic1() const;
    /// Robot statistic 2 (the controller's statistics option 2), read as a real number: true reads 1, false
    /// 0. (A reply whose result is null is no reply: the call then throws ConnectionTimeOutException.)
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is no number or boolean (a
    ///     string, array or object).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply's status ("code") cannot be
    ///     read; a result of the wrong kind throws std::runtime_error (above).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    double getStatistic2() const;
    /// Robot statistic 3 (the controller's statistics option 3), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero. (A reply whose result is null is no reply: the call then throws
    /// ConnectionTimeOutException.)
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is no number or boolean (a
    ///     string, array or object), or does not fit a signed 32-bit integer.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws kiro::robot_platforms::ConnectionLostException when the connection was reset or aborted.
    /// @throws kiro::robot_platforms::ConnectionFailException when the connection is closed or failed, or the
    ///     reply's status word is unknown.
    /// @throws kiro::robot_platforms::OperationFailException when the controller refuses the request (other
    ///     refusals: see the class).
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply's status ("code") cannot be
    ///     read; a result of the wrong kind throws std::runtime_error (above).
    /// @throws kiro::core::EmptyHandleException when the handle is empty (not made by connect).
    /// @blocks Up to 30000 ms (one request to the controller).
    int getStatistic3() const;

private:
    kiro::features::ArtifactProvider getArtifactProvider_() const;
    kiro::features::LocationProvider getLocationProvider_() const;
    kiro::features::MotionPlanner getMotionPlanner_() const;
    /// Throws UnauthorizedRequestException("Unauthorized request") when the platform's planner is no
    /// sweep motion planner.
    kiro::features::SweepMotionPlanner getSweepMotionPlanner_() const;
    kiro::features::SystemResource getSystemResource_() const;
    kiro::features::ImpactSensor getImpactSensor_() const;
    kiro::features::StatisticsProvider getStatisticsProvider_() const;
};

}  // namespace robot_platforms
}  // namespace kiro
