#pragma once

// Byte arrays that enter a JSON value as placeholders and are written as their byte string (the
// run-length block in base64) only when the value's text is written: a map's cells then go straight
// into the request text, without a base64 string, a JSON string holding it and a copy of that.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

namespace kiro {
namespace system {
namespace serialization {

/// The byte arrays of one value under construction. A placeholder is a string value that points at a
/// marker owned here: it is recognised by that address, so no text from outside can pass for one.
/// The bytes are not copied: they must stay unchanged and alive until the text is written or
/// materialize() has run. Movable; not thread-safe.
class DeferredByteStrings {
public:
    DeferredByteStrings();
    ~DeferredByteStrings();
    DeferredByteStrings(DeferredByteStrings&&) noexcept;
    DeferredByteStrings& operator=(DeferredByteStrings&&) noexcept;

    bool empty() const { return slots_.empty(); }

    /// The placeholder of `size` bytes at `data` (size > 0).
    Json::Value add(const std::uint8_t* data, std::size_t size);

    /// When [begin, end) is one of our placeholders' text, appends the quoted byte string to `out`
    /// and returns true; otherwise does nothing and returns false.
    /// @throws std::logic_error for a placeholder whose bytes were already released.
    bool expand(const char* begin, std::string& out) const;

    /// Replaces every placeholder under `value` with its byte string and releases the bytes: for a
    /// value whose text is written later, after the bytes may have changed.
    void materialize(Json::Value& value);

    /// Forgets the bytes (the placeholders then write nothing valid: expand throws).
    void release();

    /// While alive, the byte arrays converted on this thread by toJson<std::vector<unsigned char>>
    /// become placeholders of `target` instead of strings. Scopes nest; the innermost wins.
    class Scope {
    public:
        explicit Scope(DeferredByteStrings& target);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DeferredByteStrings* previous_;
    };

    /// The target of the innermost scope on this thread, or null.
    static DeferredByteStrings* current();

private:
    struct Slot;
    const Slot* find_(const char* begin) const;
    std::vector<std::unique_ptr<Slot>> slots_;
};

/// Appends the compact text of `value` (as json::appendCompact) with the placeholders of `deferred`
/// written as their byte strings.
void appendCompactExpanding(std::string& out, const Json::Value& value, const DeferredByteStrings& deferred);

/// Appends the byte string of `size` bytes at `data` (the text toJson<std::vector<unsigned char>>
/// gives, without quotes) to `out`, encoding straight into it: no intermediate text is made.
void appendByteString(std::string& out, const std::uint8_t* data, std::size_t size);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
