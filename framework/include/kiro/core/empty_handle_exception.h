#pragma once

#include <string>

#include "kiro/system/detail/exception_base.h"

namespace kiro {
namespace core {

/// Thrown by a feature or action handle that is asked to forward a call while it holds no
/// implementation, or one of another kind (for example a handle made by a failed fromAction or
/// fromFeature cast). The message names the handle and what it lacks, e.g. "MoveAction: the
/// handle holds no implementation".
/// @ingroup api_errors
class EmptyHandleException : public kiro::system::detail::ExceptionBase {
public:
    /// An exception with the given message.
    /// @param message The handle's name and what it lacks.
    explicit EmptyHandleException(const std::string& message) : ExceptionBase(message) {}
    /// Copies the message.
    EmptyHandleException(const EmptyHandleException&) = default;
    /// Releases the message.
    ~EmptyHandleException() override;
    /// The class name shown in what().
    /// @return "EmptyHandleException".
    std::string getName() const override;
};

}  // namespace core
}  // namespace kiro
