// Feeds arbitrary bytes to the map package reader (the binary form of map transfers). A package
// that reads is written back and must read again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

using kiro::robot_platforms::detail::objects::MapPackage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MapPackage package;
    kiro::system::io::MemoryReadStream stream(data, size, kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
    if (!package.readFrom(stream)) return 0;
    std::vector<std::uint8_t> first;
    kiro::system::serialization::BufferStreamAdaptor out(first);
    if (!package.writeTo(out)) std::abort();
    MapPackage again;
    kiro::system::io::MemoryReadStream in(first.data(), first.size(),
                                          kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
    if (!again.readFrom(in)) std::abort();
    std::vector<std::uint8_t> second;
    kiro::system::serialization::BufferStreamAdaptor out2(second);
    if (!again.writeTo(out2) || second != first) std::abort();
    return 0;
}
