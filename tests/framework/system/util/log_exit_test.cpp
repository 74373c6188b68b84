// kiro:threaded
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/message/topic_manager.h"
#include "kiro/system/util/diagnosis_publisher_log_appender.h"
#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::util;
using kiro::message::Subscription;
using kiro::message::SubscriptionOptions;
using kiro::message::TopicManager;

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

// The child side of the test below: a fresh process (so the SDK's statics are built in the order a real
// program builds them) that logs to a diagnosis publisher with a subscriber and to a file, then returns
// from main with every record still queued.
const char kExitFileVariable[] = "KIRO_LOG_EXIT_TEST_FILE";
const int kExitRecords = 60000;
const char kExitTopic[] = "test/exit/log";

// Holds the writer at the first record until exit has begun, so that the whole queue is delivered while
// the process's static objects are being destroyed (without it the writer may win the race).
std::atomic<bool> exitBegun{false};
void markExitBegun() {
    exitBegun = true;
}
class HoldUntilExitAppender : public LogAppender {
public:
    HoldUntilExitAppender() : LogAppender(LogLevelDebug) {}
    void log(const boost::shared_ptr<const LogData>&) override {
        while (!exitBegun.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// The topic the publisher was made with, and a subscription that keeps it publishing; both are kept
// (never destroyed) so that they can be read after the log manager has been drained at exit.
kiro::message::Topic<diagnosis::LogData>* publishedTopic = nullptr;
boost::shared_ptr<TopicManager>* keptTopicManager = nullptr;
Subscription<diagnosis::LogData>* keptSubscription = nullptr;
void reportPublished() {
    const std::string text = std::to_string(publishedTopic ? publishedTopic->getLastSeqNum() : -1);
    const std::string path = std::string(std::getenv(kExitFileVariable)) + ".published";
    if (!kiro::test::writeTestFile(path, text)) std::_Exit(5);
}

TEST(LogExitChild, PublisherAndFileUntilMainReturns) {
    const char* path = std::getenv(kExitFileVariable);
    if (path == nullptr) GTEST_SKIP() << "runs only as the child process of the test below";
    // Registered before the log manager exists, so it runs after the manager's exit handler.
    std::atexit(&reportPublished);
    // The default manager (and its exit handler) comes first; the topic registry only after it.
    boost::shared_ptr<LogManager> manager = LogManager::defaultManager();
    manager->addAppender(boost::make_shared<HoldUntilExitAppender>());
    manager->addAppender(boost::make_shared<FileLogAppender>(path, LogLevelDebug, false, false, false));
    manager->addAppender(boost::make_shared<DiagnosisPublisherLogAppender>(kExitTopic, LogLevelDebug));
    keptTopicManager = new boost::shared_ptr<TopicManager>(TopicManager::getManager("diagnosis"));
    publishedTopic = &(*keptTopicManager)->getTopic<diagnosis::LogData>(kExitTopic);
    keptSubscription = new Subscription<diagnosis::LogData>(
        publishedTopic->subscribe(SubscriptionOptions(kiro::message::SubscriptionQosAtLeastOnce, 3600)));
    Logger logger("kiro.test.exit");
    for (int i = 0; i < kExitRecords; ++i) logger.info("%d", i);
    // Registered last, so it runs first when main has returned.
    std::atexit(&markExitBegun);
}

TEST(LogExitTest, PublisherAndFileAppenderSurviveReturnFromMainWithEveryRecordWritten) {
    kiro::test::ScratchDirectory dir;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string path = dir.file("exit" + std::to_string(run) + ".log");
        const pid_t pid = ::fork();
        ASSERT_NE(-1, pid);
        if (pid == 0) {
            ::setenv(kExitFileVariable, path.c_str(), 1);
            const int devNull = ::open("/dev/null", O_WRONLY);
            if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
            ::execl("/proc/self/exe", "log_exit_child",
                    "--gtest_filter=LogExitChild.PublisherAndFileUntilMainReturns",
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(0, WEXITSTATUS(status));

        std::istringstream lines(kiro::test::readTestFile(path));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // "[<seconds>] [kiro.test.exit] [INFO] <i>"
            const std::string::size_type text = line.rfind("] ");
            ASSERT_NE(std::string::npos, text) << line;
            ASSERT_EQ(std::to_string(count), line.substr(text + 2)) << "line " << count;
        }
        EXPECT_EQ(kExitRecords, count);
        // Every record was also published on the topic the publisher was made with.
        EXPECT_EQ(std::to_string(kExitRecords), kiro::test::readTestFile(path + ".published"));
    }
}

}  // namespace
