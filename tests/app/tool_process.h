#pragma once
// Runs the console tool as a child process in a directory of its own, with the loopback endpoint
// override in its environment, and collects what it printed and how it ended. Shared by the tool's
// tests and benchmark.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace kiro {
namespace test {

#ifdef KIRO_BINARY_DIR
/// The tool's path in this build tree.
inline std::string locatorToolPath() {
    return std::string(KIRO_BINARY_DIR) + "/app/locator_tool";
}
#endif

/// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kiro-tool-XXXXXX").string();
        if (::mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

/// The whole file as bytes; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct ToolRun {
    int exitStatus = -1;  ///< the child's exit status; -1 when it was killed by a signal
    bool timedOut = false;
    std::string out;  ///< standard output, as bytes
    std::string err;  ///< standard error
};

/// Where the child reaches its controller: nothing (the override is removed), or a loopback port.
struct ToolEndpoint {
    bool set = false;
    std::string address = "127.0.0.1";
    std::string port;

    static ToolEndpoint none() { return ToolEndpoint(); }
    static ToolEndpoint loopback(int port) {
        ToolEndpoint endpoint;
        endpoint.set = true;
        endpoint.port = std::to_string(port);
        return endpoint;
    }
    static ToolEndpoint raw(const std::string& address, const std::string& port) {
        ToolEndpoint endpoint;
        endpoint.set = true;
        endpoint.address = address;
        endpoint.port = port;
        return endpoint;
    }
};

/// Runs `program args...` with `workDir` as its working directory; its output goes to files in
/// `outputDir`. The child is killed after `timeoutMs`.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workDir, const std::string& outputDir,
                          const ToolEndpoint& endpoint, int timeoutMs = 120000) {
    // Everything the child needs is prepared before fork: a threaded parent's child may only make
    // async-signal-safe calls until exec.
    std::vector<std::string> argStore;
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("KIRO_TOOL_ROBOT_", 0) == 0) continue;
        envStore.push_back(entry);
    }
    if (endpoint.set) {
        envStore.push_back("KIRO_TOOL_ROBOT_ADDRESS=" + endpoint.address);
        envStore.push_back("KIRO_TOOL_ROBOT_PORT=" + endpoint.port);
    }
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    const std::string outPath = outputDir + "/stdout.bin";
    const std::string errPath = outputDir + "/stderr.bin";
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot create the output files");

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        if (::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outFd);
    ::close(errFd);

    ToolRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

/// A working directory for the tool beside a directory for its captured output.
class ToolSandbox {
public:
    ToolSandbox() {
        std::filesystem::create_directory(root_.path() / "work");
        std::filesystem::create_directory(root_.path() / "output");
    }
    std::string workDir() const { return (root_.path() / "work").string(); }
    std::string file(const std::string& name) const { return (root_.path() / "work" / name).string(); }
    /// The names of the files in the working directory, sorted.
    std::vector<std::string> workFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                       const ToolEndpoint& endpoint, int timeoutMs = 120000) const {
        return kiro::test::runProgram(program, args, workDir(), (root_.path() / "output").string(), endpoint,
                                      timeoutMs);
    }
#ifdef KIRO_BINARY_DIR
    /// Runs the tool; it must be pointed at a loopback endpoint, never left on its built-in address.
    ToolRun run(const std::vector<std::string>& args, const ToolEndpoint& endpoint,
                int timeoutMs = 120000) const {
        if (!endpoint.set) throw std::logic_error("the tool runs only against a loopback endpoint here");
        return runProgram(locatorToolPath(), args, endpoint, timeoutMs);
    }
#endif

private:
    TempDir root_;
};

}  // namespace test
}  // namespace kiro
