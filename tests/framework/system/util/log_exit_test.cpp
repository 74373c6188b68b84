// kiro:threaded
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"

namespace {

using namespace kiro::system::util;

// Writes each record's text as a line on a pipe, slowly at first, so records are still queued at exit.
class PipeAppender : public LogAppender {
public:
    explicit PipeAppender(int fd) : LogAppender(LogLevelDebug), fd_(fd) {}
    void log(const boost::shared_ptr<const LogData>& record) override {
        if (slow_-- > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string line = record->getStringOfLog() + "\n";
        if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(4);
    }

private:
    int fd_;
    int slow_ = 50;
};

// Logs from its destructor. The static instance below is built before the default manager exists, so it
// is destroyed after the manager was shut down at exit: its record is dropped, and nothing may crash.
struct LogsWhenDestroyed {
    explicit LogsWhenDestroyed(const char* text) : text(text) {}
    ~LogsWhenDestroyed() { logger.warn("%s", text); }
    Logger logger{"kiro.test.exit"};
    const char* text;
};
LogsWhenDestroyed builtBeforeTheManager("early-dtor");

[[noreturn]] void runChild(int fd) {
    // Installed before any log call: the default manager is this one (a small queue, so producers wait).
    boost::shared_ptr<LogManager> manager = boost::make_shared<LogManager>(8);
    LogManager::setDefaultManager(manager);
    if (LogManager::defaultManager() != manager) std::_Exit(3);
    manager->addAppender(boost::make_shared<PipeAppender>(fd));
    manager.reset();

    // Built after the manager: destroyed before the exit handler runs, so its record is still written.
    static LogsWhenDestroyed builtAfterTheManager("late-dtor");
    Logger logger("kiro.test.exit");
    for (int i = 0; i < 1000; ++i) logger.info("%d", i);
    std::exit(0);
}

TEST(LogExitTest, DefaultManagerDeliversEveryRecordAtExit) {
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    const pid_t pid = ::fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1]);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof(buffer))) != 0;) {
        if (n < 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));

    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += std::to_string(i) + "\n";
    expected += "late-dtor\n";
    EXPECT_EQ(expected, output);
}

}  // namespace
