#pragma once
// An internal event sent to the controller with free-form JSON arguments.

#include <json/value.h>

namespace kiro {
namespace features {

struct InternalEventMessage {
    int internalEvent = 0;
    Json::Value args;
};

}  // namespace features
}  // namespace kiro
