#pragma once

// The one road from a feature or action implementation to the controller: a client operation bound
// to its arguments (the completion callback left open), run through AsyncSynchronizer with the
// platform's error handler, blocking the calling thread.

#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/system/util/async_synchronizer.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// How long a feature or action request waits for the controller's reply.
const int kTeravineRequestTimeoutMs = 30000;

/// Starts `operation` (a callable taking the completion callback) and waits up to `timeoutMs` for its
/// completion. Returns the reply (nothing for T = void). Throws ConnectionTimeOutException when no reply
/// arrived in time and the exception TeravineErrorHandler maps an error code to; an exception of the
/// operation itself passes unchanged. Must not run on the client's IO thread (it delivers the reply).
template <class T, class Operation>
T teravineBlockingCall(int timeoutMs, const Operation& operation) {
    return kiro::system::util::AsyncSynchronizer<T, TeravineErrorHandler>::invoke(timeoutMs, operation);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
