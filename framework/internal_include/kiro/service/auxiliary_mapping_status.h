#pragma once

namespace kiro {
namespace service {

/// Mapping status of the auxiliary relocalization service. The controller owns the meaning of the
/// codes; the SDK passes them through unchanged as JSON integers, so the type names no enumerators
/// and keeps the fixed underlying type of its forward declaration.
enum AuxiliaryMappingStatus : int {};

}  // namespace service
}  // namespace kiro
