#pragma once

// All value types of kiro::core in one include.
#include "kiro/core/angles.h"
#include "kiro/core/direction.h"
#include "kiro/core/imu.h"
#include "kiro/core/key_frame_pose.h"
#include "kiro/core/laser_point.h"
#include "kiro/core/line.h"
#include "kiro/core/location.h"
#include "kiro/core/oriented_rectangle.h"
#include "kiro/core/point.h"
#include "kiro/core/pose.h"
#include "kiro/core/quaternion.h"
#include "kiro/core/rectangle.h"
#include "kiro/core/rotation.h"
#include "kiro/core/sensor_types.h"
#include "kiro/core/weighted_pose.h"
