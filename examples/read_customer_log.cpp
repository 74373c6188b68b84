// Configures the SDK's logging from a JSON file, then reads the controller's customer log (its log
// for the robot's operator) and passes each record to that logging.
//
//   read_customer_log <host> <port> <log_config.json>
//
// The log configuration (see kiro/system/util/log_config.h) picks the level, the console output and
// the log files. Log calls queue their records; the log manager's own writer thread writes them.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/customer_log.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/config/config_node.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/file_utils.h"
#include "kiro/system/util/log_config.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"

namespace {

namespace util = kiro::system::util;

// Reads and applies the log configuration; throws when the file is missing or malformed.
void configureLogging(const std::string& path) {
    Json::Value document;
    std::string error;
    if (!kiro::system::serialization::json::parse(util::readTextFile(path), document, &error)) {
        throw std::runtime_error(path + ": " + error);
    }
    util::LogConfig config;
    if (!kiro::system::config::readConfigNode(document, config)) {
        throw std::runtime_error(path + ": not a log configuration");
    }
    util::LogManager::defaultManager()->configure(config, "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <host> <port> <log_config.json>\n", argv[0]);
        return 2;
    }
    util::Logger log("examples.read_customer_log");
    int status = 0;
    try {
        configureLogging(argv[3]);
        log.info("connecting to %s:%s", argv[1], argv[2]);
        using kiro::robot_platforms::TeravineCorePlatform;
        TeravineCorePlatform platform = TeravineCorePlatform::connect(argv[1], std::atoi(argv[2]), 10000);

        namespace rp = kiro::robot_platforms;
        std::printf("# asks the controller's customer-log service for its status:\n");
        const boost::shared_ptr<rp::CustomerLogReceiver> receiver = rp::CustomerLogReceiver::create(platform);
        // A stored CustomerLogReceiverStatus would resume after its last record; none: from the start.
        if (receiver->initialize(rp::CustomerLogReceiverStatus()) != rp::CustomerLogResultOk) {
            throw std::runtime_error("the controller's customer log is not available");
        }
        std::printf("# reads up to 100 records and passes each to the SDK's logging:\n");
        std::fflush(stdout);
        rp::CustomerLogReadResponse response;
        if (receiver->receive(response, 100) != rp::CustomerLogResultOk) {
            throw std::runtime_error("reading the customer log failed");
        }
        for (const auto& record : response.logs) {
            log.log(record->getLogLevel(), "customer log: %s", record->getStringOfLog().c_str());
        }
        log.info("read %zu customer log records, up to number %lld", response.logs.size(),
                 static_cast<long long>(receiver->getLastReceivedStatus().lastReceivedSeqNum));
    } catch (const std::exception& e) {
        log.error("read_customer_log: %s", e.what());
        std::fprintf(stderr, "read_customer_log: %s\n", e.what());
        status = 1;
    }
    // Writes every queued record before the program ends.
    util::LogManager::defaultManager()->shutdown();
    return status;
}
