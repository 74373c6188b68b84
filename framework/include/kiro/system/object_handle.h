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
/// may be incomplete where the handle is copied or destroyed.
///
/// Thread safety is that of boost::shared_ptr: handles may be copied and released on different
/// threads; the implementation itself is not locked. Nothing here throws.
template <class I, class Impl>
class ObjectHandle {
public:
    typedef Impl ImplType;

    /// An empty handle.
    ObjectHandle() {}
    /// Takes (a reference to) the given implementation; an empty pointer gives an empty handle.
    explicit ObjectHandle(boost::shared_ptr<Impl> impl) : impl_(impl) {}
    ObjectHandle(const ObjectHandle& other) : impl_(other.impl_) {}
    ObjectHandle& operator=(const ObjectHandle& other) {
        impl_ = other.impl_;
        return *this;
    }
    ~ObjectHandle() {}

    /// True when the handle holds an implementation.
    bool hasImpl() const { return static_cast<bool>(impl_); }
    /// A copy of the pointer to the implementation (empty for an empty handle).
    boost::shared_ptr<Impl> getImpl() const { return impl_; }

protected:
    boost::shared_ptr<Impl> impl_;
};

}  // namespace system
}  // namespace kiro
