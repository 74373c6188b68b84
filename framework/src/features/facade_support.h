#pragma once

// Shared by the feature and action handles: the cast from the stored base pointer to the interface
// a handle needs, failing with a clear exception instead of a null dereference.

#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/core/empty_handle_exception.h"

namespace kiro {
namespace core {
namespace detail {

[[noreturn]] void throwEmptyHandle(const char* handle, const char* interfaceName, bool holdsOther);

/// The handle's implementation as `Target`; throws EmptyHandleException when there is none or it is
/// of another kind. The returned pointer keeps the implementation alive for the call.
template <class Target, class Source>
boost::shared_ptr<Target> implAs(const boost::shared_ptr<Source>& impl, const char* handle,
                                 const char* interfaceName) {
    boost::shared_ptr<Target> target = boost::dynamic_pointer_cast<Target>(impl);
    if (!target) throwEmptyHandle(handle, interfaceName, static_cast<bool>(impl));
    return target;
}

}  // namespace detail
}  // namespace core
}  // namespace kiro
