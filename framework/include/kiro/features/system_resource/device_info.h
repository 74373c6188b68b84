#pragma once

#include <cstdint>
#include <string>

namespace kiro {
namespace features {
namespace system_resource {

/// Identification of the device, as the controller reports it. A plain value; nothing throws.
/// @ingroup api_system_resource
class DeviceInfo {
public:
    /// Empty texts and zero ids.
    DeviceInfo() : modelId_(0), manufacturerId_(0) {}

    /// @return Mutable access to the device id.
    std::string& deviceID() { return deviceID_; }
    /// @return The device id (serial), as the controller reports it.
    std::string deviceID() const { return deviceID_; }
    /// @return Mutable access to the model id.
    std::int32_t& modelId() { return modelId_; }
    /// @return The model id, the controller's number.
    std::int32_t modelId() const { return modelId_; }
    /// @return Mutable access to the model name.
    std::string& modelName() { return modelName_; }
    /// @return The model name.
    std::string modelName() const { return modelName_; }
    /// @return Mutable access to the manufacturer id.
    std::int32_t& manufacturerId() { return manufacturerId_; }
    /// @return The manufacturer id, the controller's number.
    std::int32_t manufacturerId() const { return manufacturerId_; }
    /// @return Mutable access to the manufacturer name.
    std::string& manufacturerName() { return manufacturerName_; }
    /// @return The manufacturer name.
    std::string manufacturerName() const { return manufacturerName_; }
    /// @return Mutable access to the hardware version.
    std::string& hardwareVersion() { return hardwareVersion_; }
    /// @return The hardware version text.
    std::string hardwareVersion() const { return hardwareVersion_; }
    /// @return Mutable access to the software version.
    std::string& softwareVersion() { return softwareVersion_; }
    /// @return The controller's software version text.
    std::string softwareVersion() const { return softwareVersion_; }

private:
    std::string deviceID_;
    std::int32_t modelId_;
    std::string modelName_;
    std::int32_t manufacturerId_;
    std::string manufacturerName_;
    std::string hardwareVersion_;
    std::string softwareVersion_;
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
