#pragma once
// An internal event sent to the controller with free-form JSON arguments.

#include <json/value.h>

namespace kiro {
namespace features {

/// An internal event for the controller: an event number with free-form JSON arguments (JSON keys
/// "internalEvent" and "args"). A plain copyable value; the SDK sends both fields unchanged.
/// @ingroup api_diagnosis
struct InternalEventMessage {
    int internalEvent = 0;  ///< The controller's event number.
    Json::Value args;       ///< Arguments of the event; any JSON value (null when there are none).
};

}  // namespace features
}  // namespace kiro
