// Defaults and copies of the plain platform records.

#include <gtest/gtest.h>

#include "kiro/features/impact_sensor/impact_sensor_info.h"
#include "kiro/features/location_provider/point_pdf.h"
#include "kiro/features/system_resource/base_health_info.h"
#include "kiro/features/system_resource/device_info.h"
#include "kiro/robot_platforms/detail/objects/sensor_installation_config.h"
#include "kiro/robot_platforms/detail/objects/teravine_morla_version_info.h"
#include "kiro/robot_platforms/detail/objects/update_info.h"

namespace {

using namespace kiro::features;

// Unset codes read −1, and the other numeric fields start at 0. The exception is BaseError's
// component, which defaults to 1.
TEST(PlatformRecords, DefaultsMarkUnsetCodesWithMinusOne) {
    system_resource::BaseError error;
    EXPECT_EQ(error.id, 0);
    EXPECT_EQ(error.component, 1);
    EXPECT_EQ(error.componentErrorType, -1);
    EXPECT_EQ(error.componentErrorDeviceId, -1);
    EXPECT_EQ(error.componentErrorCode, 0);

    system_resource::DeviceInfo device;
    EXPECT_EQ(device.modelId(), 0);
    EXPECT_EQ(device.deviceID(), "");

    kiro::robot_platforms::detail::objects::UpdateProgress progress;
    EXPECT_EQ(progress.current_step, 0);
    EXPECT_EQ(progress.current_step_progess, 0u);
    EXPECT_EQ(kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo().timestamp, 0u);

    // A default PointPDF has id 0 and a zero radius.
    location_provider::PointPDF point;
    EXPECT_EQ(point.id, 0u);
    EXPECT_EQ(point.circular_error_probability, 0.0f);
}

TEST(PlatformRecords, HealthCopyKeepsErrorsAndEmptyOptionals) {
    system_resource::BaseHealthInfo health;
    health.hasError = true;
    health.baseError.resize(2);
    health.baseError[1].message = "lidar";
    health.hasLidarDisconnected = true;
    // Copying BaseHealthInfo copies the error vector entry by entry and keeps each optional's
    // state. An unset optional stays uninitialized, and a set one keeps its value.
    system_resource::BaseHealthInfo copy = health;
    ASSERT_EQ(copy.baseError.size(), 2u);
    EXPECT_EQ(copy.baseError[1].message, "lidar");
    EXPECT_FALSE(copy.hasSystemEmergencyStop.is_initialized());
    EXPECT_TRUE(copy.hasLidarDisconnected.get());
}

TEST(PlatformRecords, SensorKindNumbersOfCoreSensorTypes) {
    struct Row {
        kiro::core::SensorType type;
        int kind;
    };
    // Bumper, cliff, sonar and wall sensor map to kinds 0 to 3. Depth camera and unknown map to
    // −1.
    for (const Row& row :
         {Row{kiro::core::SensorTypeBumper, 0}, Row{kiro::core::SensorTypeCliff, 1},
          Row{kiro::core::SensorTypeSonar, 2}, Row{kiro::core::SensorTypeWallSensor, 3},
          Row{kiro::core::SensorTypeDepthCamera, -1}, Row{kiro::core::SensorTypeUnknown, -1}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(impact_sensor::coreSensorTypeToKind(row.type), row.kind);
    }
    EXPECT_EQ(impact_sensor::kindToCoreSensorType(3), kiro::core::SensorTypeWallSensor);
    // The reverse mapping gives SensorTypeUnknown for kinds outside 0 to 3, including negative
    // ones.
    EXPECT_EQ(impact_sensor::kindToCoreSensorType(4), kiro::core::SensorTypeUnknown);
    EXPECT_EQ(impact_sensor::kindToCoreSensorType(-7), kiro::core::SensorTypeUnknown);
}

TEST(PlatformRecords, SensorInstallationConfigTakesInversionBeforeTheHeights) {
    // The arguments are: filter flag, morphology flag, pose, inversion, then the minimum and
    // maximum heights. bool and float convert implicitly into each other, so a call with the order
    // swapped would still compile, and only the field checks below reveal it.
    kiro::robot_platforms::detail::objects::SensorInstallationConfig config(
        true, false, kiro::core::Pose(kiro::core::Location(1, 0, 0)), true, 0.25f, 1.5f);
    EXPECT_TRUE(config.enable_use_filter);
    EXPECT_FALSE(config.enable_use_morphology_filter);
    EXPECT_TRUE(config.inversion);
    EXPECT_EQ(config.min_filter_height, 0.25f);
    EXPECT_EQ(config.max_filter_height, 1.5f);
    EXPECT_EQ(config.installation_pose.x(), 1);
}

}  // namespace
