#include "support/scratch_directory.h"

#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>

namespace kiro {
namespace test {

ScratchDirectory::ScratchDirectory() {
    const boost::filesystem::path dir =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("kiro-test-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(dir);
    path_ = dir.string();
}

ScratchDirectory::~ScratchDirectory() {
    boost::system::error_code ec;
    boost::filesystem::remove_all(path_, ec);
}

bool writeTestFile(const std::string& path, const std::string& text) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string readTestFile(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
}  // namespace kiro
