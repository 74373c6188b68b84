// Downloads the robot's composite map with a progress line per step, saves it as a .pxqr file and
// uploads it back with the robot's current pose.
//
//   map_roundtrip <host> <port> <file.pxqr>
//
// The getter runs on this thread; its progress callback is called here too, before each step.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/objects/composite_map_getter.h"
#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/robot_platforms/teravine_core_platform.h"

namespace {

using kiro::robot_platforms::objects::CompositeMapGetter;

// Prints each step as it starts; allows 100 waits of 100 ms per reply.
class PrintingProgress : public CompositeMapGetter::ProgressCallbackBase {
public:
    PrintingProgress() : ProgressCallbackBase(100, 100) {}
    void onStep(const std::string& step) override {
        std::printf("download step %d: %s\n", ++steps_, step.c_str());
        std::fflush(stdout);
    }

private:
    int steps_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <host> <port> <file.pxqr>\n", argv[0]);
        return 2;
    }
    namespace obj = kiro::robot_platforms::objects;
    try {
        using kiro::robot_platforms::TeravineCorePlatform;
        TeravineCorePlatform platform = TeravineCorePlatform::connect(argv[1], std::atoi(argv[2]), 10000);

        std::printf("# downloads the controller's map state, one request per step:\n");
        PrintingProgress progress;
        CompositeMapGetter getter(platform.getAsyncClient(), &progress);
        const boost::shared_ptr<obj::CompositeMap> map = getter.getCompositeMap();
        if (!map) throw std::runtime_error("the download was canceled");
        std::printf("# the layers of the downloaded map (usage and media type):\n");
        for (const auto& layer : map->maps()) {
            std::printf("layer: %s (%s)\n", layer->usage().c_str(), layer->type().c_str());
        }

        std::printf("# saves the map as a composite map file and reads it back:\n");
        const std::string path = argv[3];
        obj::CompositeMapWriter().saveFile(path, *map);
        // Read the file back to show it is complete.
        const boost::shared_ptr<obj::CompositeMap> saved = obj::CompositeMapReader().loadFile(path);
        std::printf("saved %s: %zu layers\n", path.c_str(), saved->maps().size());

        std::printf("# uploads the saved map with the robot's current pose:\n");
        platform.setCompositeMap(*saved, platform.getPose());
        std::printf("uploaded %zu layers\n", saved->maps().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "map_roundtrip: %s\n", e.what());
        return 1;
    }
    return 0;
}
