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

/// Structural equality of two JSON values in which 1, 1u and 1.0 are the same number (a fixture written
/// as text cannot tell the writer's integer and real forms apart), but null, false, 0, "", [], {} and
/// absent keys all differ.
inline bool sameJson(const Json::Value& a, const Json::Value& b) {
    const auto isNumber = [](const Json::Value& v) {
        return v.type() == Json::intValue || v.type() == Json::uintValue || v.type() == Json::realValue;
    };
    if (isNumber(a) && isNumber(b)) return a.asDouble() == b.asDouble();
    if (a.type() != b.type()) return false;
    if (a.isObject()) {
        if (a.getMemberNames() != b.getMemberNames()) return false;
        for (const std::string& name : a.getMemberNames())
            if (!sameJson(a[name], b[name])) return false;
        return true;
    }
    if (a.isArray()) {
        if (a.size() != b.size()) return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace test
}  // namespace kiro
