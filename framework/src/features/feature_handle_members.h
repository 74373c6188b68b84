#pragma once

// The special members every feature handle has: default (empty), from any Feature, copy, from a
// pointer to its interface, assignment, destructor. `Base` is the handle's direct base.
#define KIRO_FEATURE_HANDLE_MEMBERS(Handle, Base, Interface)                \
    Handle::Handle() {}                                                     \
    Handle::Handle(const kiro::core::Feature& feature) : Base(feature) {}   \
    Handle::Handle(const Handle& other) : Base(other) {}                    \
    Handle::Handle(boost::shared_ptr<detail::Interface> impl)               \
        : Base(boost::shared_ptr<kiro::core::detail::FeatureImpl>(impl)) {} \
    Handle& Handle::operator=(const Handle& other) {                        \
        Base::operator=(other);                                             \
        return *this;                                                       \
    }                                                                       \
    Handle::~Handle() {}
