// Console relocalization tool: -i (connection check), -t <out> (laser distance), -l <map> <target> <out>.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "locator_tool.h"
#include "robot_endpoint.h"

namespace {

const char* const C_LOG_FILE = "./log.txt";
// GBK: "connection failed" and "please enter a parameter: -l or -i or -t".
const char* const C_TEXT_CONNECTION_FAILED = "\xc1\xac\xbd\xd3\xca\xa7\xb0\xdc";
const char* const C_TEXT_USAGE = "\xc7\xeb\xca\xe4\xc8\xeb\xb2\xce\xca\xfd\xa3\xba-l\xbb\xf2-i\xbb\xf2-t";

// Replaces the file's content with `text`; a file that cannot be opened is skipped silently.
void writeResultText(const char* path, const char* text) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    std::fputs(text, file);
    std::fclose(file);
}

void writeResultNumber(const char* path, double value) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return;
    std::fprintf(file, "%f", value);
    std::fclose(file);
}

// A measurement that fails after the connection was made leaves "0" in its result file, so that no
// result of an earlier run survives, and ends the process with this status.
const int C_EXIT_MEASUREMENT_FAILED = 1;
const int C_EXIT_BAD_ENDPOINT = 2;

}  // namespace

int main(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) std::cout << argv[i] << std::endl;

    kiro::app::RobotEndpoint endpoint;
    std::string endpointError;
    if (!kiro::app::resolveRobotEndpoint(endpoint, endpointError)) {
        std::cerr << endpointError << std::endl;
        return C_EXIT_BAD_ENDPOINT;
    }

    int status = 0;
    {
        kiro::app::LocatorTool tool(endpoint.address, endpoint.port);
        const std::string mode = argc >= 2 ? argv[1] : "";
        if (argc >= 2 && mode == "-i") {
            try {
                if (tool.connect() == -1) {
                    std::FILE* file = std::fopen(C_LOG_FILE, "w");
                    if (file != nullptr) {
                        std::fputs(C_TEXT_CONNECTION_FAILED, file);
                        std::fputs("\n", file);
                        std::fclose(file);
                    }
                }
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else if (mode == "-t" && argc == 3) {
            const char* out = argv[2];
            try {
                if (tool.connect() == -1) {
                    writeResultText(out, "0");
                } else {
                    const double distance = tool.measureLaserDistance();
                    writeResultNumber(out, static_cast<double>(static_cast<float>(distance)));
                }
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
                writeResultText(out, "0");
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else if (mode == "-l" && argc == 5) {
            const char* out = argv[4];
            try {
                if (tool.connect() == -1) {
                    writeResultText(out, "0");
                } else {
                    const double distance = tool.runRelocalizationTest(argv[2], argv[3]);
                    writeResultNumber(out, distance);
                }
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
                writeResultText(out, "0");
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else {
            std::cout << C_TEXT_USAGE << std::endl;
        }
    }
    return status;
}
