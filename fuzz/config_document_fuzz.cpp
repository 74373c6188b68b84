// Configuration documents are outside text. Reading them into typed records must never throw or
// crash, whatever shape the JSON has, and a record that was read must write back to JSON that reads
// back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiro/core/pose.h"
#include "kiro/system/config/config_node.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/log_config.h"

namespace config = kiro::system::config;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    Json::Value document;
    if (!kiro::system::serialization::json::parse(text, text + size, document)) return 0;

    kiro::system::util::LogConfig logConfig;
    if (config::readConfigNode(document, logConfig)) {
        bool validLevels = true;
        try {
            const Json::Value written = config::writeConfigNode(logConfig);
            kiro::system::util::LogConfig again;
            if (!config::readConfigNode(written, again) || config::writeConfigNode(again) != written)
                std::abort();
        } catch (const std::invalid_argument&) {
            validLevels = false;  // levels only come from names, so this cannot happen
        }
        if (!validLevels) std::abort();
    }
    kiro::core::Pose pose;
    config::readConfigNode(document, pose);
    kiro::core::RectangleF rect;
    config::readConfigNode(document, rect);
    std::vector<std::string> names;
    config::readConfigNode(document, names);
    double number = 0;
    config::readConfigNode(document, number);
    std::string key;
    config::readConfigChild(document, "key", key, std::string());
    return 0;
}
