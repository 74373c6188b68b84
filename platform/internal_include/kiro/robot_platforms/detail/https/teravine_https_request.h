#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// A header value that is either text or an integer; `isString()` tells which is meant.
class HttpHeaderValue {
public:
    HttpHeaderValue() : isString_(true), intValue_(0) {}
    HttpHeaderValue(const std::string& text) : isString_(true), intValue_(0), stringValue_(text) {}
    HttpHeaderValue(const char* text) : isString_(true), intValue_(0), stringValue_(text) {}
    HttpHeaderValue(int value) : isString_(false), intValue_(value) {}

    /// Sets the text and makes it the meant value; the integer is kept.
    HttpHeaderValue& operator=(const std::string& text) {
        isString_ = true;
        stringValue_ = text;
        return *this;
    }
    /// The same, taking the text over.
    HttpHeaderValue& operator=(std::string&& text) {
        isString_ = true;
        stringValue_ = std::move(text);
        return *this;
    }
    /// Sets the integer and makes it the meant value; the text is kept.
    HttpHeaderValue& operator=(int value) {
        isString_ = false;
        intValue_ = value;
        return *this;
    }

    bool isString() const { return isString_; }
    int intValue() const { return intValue_; }
    const std::string& stringValue() const { return stringValue_; }

    /// The value as it goes on the wire: the text, or the integer in decimal.
    std::string toString() const { return isString_ ? stringValue_ : std::to_string(intValue_); }

private:
    bool isString_;
    int intValue_;
    std::string stringValue_;
};

/// Header name -> value, sorted by name.
typedef std::map<std::string, HttpHeaderValue> HttpHeaders;

/// One REST request: method word, path below the endpoint, headers and body bytes.
/// Held by boost::shared_ptr; the connection never changes it after sendRequest.
class TeravineHttpsRequest {
public:
    TeravineHttpsRequest() {}
    TeravineHttpsRequest(const std::string& method, const std::string& path) : method_(method), path_(path) {}

    const std::string& method() const { return method_; }
    void setMethod(const std::string& method) { method_ = method; }
    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    const HttpHeaders& headers() const { return headers_; }
    /// Replaces every header.
    void setHeaders(const HttpHeaders& headers) { headers_ = headers; }
    /// The entry of `name` (a default text entry is created when there is none).
    std::string getHeader(const std::string& name) { return headers_[name].stringValue(); }
    void getHeader(const std::string& name, std::string& text) { text = headers_[name].stringValue(); }
    void getHeader(const std::string& name, int& value) { value = headers_[name].intValue(); }
    void setHeader(const std::string& name, const std::string& text) { headers_[name] = text; }
    void setHeader(const std::string& name, const char* text) { headers_[name] = std::string(text); }
    void setHeader(const std::string& name, int value) { headers_[name] = value; }

    const std::vector<unsigned char>& body() const { return body_; }
    std::vector<unsigned char>& body() { return body_; }
    void setBody(const std::vector<unsigned char>& body) { body_ = body; }

private:
    std::string method_;
    std::string path_;
    HttpHeaders headers_;
    std::vector<unsigned char> body_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
