#pragma once

#include <cstdint>
#include <string>

namespace kiro {
namespace features {
namespace system_resource {

/// Identification of the device, as the controller reports it. A plain value; nothing throws.
class DeviceInfo {
public:
    DeviceInfo() : modelId_(0), manufacturerId_(0) {}

    std::string& deviceID() { return deviceID_; }
    std::string deviceID() const { return deviceID_; }
    std::int32_t& modelId() { return modelId_; }
    std::int32_t modelId() const { return modelId_; }
    std::string& modelName() { return modelName_; }
    std::string modelName() const { return modelName_; }
    std::int32_t& manufacturerId() { return manufacturerId_; }
    std::int32_t manufacturerId() const { return manufacturerId_; }
    std::string& manufacturerName() { return manufacturerName_; }
    std::string manufacturerName() const { return manufacturerName_; }
    std::string& hardwareVersion() { return hardwareVersion_; }
    std::string hardwareVersion() const { return hardwareVersion_; }
    std::string& softwareVersion() { return softwareVersion_; }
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
