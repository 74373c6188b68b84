#include "kiro/system/serialization/deferred_byte_strings.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "kiro/system/util/base64.h"
#include "kiro/system/util/byte_codec.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/rle.h"

namespace kiro {
namespace system {
namespace serialization {

namespace {

thread_local DeferredByteStrings* currentTarget = nullptr;

// What a placeholder reads as to a writer that does not know it (a log line, say).
const char kPlaceholderText[] = "<byte string>";

// The run-length block a thread keeps for its next text: a map's block of a few MB is taken once,
// not fresh on every upload; a larger one is given back when its text is written, and a kept one 10 s
// after its last text (by the keep reclaimer's thread, with no further call on this one).
const kiro::system::util::KeepPolicy kBlockPolicy{std::size_t(8) << 20, std::chrono::seconds(10)};

// Base64 goes through a piece of this many block bytes at a time (a multiple of 3, so the pieces'
// texts join without padding): small enough to stay in the cache on its way into the text.
constexpr std::size_t kPieceBytes = 3 * 16384;

struct ThreadBuffers {
    kiro::system::util::KeptVector block{kBlockPolicy};
    std::string piece;
};

ThreadBuffers& threadBuffers() {
    static thread_local ThreadBuffers buffers;
    return buffers;
}

}  // namespace

struct DeferredByteStrings::Slot {
    char marker[sizeof kPlaceholderText];
    const std::uint8_t* data;
    std::size_t size;
};

DeferredByteStrings::DeferredByteStrings() = default;
DeferredByteStrings::~DeferredByteStrings() = default;
DeferredByteStrings::DeferredByteStrings(DeferredByteStrings&&) noexcept = default;
DeferredByteStrings& DeferredByteStrings::operator=(DeferredByteStrings&&) noexcept = default;

Json::Value DeferredByteStrings::add(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<Slot> slot(new Slot);
    std::copy(kPlaceholderText, kPlaceholderText + sizeof kPlaceholderText, slot->marker);
    slot->data = data;
    slot->size = size;
    // A static string keeps its pointer through copies of the value: that address is the placeholder.
    Json::Value value(Json::StaticString(slot->marker));
    slots_.push_back(std::move(slot));
    return value;
}

const DeferredByteStrings::Slot* DeferredByteStrings::find_(const char* begin) const {
    for (const std::unique_ptr<Slot>& slot : slots_) {
        if (slot->marker == begin) return slot.get();
    }
    return nullptr;
}

bool DeferredByteStrings::expand(const char* begin, std::string& out) const {
    const Slot* slot = find_(begin);
    if (slot == nullptr) return false;
    if (slot->data == nullptr) throw std::logic_error("a deferred byte string was written after its release");
    out += '"';
    appendByteString(out, slot->data, slot->size);
    out += '"';
    return true;
}

namespace {

void materializeIn(Json::Value& value, const DeferredByteStrings& deferred) {
    if (value.isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!value.getString(&begin, &end)) return;
        std::string text;
        if (!deferred.expand(begin, text)) return;
        // Without the quotes expand puts around it.
        value = Json::Value(text.data() + 1, text.data() + text.size() - 1);
    } else if (value.isArray() || value.isObject()) {
        for (Json::Value::iterator it = value.begin(); it != value.end(); ++it) materializeIn(*it, deferred);
    }
}

}  // namespace

void DeferredByteStrings::materialize(Json::Value& value) {
    if (slots_.empty()) return;
    materializeIn(value, *this);
    slots_.clear();
}

void DeferredByteStrings::release() {
    for (std::unique_ptr<Slot>& slot : slots_) {
        slot->data = nullptr;
        slot->size = 0;
    }
}

DeferredByteStrings::Scope::Scope(DeferredByteStrings& target) : previous_(currentTarget) {
    currentTarget = &target;
}

DeferredByteStrings::Scope::~Scope() {
    currentTarget = previous_;
}

DeferredByteStrings* DeferredByteStrings::current() {
    return currentTarget;
}

void appendByteString(std::string& out, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    ThreadBuffers& buffers = threadBuffers();
    std::vector<std::uint8_t>& block = buffers.block.beginUse();
    const kiro::system::util::KeptVectorUse release{buffers.block};
    kiro::system::util::rleEncodeAppend(data, size, block);
    if (block.size() > std::numeric_limits<std::uint32_t>::max() / 4 * 3) {
        throw std::length_error("byte string exceeds 4 GiB");
    }
    const std::size_t textSize = (block.size() + 2) / 3 * 4;
    // Room for the text and what usually follows it in a request, so the text is not moved again.
    if (out.capacity() - out.size() < textSize) out.reserve(out.size() + textSize + 4096);
    std::string& piece = buffers.piece;
    for (std::size_t at = 0; at < block.size(); at += kPieceBytes) {
        const std::size_t n = std::min(kPieceBytes, block.size() - at);
        kiro::system::util::base64Encode(block.data() + at, piece, static_cast<std::uint32_t>(n));
        out.append(piece);
    }
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
