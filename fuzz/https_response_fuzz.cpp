// Feeds arbitrary replies to the REST client's reply handling: the first byte picks the result type,
// the bytes up to the first line feed are the status line, the rest is the body. Every reply must
// complete its callback exactly once, without throwing, with the default value on every error; a
// crash, a hang, a large allocation or a second (or missing) completion is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiro/robot_platforms/detail/https/teravine_https_client.h"

namespace {

namespace teravine = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineHttpsClient;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;

template <class T>
void handle(const TeravineHttpsResponse& response, const boost::system::error_code& ec) {
    int calls = 0;
    TeravineHttpsClient::onResponse<T>([&calls](const boost::system::error_code&, const T&) { ++calls; }, ec,
                                       TeravineHttpsRequest(), response);
    if (calls != 1) std::abort();
}

void handleVoid(const TeravineHttpsResponse& response, const boost::system::error_code& ec) {
    int calls = 0;
    TeravineHttpsClient::onResponse([&calls](const boost::system::error_code&) { ++calls; }, ec,
                                    TeravineHttpsRequest(), response);
    if (calls != 1) std::abort();
}

// A bool result is false whenever the completion reports an error.
void handleBool(const TeravineHttpsResponse& response, const boost::system::error_code& ec) {
    int calls = 0;
    TeravineHttpsClient::onResponse<bool>(
        [&calls](const boost::system::error_code& e, const bool& value) {
            ++calls;
            if (e && value) std::abort();
        },
        ec, TeravineHttpsRequest(), response);
    if (calls != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t selector = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::string rest(text, size - 1);
    const std::string::size_type end = rest.find('\n');
    TeravineHttpsResponse response;
    response.setStatusLine(rest.substr(0, end));
    if (end != std::string::npos)
        response.setBody(std::vector<unsigned char>(rest.begin() + end + 1, rest.end()));
    // The high bit sends a transfer error along, which must win over the reply.
    const boost::system::error_code ec =
        teravine::make_teravine_error((selector & 0x80) != 0 ? teravine::request_timeout : 0);
    namespace objects = kiro::robot_platforms::detail::objects;
    switch (selector % 14) {
        case 0:
            handle<int>(response, ec);
            break;
        case 1:
            handleBool(response, ec);
            break;
        case 2:
            handle<kiro::features::location_provider::Map>(response, ec);
            break;
        case 3:
            handleVoid(response, ec);
            break;
        case 4:
            handle<objects::MoveActionInfo>(response, ec);
            break;
        case 5:
            handle<std::vector<objects::ScheduledTask> >(response, ec);
            break;
        case 6:
            handle<std::map<int, kiro::features::impact_sensor::ImpactSensorValue> >(response, ec);
            break;
        case 7:
            handle<kiro::features::motion_planner::Path>(response, ec);
            break;
        case 8:
            handle<boost::optional<kiro::core::Pose> >(response, ec);
            break;
        case 9:
            handle<std::vector<kiro::core::Line> >(response, ec);
            break;
        case 10:
            handle<kiro::features::system_resource::LaserScan>(response, ec);
            break;
        case 11:
            handle<Json::Value>(response, ec);
            break;
        case 12:
            handle<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> >(response, ec);
            break;
        default:
            handle<objects::TeravineMorlaVersionInfo>(response, ec);
            break;
    }
    return 0;
}
