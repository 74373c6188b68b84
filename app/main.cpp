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
// The result of a run whose connection failed.
const char* const C_RESULT_FAILED = "0";

// A measurement that fails after the connection was made (a lost connection, a refused request)
// leaves the failure result behind, so that no result of an earlier run survives, and ends the
// process with this status. Every run that ends as designed exits with 0.
const int C_EXIT_MEASUREMENT_FAILED = 1;
const int C_EXIT_BAD_ENDPOINT = 2;

// A result file opened for writing (truncated, text mode). A file that cannot be opened is skipped
// without a message: the run goes on and writes nothing.
class ResultFile {
public:
    explicit ResultFile(const char* path) : file_(std::fopen(path, "w")) {}
    ~ResultFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    void text(const char* text) {
        if (file_ != nullptr) std::fputs(text, file_);
    }
    // printf's "%f": six digits after the point, no newline.
    void number(double value) {
        if (file_ != nullptr) std::fprintf(file_, "%f", value);
    }

private:
    std::FILE* file_;
};

void writeConnectionFailedLog() {
    ResultFile log(C_LOG_FILE);
    log.text(C_TEXT_CONNECTION_FAILED);
    log.text("\n");
}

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
            // Further arguments are accepted and ignored.
            try {
                if (tool.connect() == -1) writeConnectionFailedLog();
            } catch (const std::exception& e) {
                // The connection was made but did not hold through the check: it failed all the same.
                std::cout << e.what() << std::endl;
                writeConnectionFailedLog();
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else if (argc == 3 && mode == "-t") {
            const char* out = argv[2];
            try {
                const int connected = tool.connect();
                ResultFile result(out);
                if (connected == -1) {
                    result.text(C_RESULT_FAILED);
                } else {
                    // The file is open (and emptied) while the ten passes run.
                    result.number(static_cast<double>(static_cast<float>(tool.measureLaserDistance())));
                }
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
                ResultFile result(out);
                result.text(C_RESULT_FAILED);
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else if (argc == 5 && mode == "-l") {
            const char* out = argv[4];
            try {
                if (tool.connect() == -1) {
                    ResultFile result(out);
                    result.text(C_RESULT_FAILED);
                } else {
                    const double distance = tool.runRelocalizationTest(argv[2], argv[3]);
                    ResultFile result(out);
                    result.number(distance);
                }
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
                ResultFile result(out);
                result.text(C_RESULT_FAILED);
                status = C_EXIT_MEASUREMENT_FAILED;
            }
        } else {
            std::cout << C_TEXT_USAGE << std::endl;
        }
    }
    return status;
}
