// kiro:threaded
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include "kiro/message/topic_manager.h"
#include "kiro/system/config/config_node.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/console_log_appender.h"
#include "kiro/system/util/diagnosis_manager.h"
#include "kiro/system/util/diagnosis_publisher_log_appender.h"
#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_config.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "support/channel_reports.h"
#include "support/json_text.h"
#include "support/rsa_test_keys.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::util;
using kiro::system::config::readConfigNode;
using kiro::system::config::writeConfigNode;
using kiro::test::ScratchDirectory;
// Source lists and collected report texts are both compared as plain string vectors, element by
// element and in order.
typedef std::vector<std::string> Texts;
using kiro::test::parseJson;

// One appender of a manager as the test sees it.
struct AppenderView {
    // Set by appendersOf from the appender's dynamic type. A file appender whose file is not open
    // gets " (closed)" added, and an appender of any other type keeps "?".
    std::string kind;  // "console", "file <path>" or "publisher <topic>"
    // The level and both source lists are copied from the appender's getters when appendersOf
    // runs, not read live.
    LogLevel level;
    Texts exclude;
    Texts include;

    // All four fields must match. Because vector equality is positional, the same sources in
    // another order count as a difference.
    bool operator==(const AppenderView& o) const {
        return kind == o.kind && level == o.level && exclude == o.exclude && include == o.include;
    }
};

// Lets gtest print views readably when an EXPECT_EQ on vectors of them fails, instead of dumping
// their bytes.
std::ostream& operator<<(std::ostream& out, const AppenderView& v) {
    out << v.kind << " level " << v.level << " exclude";
    for (const std::string& s : v.exclude) out << " " << s;
    out << " include";
    for (const std::string& s : v.include) out << " " << s;
    return out;
}

// Reads the manager's list through editAppenders, which hands the callback the global filter and
// the appenders in order. The callback only reads them, so the manager is left unchanged. When
// global is given, it receives a copy of the filter.
std::vector<AppenderView> appendersOf(LogManager& manager, LogAppenderConfig* global = nullptr) {
    std::vector<AppenderView> views;
    manager.editAppenders([&](LogAppenderConfig& filter, LogManager::AppenderList& appenders) {
        if (global != nullptr) *global = filter;
        for (const boost::shared_ptr<LogAppender>& appender : appenders) {
            // kind starts as "?" so that an appender none of the casts below matches still appears
            // in the result and fails any comparison, rather than being skipped.
            AppenderView view{"?", appender->getLogLevel(), appender->excludeLogSources(),
                              appender->includeLogSources()};
            if (dynamic_cast<ConsoleLogAppender*>(appender.get()) != nullptr) view.kind = "console";
            // The casts are separate ifs, not else-if, so if more than one matched, the last would
            // set kind.
            if (FileLogAppender* file = dynamic_cast<FileLogAppender*>(appender.get())) {
                view.kind = "file " + file->getFilePath().string() + (file->isOpen() ? "" : " (closed)");
            }
            if (DiagnosisPublisherLogAppender* p =
                    dynamic_cast<DiagnosisPublisherLogAppender*>(appender.get())) {
                view.kind = "publisher " + p->getTopic();
            }
            views.push_back(view);
        }
    });
    return views;
}

// Keeps the configured console appenders quiet: records of these tests never reach the terminal.
const char kQuiet[] = "{\"console\": {\"logLevel\": \"fatal\", \"excludeLogSources\": [\"\"]}}";

// Each case parses a document, configures a fresh manager with the case's topic prefix, then
// compares the appenders in order and the global filter. The expectations show the defaults: info
// level and empty source lists for an absent or null section, a console appender always first, and
// a publisher on "<prefix>/log_message" only when the prefix is non-empty and no publishers are
// listed. For example, prefix "robot/7" with "{}" adds "publisher robot/7/log_message" at info
// level.
TEST(LogConfigTest, DocumentsBecomeTheGlobalFilterAndTheAppenders) {
    ScratchDirectory dir;
    struct Case {
        const char* name;
        std::string json;
        std::string topicPrefix;
        LogAppenderConfig global;
        std::vector<AppenderView> appenders;
    } cases[] = {
        {"empty document", "{}", "", {LogLevelInfo, {}, {}}, {{"console", LogLevelInfo, {}, {}}}},
        {"every section",
         "{\"global\": {\"logLevel\": \"warn\", \"excludeLogSources\": [\"kiro.system.io\"],"
         "              \"includeLogSources\": [\"kiro.robot_platforms\"]},"
         " \"console\": {\"logLevel\": \"debug\", \"includeLogSources\": [\"app\"]},"
         " \"files\": [{\"filename\": \"" +
             dir.file("a.log") +
             "\", \"logLevel\": \"error\"},"
             "           {\"filename\": \"" +
             dir.file("sub/b.log") +
             "\", \"append\": false, \"backup\": true,"
             "            \"excludeLogSources\": [\"noisy\"]}],"
             " \"diagnosis_publishers\": [{\"topic\": \"test/config/log\", \"logLevel\": \"fatal\"}]}",
         "robot",
         {LogLevelWarn, {"kiro.system.io"}, {"kiro.robot_platforms"}},
         {{"console", LogLevelDebug, {}, {"app"}},
          {"file " + dir.file("a.log"), LogLevelError, {}, {}},
          {"file " + dir.file("sub/b.log"), LogLevelInfo, {"noisy"}, {}},
          {"publisher test/config/log", LogLevelFatal, {}, {}}}},
        {"no publishers with a topic prefix gives the default publisher",
         "{}",
         "robot/7",
         {LogLevelInfo, {}, {}},
         {{"console", LogLevelInfo, {}, {}}, {"publisher robot/7/log_message", LogLevelInfo, {}, {}}}},
        {"explicit null sections read as defaults",
         "{\"global\": null, \"console\": null, \"files\": null, \"diagnosis_publishers\": null}",
         "",
         {LogLevelInfo, {}, {}},
         {{"console", LogLevelInfo, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogConfig config;
        // ASSERT returns from the whole test, so a document that fails to parse also skips every
        // later case.
        ASSERT_TRUE(readConfigNode(parseJson(c.json), config));
        LogManager manager;
        manager.configure(config, c.topicPrefix);
        LogAppenderConfig global;
        // The global filter comes back through appendersOf's second argument and is checked field
        // by field below.
        EXPECT_EQ(c.appenders, appendersOf(manager, &global));
        EXPECT_EQ(c.global.logLevel, global.logLevel);
        EXPECT_EQ(c.global.excludeLogSources, global.excludeLogSources);
        EXPECT_EQ(c.global.includeLogSources, global.includeLogSources);
        manager.clearAppenders();
    }
}

// Three records test three filters. The file excludes kiro.system.io, which also drops
// kiro.system.io.FileStream, so an exclude entry covers the sources beneath it. The global info
// level drops the debug record before any appender sees it. Only the third record may reach the
// file. The console is kept quiet by its fatal level and its exclusions.
TEST(LogConfigTest, ConfiguredAppendersFilterAndWrite) {
    ScratchDirectory dir;
    const std::string path = dir.file("app.log");
    LogConfig config;
    ASSERT_TRUE(
        readConfigNode(parseJson(std::string("{\"global\": {\"logLevel\": \"info\"},"
                                             " \"console\": ") +
                                 "{\"logLevel\": \"fatal\", \"excludeLogSources\": [\"\", \"kiro\"]}," +
                                 " \"files\": [{\"filename\": \"" + path +
                                 "\", \"excludeLogSources\": [\"kiro.system.io\"]}]}"),
                       config));
    {
        LogManager manager;
        manager.configure(config, "");
        manager.log("kiro.system.io.FileStream", LogLevelWarn, "excluded by the file");
        manager.log("kiro.system.config", LogLevelDebug, "below the global level");
        manager.log("kiro.system.config", LogLevelInfo, "written");
        // shutdown runs before the file is read; the check below relies on the written record
        // having reached the file by then.
        manager.shutdown();
    }
    const std::string content = kiro::test::readTestFile(path);
    // The expected text shows the record layout: a bracketed leading field, then the source and
    // the level name each in brackets, then the message and a newline.
    EXPECT_NE(std::string::npos, content.find("] [kiro.system.config] [INFO] written\n")) << content;
    EXPECT_EQ(std::string::npos, content.find("excluded")) << content;
    EXPECT_EQ(std::string::npos, content.find("below")) << content;
}

// configure replaces the whole list. The first configuration's file appender is then held only
// through a weak_ptr here. Its expiry after the second configure shows that no shared_ptr to it
// remains, so it has been destroyed.
TEST(LogConfigTest, ReconfiguringReplacesEveryAppenderAndClosesOldFiles) {
    ScratchDirectory dir;
    LogManager manager;
    LogConfig first;
    ASSERT_TRUE(
        readConfigNode(parseJson("{\"files\": [{\"filename\": \"" + dir.file("1.log") + "\"}]}"), first));
    // Setting the console fields on the parsed config has the same effect as kQuiet's console
    // section.
    first.console.logLevel = LogLevelFatal;
    first.console.excludeLogSources = {""};
    manager.configure(first, "");
    boost::weak_ptr<LogAppender> oldFile;
    // Configured file appenders follow the console, so list.back() is the file appender.
    manager.editAppenders([&](LogAppenderConfig&, LogManager::AppenderList& list) { oldFile = list.back(); });
    LogConfig second;
    ASSERT_TRUE(readConfigNode(parseJson(kQuiet), second));
    manager.configure(second, "");
    EXPECT_TRUE(oldFile.expired());
    // kQuiet configures only the console, and the empty prefix adds no default publisher, so
    // exactly one appender is left.
    ASSERT_EQ(1u, appendersOf(manager).size());
    EXPECT_EQ("console", appendersOf(manager)[0].kind);
    manager.clearAppenders();
}

// configure logs nothing of its own, but the file appender it builds reports a file it cannot open.
TEST(LogConfigTest, FileThatCannotBeOpenedIsReportedAndLeftOut) {
    ScratchDirectory dir;
    ASSERT_TRUE(kiro::test::writeTestFile(dir.file("plain"), "x"));
    const std::string blocked = dir.file("plain") + "/sub/x.log";  // a file stands where a directory must
    LogConfig config;
    ASSERT_TRUE(readConfigNode(parseJson(kQuiet), config));
    FileLogAppenderConfig file;
    file.filename = blocked;
    config.files.push_back(file);
    LogManager manager;
    // ChannelReports is created before configure, so the report the file appender makes while it
    // is being built is caught.
    kiro::test::ChannelReports reports("kiro.system.util.log");
    manager.configure(config, "");
    const std::vector<AppenderView> views = appendersOf(manager);
    // The appender that failed to open stays in the list, second after the console, and shows as
    // "(closed)".
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ("file " + blocked + " (closed)", views[1].kind);
    const Texts texts = reports.texts();
    ASSERT_EQ(1u, texts.size());
    // find returning 0 means the report begins with this text; the path after it is not checked.
    EXPECT_EQ(0u, texts[0].find("Failed to create log file path ")) << texts[0];
    manager.clearAppenders();
}

TEST(LogConfigTest, BadDocumentsFailAndNameThePathOfTheBadValue) {
    struct Case {
        const char* name;
        const char* json;
        // A missing child is reported as a null-typed path followed by "Child `name' not found".
        // Array elements appear in paths with their index, as in files[1].encrypt.
        Texts reports;
    } cases[] = {
        {"file without filename",
         "{\"files\": [{\"logLevel\": \"warn\"}]}",
         {"Failed to parse string value: config node is not a string",
          "Config path: files[0].filename (null)", "Child `filename' not found",
          "Config path: files[0] (object)", "Field: filename", "Config path: files[0] (object)",
          "Field: files", "Config path: <root> (object)"}},
        {"unknown level name",
         "{\"console\": {\"logLevel\": \"verbose\"}}",
         {"Field: logLevel", "Config path: console (object)", "Field: console",
          "Config path: <root> (object)"}},
        {"numeric level",
         "{\"global\": {\"logLevel\": 2}}",
         {"Field: logLevel", "Config path: global (object)", "Field: global",
          "Config path: <root> (object)"}},
        {"upper-case level",
         "{\"global\": {\"logLevel\": \"INFO\"}}",
         {"Field: logLevel", "Config path: global (object)", "Field: global",
          "Config path: <root> (object)"}},
        {"files is an object",
         "{\"files\": {\"filename\": \"x\"}}",
         {"Failed to parse array: config node is not a JSON array", "Config path: files (object)",
          "Field: files", "Config path: <root> (object)"}},
        {"section of the wrong type",
         "{\"console\": [1]}",
         {"Failed to parse child `logLevel': config node is not a JSON object",
          "Config path: console (array)", "Field: logLevel", "Config path: console (array)", "Field: console",
          "Config path: <root> (object)"}},
        {"flag given as text",
         "{\"files\": [{\"filename\": \"a\"}, {\"filename\": \"b\", \"encrypt\": \"yes\"}]}",
         {"Failed to parse boolean value: config node is not a bool",
          "Config path: files[1].encrypt (string)", "Field: encrypt", "Config path: files[1] (object)",
          "Field: files", "Config path: <root> (object)"}},
        {"source list with a number",
         "{\"global\": {\"excludeLogSources\": [\"a\", 5]}}",
         {"Failed to parse string value: config node is not a string",
          "Config path: global.excludeLogSources[1] (integer)", "Field: excludeLogSources",
          "Config path: global (object)", "Field: global", "Config path: <root> (object)"}},
        {"publisher without topic",
         "{\"diagnosis_publishers\": [{}]}",
         {"Failed to parse string value: config node is not a string",
          "Config path: diagnosis_publishers[0].topic (null)", "Child `topic' not found",
          "Config path: diagnosis_publishers[0] (object)", "Field: topic",
          "Config path: diagnosis_publishers[0] (object)", "Field: diagnosis_publishers",
          "Config path: <root> (object)"}},
        {"document that is no object",
         "[]",
         {"Failed to parse child `global': config node is not a JSON object", "Config path: <root> (array)",
          "Field: global", "Config path: <root> (array)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kiro::test::ChannelReports reports("kiro.system.config");
        LogConfig config;
        // EXPECT rather than ASSERT, so the report texts are still compared and the later cases
        // still run after one case fails.
        EXPECT_FALSE(readConfigNode(parseJson(c.json), config));
        EXPECT_EQ(c.reports, reports.texts());
    }
}

// Writes a configuration with every field set, reads it back and writes it again. Comparing the
// two JSON values checks the round trip without any equality on LogConfig. Levels are written as
// lower-case names, the only form the reader accepts.
TEST(LogConfigTest, WrittenConfigurationReadsBackTheSame) {
    LogConfig config;
    config.global = {LogLevelError, {"a.b"}, {"c"}};
    config.console = {LogLevelDebug, {}, {"d"}};
    FileLogAppenderConfig file;
    file.logLevel = LogLevelFatal;
    file.filename = "/tmp/x.log";
    file.append = false;
    file.backup = true;
    file.encrypt = true;
    file.publicKeyFile = "/etc/kiro/log_public.pem";
    // The second file keeps every default except its filename, so the JSON shows publicKeyFile
    // left out when it is unset.
    config.files = {file, FileLogAppenderConfig()};
    config.files[1].filename = "y.log";
    DiagnosisPublisherLogAppenderConfig publisher;
    publisher.topic = "t/log";
    publisher.logLevel = LogLevelWarn;
    config.diagnosisPublishers = {publisher};

    const Json::Value json = writeConfigNode(config);
    EXPECT_EQ(Json::Value("error"), json["global"]["logLevel"]);
    EXPECT_FALSE(json["files"][1].isMember("publicKeyFile"));  // only written when set
    LogConfig back;
    ASSERT_TRUE(readConfigNode(json, back));
    EXPECT_EQ(json, writeConfigNode(back));
    EXPECT_EQ("/etc/kiro/log_public.pem", back.files[0].publicKeyFile);

    // 5 and -1 cast to LogLevel are not levels the writer knows. It throws invalid_argument with
    // the text "invalid log level" both inside a whole configuration and for a lone level.
    config.console.logLevel = static_cast<LogLevel>(5);
    EXPECT_THROW(writeConfigNode(config), std::invalid_argument);
    try {
        writeConfigNode(static_cast<LogLevel>(-1));
        // Reached only if no exception is thrown; the catch checks the exact message.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("invalid log level", e.what());
    }
}

// The key file holds the public half of a freshly made 2048-bit pair. A files section is inserted
// into kQuiet's text just after its opening brace.
TEST(LogConfigTest, EncryptedFileTakesItsPublicKeyFromTheConfiguration) {
    ScratchDirectory dir;
    const std::string keyFile = dir.file("public.pem");
    ASSERT_TRUE(kiro::test::writeTestFile(keyFile, kiro::test::rsaTestKeyPair(2048).publicPem));
    LogConfig config;
    ASSERT_TRUE(readConfigNode(
        parseJson(std::string(kQuiet).insert(1, "\"files\": [{\"filename\": \"" + dir.file("e.log") +
                                                    "\", \"encrypt\": true, \"publicKeyFile\": \"" + keyFile +
                                                    "\"}], ")),
        config));
    LogManager manager;
    manager.configure(config, "");
    EXPECT_EQ("file " + dir.file("e.log"), appendersOf(manager)[1].kind);
    // Nothing is logged, so the file holds only that header: 2048 bits are 256 bytes, the size of
    // one RSA output block.
    EXPECT_EQ(256, kiro::test::readTestFile(dir.file("e.log")).size());  // the header of a 2048-bit key
    manager.clearAppenders();
}

// updateDiagnosisPublishers takes new entries, topics to keep, and a prefix. Publishers on kept
// topics stay, new ones are appended after them, and the console and file appenders are untouched.
// Here a and b start out, a is kept, b goes, and c joins.
TEST(LogConfigTest, UpdatingPublishersKeepsNamedTopicsAndOtherAppenders) {
    ScratchDirectory dir;
    LogConfig config;
    ASSERT_TRUE(readConfigNode(
        parseJson("{\"console\": {\"logLevel\": \"fatal\", \"excludeLogSources\": [\"\"]},"
                  " \"files\": [{\"filename\": \"" +
                  dir.file("f.log") +
                  "\"}],"
                  " \"diagnosis_publishers\": [{\"topic\": \"test/up/a\"}, {\"topic\": \"test/up/b\"}]}"),
        config));
    LogManager manager;
    manager.configure(config, "");
    DiagnosisPublisherLogAppenderConfig c;
    c.logLevel = LogLevelWarn;
    c.topic = "test/up/c";
    // A non-empty entry list means the prefix adds no default publisher; only test/up/c is added.
    manager.updateDiagnosisPublishers({c}, {"test/up/a"}, "prefix");
    std::vector<std::string> kinds;
    for (const AppenderView& v : appendersOf(manager)) kinds.push_back(v.kind);
    EXPECT_EQ((Texts{"console", "file " + dir.file("f.log"), "publisher test/up/a", "publisher test/up/c"}),
              kinds);

    manager.updateDiagnosisPublishers({}, {}, "");  // no entries, no prefix: every publisher goes
    kinds.clear();
    for (const AppenderView& v : appendersOf(manager)) kinds.push_back(v.kind);
    EXPECT_EQ((Texts{"console", "file " + dir.file("f.log")}), kinds);

    manager.updateDiagnosisPublishers({}, {}, "robot");  // no entries with a prefix: the default publisher
    EXPECT_EQ("publisher robot/log_message", appendersOf(manager).back().kind);
    EXPECT_EQ(LogLevelInfo, appendersOf(manager).back().level);
    manager.clearAppenders();
}

// The topic is first made with int payloads, so a log publisher on it fails with a type mismatch.
// configure must throw before replacing anything: the console from the default-constructed
// LogConfig, at debug level rather than the info level an empty document gives, stays alone, and
// the refused configuration's file is never created.
TEST(LogConfigTest, PublisherTopicOfAnotherTypeFailsBeforeAnythingChanges) {
    // Only the call's effect on the topic's payload type matters here; its result is dropped.
    kiro::message::TopicManager::getManager("diagnosis")->getTopic<int>("test/config/numbers");
    ScratchDirectory dir;
    LogConfig config;
    ASSERT_TRUE(
        readConfigNode(parseJson("{\"files\": [{\"filename\": \"" + dir.file("never.log") +
                                 "\"}], \"diagnosis_publishers\": [{\"topic\": \"test/config/numbers\"}]}"),
                       config));
    LogManager manager;
    manager.configure(LogConfig(), "");
    EXPECT_THROW(manager.configure(config, ""), kiro::message::TopicTypeMismatchError);
    ASSERT_EQ(1u, appendersOf(manager).size());
    EXPECT_EQ(LogLevelDebug, appendersOf(manager)[0].level);  // still the first configuration's console
    EXPECT_FALSE(boost::filesystem::exists(dir.file("never.log")));
    manager.clearAppenders();
}

// A refused configuration must not touch the topic that made it fail: remote clients keep subscribing
// to it, and the configuration's other publisher topics are not made either.
TEST(LogConfigTest, RefusedPublisherLeavesTheOtherTypesTopicSubscribable) {
    // The payload type is not LogData, so a log publisher on the taken topic meets a type
    // mismatch.
    typedef diagnosis_message::SixDoubles Other;
    const std::string taken = "test/config/six_doubles";
    const std::string fresh = "test/config/never_made";
    kiro::message::TopicManager::getManager("diagnosis")->getTopic<Other>(taken);
    boost::shared_ptr<DiagnosisManager> diagnosis = DiagnosisManager::defaultManager();
    // Registration lets subscribe commands reach the topic. The lambda returns the reply's
    // "result" text, or "" if it is missing.
    diagnosis->registerTopic<Other>(taken);
    auto subscribe = [&diagnosis](const std::string& topic) {
        return diagnosis
            ->handleCommand(
                "topic/subscribe",
                parseJson("{\"topic\": \"" + topic +
                          "\", \"options\": {\"qos\": \"at_least_once\", \"timeoutInSeconds\": 30}}"))
            .get("result", "")
            .asString();
    };
    ASSERT_EQ("success", subscribe(taken));

    // Building the appender directly fails the same way, and the next check shows the topic is
    // still subscribable afterwards.
    EXPECT_THROW(boost::make_shared<DiagnosisPublisherLogAppender>(taken, LogLevelInfo),
                 kiro::message::TopicTypeMismatchError);
    EXPECT_EQ("success", subscribe(taken));

    LogConfig config;
    ASSERT_TRUE(readConfigNode(parseJson("{\"diagnosis_publishers\": [{\"topic\": \"" + fresh +
                                         "\"}, {\"topic\": \"" + taken + "\"}]}"),
                               config));
    LogManager manager;
    // The fresh topic is listed before the taken one. The error reply for it below therefore shows
    // that no publisher topic is registered before the refusal, not even entries ahead of the
    // failing one.
    EXPECT_THROW(manager.configure(config, ""), kiro::message::TopicTypeMismatchError);
    EXPECT_THROW(manager.updateDiagnosisPublishers(config.diagnosisPublishers, {}, ""),
                 kiro::message::TopicTypeMismatchError);
    EXPECT_EQ("success", subscribe(taken));
    EXPECT_EQ("error", subscribe(fresh));  // never registered
}

// With no subscriber, a record is not published and the topic's last sequence number stays 0.
// After subscribing, the record arrives with its source, its level as an int, its message and a
// non-zero timestamp.
TEST(DiagnosisPublisherLogAppenderTest, PublishesRecordsOnlyWhileSomebodyReads) {
    const std::string topicName = "test/publisher/log_message";
    DiagnosisPublisherLogAppender publisher(topicName, LogLevelDebug);
    kiro::message::Topic<diagnosis::LogData>& topic =
        kiro::message::TopicManager::getManager("diagnosis")->getTopic<diagnosis::LogData>(topicName);
    publisher.log(boost::make_shared<const LogData>("nobody", LogLevelInfo, "unread"));
    EXPECT_EQ(0, topic.getLastSeqNum());

    kiro::message::Subscription<diagnosis::LogData> subscription =
        topic.subscribe(kiro::message::SubscriptionOptions(kiro::message::SubscriptionQosAtLeastOnce, 30));
    publisher.log(boost::make_shared<const LogData>("kiro.system.config", LogLevelWarn, "read me"));
    kiro::message::Message<diagnosis::LogData> message;
    ASSERT_TRUE(subscription.readOne(message, 0));
    EXPECT_EQ("kiro.system.config", message.payload.logSource);
    EXPECT_EQ(static_cast<int>(LogLevelWarn), message.payload.logLevel);
    EXPECT_EQ("read me", message.payload.logMessage);
    EXPECT_GT(message.timestamp, 0u);

    // Remote clients can subscribe to the topic through the diagnosis manager.
    Json::Value request;
    request["topic"] = topicName;
    request["options"]["qos"] = "at_least_once";
    request["options"]["timeoutInSeconds"] = 30;
    const Json::Value reply = DiagnosisManager::defaultManager()->handleCommand("topic/subscribe", request);
    EXPECT_EQ("success", reply["result"].asString()) << reply.toStyledString();
}

// Three threads log without pause while the main thread reconfigures twenty times, each time onto
// a fresh file appender. This checks that configure can replace appenders while other threads are
// inside log.
TEST(LogConfigTest, ConfigureWhileOtherThreadsLog) {
    ScratchDirectory dir;
    LogManager manager;
    std::atomic<bool> stop(false);
    std::atomic<long> logged(0);
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) {
        producers.emplace_back([&manager, &stop, &logged, t] {
            while (!stop.load()) {
                manager.log("kiro.t" + std::to_string(t), LogLevelInfo, "busy");
                ++logged;
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        LogConfig config;
        ASSERT_TRUE(readConfigNode(parseJson(std::string(kQuiet)), config));
        FileLogAppenderConfig file;
        file.logLevel = LogLevelInfo;
        // round % 3 cycles through r0, r1 and r2. The last round, 19, gives 19 % 3 = 1, so r1.log
        // belongs to the configuration in force at the end.
        file.filename = dir.file("r" + std::to_string(round % 3) + ".log");
        config.files.push_back(file);
        manager.configure(config, "");
    }
    // Some records certainly go out under the last configuration.
    const long before = logged.load();
    while (logged.load() < before + 300) std::this_thread::yield();
    // The producers are joined before shutdown, so no thread is still logging while the manager
    // shuts down.
    stop = true;
    for (std::thread& producer : producers) producer.join();
    manager.shutdown();
    EXPECT_NE(std::string::npos, kiro::test::readTestFile(dir.file("r1.log")).find("busy"));
}

}  // namespace
