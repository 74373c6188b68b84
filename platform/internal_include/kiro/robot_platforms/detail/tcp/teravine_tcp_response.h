#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <json/value.h>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// One controller reply: the id of the request it answers and its "result" value.
/// Held by boost::shared_ptr; read by the one completion it is handed to.
///
/// A result that is one long string may be held as its bytes alone (setTextResult): a reply of tens
/// of MB read as a string then never exists twice. result() builds the value from them when first
/// asked, and takeText hands them to a completion that reads the result as a string.
class TeravineTcpResponse {
public:
    TeravineTcpResponse() = default;

    std::uint32_t requestId() const { return requestId_; }
    void setRequestId(std::uint32_t id) { requestId_ = id; }
    Json::Value& result() {
        buildResult_();
        return result_;
    }
    const Json::Value& result() const {
        buildResult_();
        return result_;
    }
    void setResult(const Json::Value& result) {
        dropText_();
        result_ = result;
    }
    /// Takes the value over without copying it (a large reply is not held twice).
    void setResult(Json::Value&& result) {
        dropText_();
        result_.swap(result);
    }
    /// Takes over a result that is the string `text`, without copying it.
    void setTextResult(std::string&& text) {
        text_ = std::move(text);
        hasText_ = true;
        result_ = Json::Value();
    }
    /// Moves a result held as text into `out` when there is one (true); the response's result is
    /// then spent. The completion that reads the result as a string calls this before result().
    bool takeText(std::string& out) const {
        if (!hasText_) return false;
        out = std::move(text_);
        dropText_();
        return true;
    }

private:
    void buildResult_() const {
        if (!hasText_) return;
        result_ = Json::Value(text_);
        dropText_();
    }
    void dropText_() const {
        hasText_ = false;
        std::string().swap(text_);
    }

    std::uint32_t requestId_ = 0;
    // Mutable: a result held as text becomes its value, or is handed over, on first use.
    mutable Json::Value result_;
    mutable std::string text_;
    mutable bool hasText_ = false;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
