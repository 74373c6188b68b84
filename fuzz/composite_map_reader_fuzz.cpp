// Feeds arbitrary bytes to the composite map reader as a ".pxqr" file. A map that loads is
// written back and must load again; from then on writing and reading are stable (the first
// write may normalise, e.g. a stored "count" or a "version" the entries are not written in). scripts/fuzz.sh
// runs it with a malloc limit, so an allocation driven by an unchecked count is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

using namespace kiro::robot_platforms::objects;

namespace {

boost::shared_ptr<CompositeMap> load(CompositeMapReader& reader, const std::uint8_t* data, std::size_t size) {
    kiro::system::io::MemoryReadStream stream(data, size, kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
    try {
        return reader.loadFromStream(stream);
    } catch (const CompositeMapException&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    return {};
}

bool save(CompositeMapWriter& writer, const CompositeMap& map, std::vector<std::uint8_t>& out) {
    kiro::system::serialization::BufferStreamAdaptor stream(out);
    try {
        writer.saveToStream(stream, map);
        return true;
    } catch (const CompositeMapException&) {
        return false;  // e.g. an old-form layer without areas has no section writer
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CompositeMapReader reader;
    static CompositeMapWriter writer;
    boost::shared_ptr<CompositeMap> map = load(reader, data, size);
    if (!map) return 0;
    std::vector<std::uint8_t> first;
    if (!save(writer, *map, first)) return 0;
    boost::shared_ptr<CompositeMap> again = load(reader, first.data(), first.size());
    if (!again) std::abort();
    std::vector<std::uint8_t> second;
    if (!save(writer, *again, second)) std::abort();
    boost::shared_ptr<CompositeMap> third = load(reader, second.data(), second.size());
    if (!third) std::abort();
    std::vector<std::uint8_t> fourth;
    if (!save(writer, *third, fourth) || fourth != second) std::abort();
    return 0;
}
