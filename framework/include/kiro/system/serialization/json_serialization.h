#pragma once

// JSON conversion entries of the SDK: toJson<T> and fromJson<T>.
//
// How a type gets its JSON form:
//  - A named type declares explicit specialisations of convertToJson / convertFromJson next to its
//    other converters (in its own converter header, defined in its .cpp):
//        namespace kiro { namespace system { namespace serialization {
//        template <> Json::Value convertToJson<MyType>(const MyType& object);
//        template <> MyType convertFromJson<MyType>(const Json::Value& value);
//        }}}
//    Include that header wherever toJson<MyType>/fromJson<MyType> is used; a missing include is a
//    compile error ("no JSON converter"), never a silent wrong form.
//  - std::vector<T>, std::pair<A, B>, std::map<std::string, V> and boost::optional<T> convert
//    generically through their element converters. A container that travels in a form of its own
//    (a byte vector as one string, a location list as [x, y] pairs) declares an explicit
//    specialisation for the exact container type, which takes precedence.
//  - An enumeration that travels as its bare number uses enumToJson / enumFromJson in its
//    specialisations.
// Read and test JSON values inside converters only through json_helper.h.
//
// Errors: readers raise std::runtime_error for a value of the wrong kind (see json_helper.h);
// nothing here catches. A missing member reads as null, and null reads as 0, false, "" or empty.

#include <json/json.h>

#include <boost/optional.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace system {
namespace serialization {

/// Declares both converters of a type; use inside namespace kiro::system::serialization (a type
/// name with a comma needs the two declarations written out).
/// @param Type The type whose convertToJson / convertFromJson specialisations are declared.
/// @ingroup api_streams
#define KIRO_JSON_DECLARE_CONVERTERS(Type)               \
    template <>                                          \
    Json::Value convertToJson<Type>(const Type& object); \
    template <>                                          \
    Type convertFromJson<Type>(const Json::Value& value)

/// Argument of a command that takes none; written as JSON null.
/// @ingroup api_streams
struct NoArgument {};

namespace detail {
template <class T>
struct JsonAlwaysFalse : std::false_type {};
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdPair : std::false_type {};
template <class A, class B>
struct IsStdPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsBoostOptional : std::false_type {};
template <class T>
struct IsBoostOptional<boost::optional<T>> : std::true_type {};
}  // namespace detail

template <class T>
Json::Value toJson(const T& object);
template <class T>
T fromJson(const Json::Value& value);

/// Writer of one type. The general form serves the generic containers; every other type provides
/// an explicit specialisation.
template <class T>
/// Writer of one type. The general form serves the generic containers: a vector as an array (empty:
/// []), a pair as {"first", "second"}, a string map as an object (empty: null), an optional as its
/// value's form or {"optional": false}. Every other type provides an explicit specialisation; using
/// one without it fails to compile ("no JSON converter").
/// @tparam T The type to write.
/// @param object The value to write.
/// @return Its JSON form.
/// @throws std::runtime_error or std::invalid_argument as the element converters throw.
/// @ingroup api_streams
Json::Value convertToJson(const T& object) {
    if constexpr (detail::IsStdVector<T>::value) {
        // An empty vector is written as [].
        Json::Value array(Json::arrayValue);
        for (const auto& item : object) array.append(toJson<typename T::value_type>(item));
        return array;
    } else if constexpr (detail::IsStdPair<T>::value) {
        Json::Value pair;
        pair["first"] = toJson<typename T::first_type>(object.first);
        pair["second"] = toJson<typename T::second_type>(object.second);
        return pair;
    } else if constexpr (detail::IsStringMap<T>::value) {
        // Starts from null, so an empty map is written as null, not {}.
        Json::Value map;
        for (const auto& entry : object) map[entry.first] = toJson<typename T::mapped_type>(entry.second);
        return map;
    } else if constexpr (detail::IsBoostOptional<T>::value) {
        // A present value is its own form; an absent one is {"optional": false}.
        if (object) return toJson<typename T::value_type>(*object);
        Json::Value absent(Json::objectValue);
        absent["optional"] = false;
        return absent;
    } else {
        static_assert(detail::JsonAlwaysFalse<T>::value,
                      "no JSON converter for this type: include the header that declares "
                      "convertToJson<T>, or declare one");
        return Json::Value();
    }
}

/// Reader of one type; it starts from a default-constructed object. The general form serves the
/// generic containers; every other type provides an explicit specialisation.
template <class T>
/// Reader of one type; it starts from a default-constructed object. The general form serves the
/// generic containers (null and scalars read as an empty vector; an object with members fails at
/// its first element). Every other type provides an explicit specialisation.
/// @tparam T The type to read.
/// @param value The JSON value; a missing member reads as null, and null as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a value of the wrong kind (see json_helper.h); nothing here
/// catches.
/// @ingroup api_streams
T convertFromJson(const Json::Value& value) {
    if constexpr (detail::IsStdVector<T>::value) {
        // Null and scalars give an empty vector; an object with members fails at its first element.
        T result;
        for (std::size_t i = 0; i < json::size(value); ++i)
            result.push_back(fromJson<typename T::value_type>(json::element(value, i)));
        return result;
    } else if constexpr (detail::IsStdPair<T>::value) {
        T result;
        result.first = fromJson<typename T::first_type>(json::member(value, "first"));
        result.second = fromJson<typename T::second_type>(json::member(value, "second"));
        return result;
    } else if constexpr (detail::IsStringMap<T>::value) {
        T result;
        for (const std::string& name : json::memberNames(value))
            result[name] = fromJson<typename T::mapped_type>(json::member(value, name));
        return result;
    } else if constexpr (detail::IsBoostOptional<T>::value) {
        // The flag "optional" sits beside the value's own members; absent means present.
        bool present = true;
        if (value.isObject() && json::hasMember(value, "optional"))
            present = json::asBool(json::member(value, "optional"));
        T result;
        if (present) result = fromJson<typename T::value_type>(value);
        return result;
    } else {
        static_assert(detail::JsonAlwaysFalse<T>::value,
                      "no JSON converter for this type: include the header that declares "
                      "convertFromJson<T>, or declare one");
        return T();
    }
}

// A byte vector travels as one run-length coded base64 string, never as an array of numbers:
// declared here so that no unit can silently fall back to the generic array form.
/// Writer of std::vector<unsigned char>: one string, run-length coded, then base64 (the empty
/// vector as "").
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<std::vector<unsigned char>>(const std::vector<unsigned char>& object);
/// Reader of std::vector<unsigned char>: decodes the base64 string, then the run-length coding; the
/// empty string reads as an empty vector. Unlike most readers, null (a missing member) is an error.
/// @param value The JSON string.
/// @return The bytes.
/// @throws std::invalid_argument "value" when the value is not a string (also null), or when its
/// decoded bytes are not a valid run-length block (the base64 decoder is lenient: any text decodes
/// to some bytes, so text that is not base64 fails here).
/// @ingroup api_streams
template <>
std::vector<unsigned char> convertFromJson<std::vector<unsigned char>>(const Json::Value& value);

/// The entry every unit uses to write a value.
template <class T>
/// The entry every unit uses to write a value. Thread-safe; does not block.
/// @tparam T The type to write; its converter's header must be included.
/// @param object The value to write.
/// @return Its JSON form.
/// @throws std::runtime_error or std::invalid_argument as the type's converter throws.
/// @ingroup api_streams
Json::Value toJson(const T& object) {
    return convertToJson<T>(object);
}

/// The entry every unit uses to read a value.
template <class T>
/// The entry every unit uses to read a value. Thread-safe; does not block.
/// @tparam T The type to read; its converter's header must be included.
/// @param value The JSON value.
/// @return The value read.
/// @throws std::runtime_error for a value of the wrong kind; std::invalid_argument where the type's
/// converter says so.
/// @ingroup api_streams
T fromJson(const Json::Value& value) {
    return convertFromJson<T>(value);
}

/// An enumeration as its bare number (no range check in either direction, so unknown codes pass
/// through). Give such an enumeration a fixed underlying type (enum E : int): casting a code outside
/// the enumerators of an enumeration without one is undefined.
template <class E>
/// An enumeration as its bare number (no range check, so unknown codes pass through). Give such an
/// enumeration a fixed underlying type (enum E : int): casting a code outside the enumerators of an
/// enumeration without one is undefined.
/// @tparam E The enumeration.
/// @param value The value.
/// @return A JSON integer.
/// @ingroup api_streams
Json::Value enumToJson(E value) {
    static_assert(std::is_enum<E>::value, "enumToJson needs an enumeration");
    return Json::Value(static_cast<int>(value));
}
template <class E>
/// An enumeration from its bare number (no range check).
/// @tparam E The enumeration.
/// @param value The JSON number (null reads as 0).
/// @return The value.
/// @throws std::runtime_error for a value that is not a number or bool (see json::asInt).
/// @ingroup api_streams
E enumFromJson(const Json::Value& value) {
    static_assert(std::is_enum<E>::value, "enumFromJson needs an enumeration");
    return static_cast<E>(json::asInt(value));
}

// ---- 64-bit integers travel as decimal text ---------------------------------------------------

/// A signed 64-bit integer as its decimal text in a JSON string.
/// @param value The number.
/// @return A JSON string, e.g. "-42".
/// @ingroup api_streams
Json::Value int64ToJson(std::int64_t value);
/// An unsigned 64-bit integer as its decimal text in a JSON string.
/// @param value The number.
/// @return A JSON string, e.g. "42".
/// @ingroup api_streams
Json::Value uint64ToJson(std::uint64_t value);
/// A signed 64-bit integer from its decimal text.
/// @param value Null (reads as 0) or a string of exactly an optional sign and decimal digits.
/// @return The number.
/// @throws boost::bad_lexical_cast when the text is not such a number or is out of range.
/// @throws std::runtime_error when the value is neither null nor a string.
/// @ingroup api_streams
std::int64_t int64FromJson(const Json::Value& value);
/// An unsigned 64-bit integer from its decimal text.
/// @param value Null (reads as 0) or a string of exactly an optional sign and decimal digits.
/// @return The number.
/// @throws boost::bad_lexical_cast when the text is not such a number, is out of range or negative
/// ("-1").
/// @throws std::runtime_error when the value is neither null nor a string.
/// @ingroup api_streams
std::uint64_t uint64FromJson(const Json::Value& value);

// ---- converters of the scalars and of Json::Value ---------------------------------------------

/// Writer of NoArgument: null.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<NoArgument>(const NoArgument& object);
/// Writer of Json::Value: the value itself, copied.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<Json::Value>(const Json::Value& object);
/// Reader of Json::Value: the value itself, copied.
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @ingroup api_streams
template <>
Json::Value convertFromJson<Json::Value>(const Json::Value& value);
/// Writer of int: a JSON integer.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<int>(const int& object);
/// Reader of int: a number or bool as a 32-bit integer (see json::asInt).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a string, array or object, or a number out of range.
/// @ingroup api_streams
template <>
int convertFromJson<int>(const Json::Value& value);
/// Writer of unsigned int: a JSON unsigned integer.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<unsigned int>(const unsigned int& object);
/// Reader of unsigned int: a number or bool as an unsigned 32-bit integer (see json::asUInt).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a string, array or object, or a number out of range.
/// @ingroup api_streams
template <>
unsigned int convertFromJson<unsigned int>(const Json::Value& value);
/// Writer of float: a JSON real.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<float>(const float& object);
/// Reader of float: a number or bool narrowed to float (see json::asFloat).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a string, array or object.
/// @ingroup api_streams
template <>
float convertFromJson<float>(const Json::Value& value);
/// Writer of double: a JSON real.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<double>(const double& object);
/// Reader of double: a number or bool as a double (see json::asDouble).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a string, array or object.
/// @ingroup api_streams
template <>
double convertFromJson<double>(const Json::Value& value);
/// Writer of bool: a JSON bool.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<bool>(const bool& object);
/// Reader of bool: a bool, number or string as a bool (see json::asBool); a non-empty string (also
/// "false"), array or object reads as true. Never throws.
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @ingroup api_streams
template <>
bool convertFromJson<bool>(const Json::Value& value);
/// Writer of std::string: a JSON string; the bytes are kept as they are.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<std::string>(const std::string& object);
/// Reader of std::string: a string, or a bool as "true"/"false" (see json::asString).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws std::runtime_error for a number, array or object.
/// @ingroup api_streams
template <>
std::string convertFromJson<std::string>(const Json::Value& value);

// 64-bit integers of every spelling take the decimal-text form.
/// Writer of long: the decimal text of the number as a JSON string.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<long>(const long& object);
/// Reader of long: a number from its decimal text (see int64FromJson / uint64FromJson).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws boost::bad_lexical_cast for text that is not a decimal number in range.
/// @throws std::runtime_error for a value that is neither null nor a string.
/// @ingroup api_streams
template <>
long convertFromJson<long>(const Json::Value& value);
/// Writer of unsigned long: the decimal text of the number as a JSON string.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<unsigned long>(const unsigned long& object);
/// Reader of unsigned long: a number from its decimal text (see int64FromJson / uint64FromJson).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws boost::bad_lexical_cast for text that is not a decimal number in range.
/// @throws std::runtime_error for a value that is neither null nor a string.
/// @ingroup api_streams
template <>
unsigned long convertFromJson<unsigned long>(const Json::Value& value);
/// Writer of long long: the decimal text of the number as a JSON string.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<long long>(const long long& object);
/// Reader of long long: a number from its decimal text (see int64FromJson / uint64FromJson).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws boost::bad_lexical_cast for text that is not a decimal number in range.
/// @throws std::runtime_error for a value that is neither null nor a string.
/// @ingroup api_streams
template <>
long long convertFromJson<long long>(const Json::Value& value);
/// Writer of unsigned long long: the decimal text of the number as a JSON string.
/// @param object The value to write.
/// @return Its JSON form.
/// @ingroup api_streams
template <>
Json::Value convertToJson<unsigned long long>(const unsigned long long& object);
/// Reader of unsigned long long: a number from its decimal text (see int64FromJson / uint64FromJson).
/// @param value The JSON value; null reads as 0, false or empty.
/// @return The value read.
/// @throws boost::bad_lexical_cast for text that is not a decimal number in range.
/// @throws std::runtime_error for a value that is neither null nor a string.
/// @ingroup api_streams
template <>
unsigned long long convertFromJson<unsigned long long>(const Json::Value& value);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
