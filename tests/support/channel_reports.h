#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "support/recording_log_appender.h"

namespace kiro {
namespace test {

/// Collects the records of one log channel (at warning level and above) that reach the default log
/// manager while the object lives.
class ChannelReports {
public:
    explicit ChannelReports(const std::string& channel);
    ~ChannelReports();
    ChannelReports(const ChannelReports&) = delete;
    ChannelReports& operator=(const ChannelReports&) = delete;

    /// The texts of the channel's records so far, after everything logged before the call was
    /// delivered (a marker record is logged and awaited, up to 60 s: only against a hang).
    std::vector<std::string> texts();

private:
    std::string channel_;
    boost::shared_ptr<RecordingLogAppender> appender_;
};

}  // namespace test
}  // namespace kiro
