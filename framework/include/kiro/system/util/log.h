#pragma once

// The whole log core: levels, records, appender base, manager and named loggers.
#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_level.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"
