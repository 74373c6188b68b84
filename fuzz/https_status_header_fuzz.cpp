// Feeds arbitrary reply header bytes to the header block parser in pieces chosen by the first byte,
// then reads the status, the header map, one header and the announced body length back. Nothing may
// crash, read past a line, or keep more than the parser's bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "kiro/system/util/https_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    kiro::system::util::HttpHeaderBlockParser parser;
    for (std::size_t at = 0; at < length; at += piece) {
        const std::size_t n = length - at < piece ? length - at : piece;
        if (!parser.feed(text + at, n)) break;
    }
    const int status = kiro::system::util::parseHttpStatusCode(parser.statusLine());
    if (status < -1 || status > 999) __builtin_trap();
    kiro::robot_platforms::detail::TeravineHttpsConnection::parseHeaderLines(parser.headerLines());
    parser.lastBlockHeader("Location");
    if (kiro::system::util::https_detail::announcedBodyLength(parser) < -1) __builtin_trap();
    for (const std::string& line : parser.headerLines()) kiro::system::util::maskSensitiveHeaderLine(line);
    kiro::system::util::parseHttpStatusCode(std::string(text, length));
    return 0;
}
