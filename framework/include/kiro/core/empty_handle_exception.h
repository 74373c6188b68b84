#pragma once

#include <string>

#include "kiro/system/detail/exception_base.h"

namespace kiro {
namespace core {

/// Thrown by a feature or action handle that is asked to forward a call while it holds no
/// implementation, or one of another kind (for example a handle made by a failed fromAction or
/// fromFeature cast). The message names the handle and what it lacks.
class EmptyHandleException : public kiro::system::detail::ExceptionBase {
public:
    explicit EmptyHandleException(const std::string& message) : ExceptionBase(message) {}
    EmptyHandleException(const EmptyHandleException&) = default;
    ~EmptyHandleException() override;
    std::string getName() const override;
};

}  // namespace core
}  // namespace kiro
