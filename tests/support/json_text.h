#pragma once

// JSON fixtures written as text in tests.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace test {

/// Parses JSON text written by a test. Text that does not parse fails the current test (showing the
/// text and the parser's message) and gives whatever the parser left.
inline Json::Value parseJson(const std::string& text) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(kiro::system::serialization::json::parse(text, value, &error)) << text << ": " << error;
    return value;
}

/// Compact text of a JSON value without the line feed that ends a wire message, for comparing with
/// an expected literal.
inline std::string compactJson(const Json::Value& value) {
    std::string text = kiro::system::serialization::json::writeCompact(value);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace test
}  // namespace kiro
