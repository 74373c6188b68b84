#pragma once

#include <boost/shared_ptr.hpp>

namespace kiro {
namespace system {

/// The pimpl handle behind the SDK's public facades (maps, laser scans, platform, features,
/// actions): one shared pointer to the implementation and nothing else.
///
/// Copies share the implementation: a change made through one handle is seen through every copy.
/// A default-constructed handle is empty. `I` is the facade deriving from this handle (it only
/// keeps handles of different facades distinct types); `Impl` is the implementation type, which
/// may be incomplete where the handle is copied or destroyed. Nothing here throws or blocks.
///
/// @threadsafety That of boost::shared_ptr: different handles (also copies of one another) may be
/// copied and released on different threads; one handle object must not be assigned while another
/// thread reads it. The implementation itself is not locked by the handle.
/// @ingroup api_core_types
template <class I, class Impl>
class ObjectHandle {
public:
    /// The implementation type the handle points to.
    typedef Impl ImplType;

    /// An empty handle.
    ObjectHandle() {}
    /// Takes (a reference to) the given implementation.
    /// @param impl The implementation to share; an empty pointer gives an empty handle.
    explicit ObjectHandle(boost::shared_ptr<Impl> impl) : impl_(impl) {}
    /// Shares the other handle's implementation.
    /// @param other The handle to copy.
    ObjectHandle(const ObjectHandle& other) : impl_(other.impl_) {}
    /// Drops this handle's reference and shares the other handle's implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    ObjectHandle& operator=(const ObjectHandle& other) {
        impl_ = other.impl_;
        return *this;
    }
    /// Drops this handle's reference; the implementation lives on while other handles share it.
    ~ObjectHandle() {}

    /// Whether the handle holds an implementation.
    /// @return True when the handle holds an implementation.
    bool hasImpl() const { return static_cast<bool>(impl_); }
    /// The shared pointer to the implementation.
    /// @return A copy of the pointer (empty for an empty handle).
    boost::shared_ptr<Impl> getImpl() const { return impl_; }

protected:
    /// The shared implementation; empty for an empty handle.
    boost::shared_ptr<Impl> impl_;
};

}  // namespace system
}  // namespace kiro
