/*
 * Gives string access to a MetadataDictionary, plus typed access that stores each value as compact
 * JSON text. The typed functions are explicitly instantiated for int and unsigned int only.
 */
#include "kiro/system/generic_map.h"

#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace system {

// Throws std::out_of_range naming the key when it is absent. The returned reference points into
// dict and lasts as long as that entry does.
const std::string& metadataGet(const MetadataDictionary& dict, const std::string& key) {
    const auto it = dict.find(key);
    if (it == dict.end()) throw std::out_of_range("metadata key not found: " + key);
    return it->second;
}

void metadataSet(MetadataDictionary& dict, const std::string& key, const std::string& value) {
    dict[key] = value;
}

// out is left untouched when the key is missing.
bool metadataTryGet(const MetadataDictionary& dict, const std::string& key, std::string& out) {
    const auto it = dict.find(key);
    if (it == dict.end()) return false;
    out = it->second;
    return true;
}

template <class T>
void metadataSetValue(MetadataDictionary& dict, const std::string& key, const T& value) {
    dict[key] = serialization::json::writeCompact(serialization::toJson<T>(value));
}

template <class T>
bool metadataTryGetValue(const MetadataDictionary& dict, const std::string& key, T& out) {
    const auto it = dict.find(key);
    if (it == dict.end()) return false;
    Json::Value parsed;
    if (!serialization::json::parse(it->second, parsed)) return false;
    out = serialization::fromJson<T>(parsed);
    return true;
}

template void metadataSetValue<int>(MetadataDictionary&, const std::string&, const int&);
template void metadataSetValue<unsigned int>(MetadataDictionary&, const std::string&, const unsigned int&);
template bool metadataTryGetValue<int>(const MetadataDictionary&, const std::string&, int&);
template bool metadataTryGetValue<unsigned int>(const MetadataDictionary&, const std::string&, unsigned int&);

}  // namespace system
}  // namespace kiro
