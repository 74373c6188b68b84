// The console tool run as a process, in a directory of its own, against the fake controller on
// loopback: its command line, console texts, result files and the requests it sends.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tool_fixtures.h"
#include "app/tool_process.h"
#include "support/fake_controller.h"
#include "support/loopback_listener.h"

namespace {

using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
using kiro::test::SamplingRun;
using kiro::test::ScanPoint;
using kiro::test::ToolEndpoint;
using kiro::test::ToolRun;
using kiro::test::ToolSandbox;

// The tool's GBK texts, byte by byte.
const std::string kGbkConnectionFailed = "\xc1\xac\xbd\xd3\xca\xa7\xb0\xdc";
// Compared as raw bytes against the tool's output, with no conversion; the ASCII option letters
// -l, -i and -t sit between the other bytes.
const std::string kGbkUsage =
    "\xc7\xeb\xca\xe4\xc8\xeb\xb2\xce\xca\xfd\xa3\xba"
    "-l\xbb\xf2"
    "-i\xbb\xf2"
    "-t";
const std::string kGbkMapLocalizationState =
    "\xb5\xb1\xc7\xb0\xb5\xd8\xcd\xbc\xb6\xa8\xce\xbb\xbf\xaa\xb9\xd8\xd7\xb4\xcc\xac\xce\xbb\xa3\xba";
const std::string kGbkNoTarget =
    "\xb5\xb1\xc7\xb0\xb5\xd8\xcd\xbc\xce\xde\xc4\xbf\xb5\xc4\xb5\xe3\xc7\xeb\xc9\xe8\xd6\xc3\xa3\xa1\xa3\xa1"
    "\xa3\xa1";

// What the tool echoes first: its path and every argument, one per line.
std::string echo(const std::vector<std::string>& args) {
    // The tool's own path first, then each argument on its own line, which is what the tool prints
    // before doing anything else.
    std::string text = kiro::test::locatorToolPath() + "\n";
    for (const std::string& a : args) text += a + "\n";
    return text;
}

// Command names in the order the fake recorded them, so a test can compare the whole request
// sequence at once.
std::vector<std::string> commandsOf(const std::vector<RecordedRequest>& requests) {
    std::vector<std::string> names;
    for (const RecordedRequest& r : requests) names.push_back(r.command);
    return names;
}

// A scan whose points are not a byte string.
Json::Value unreadableScan() {
    // laser_points as an integer instead of a byte string makes the reply unreadable; the failure
    // case expects ParseInvalidException from it.
    Json::Value scan(Json::objectValue);
    scan["laser_points"] = 12;
    return scan;
}

// The tool's result format: printf "%f", six decimals, for example 0.5 as "0.500000".
std::string percentF(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

class LocatorToolProcess : public ::testing::Test {
protected:
    // Stops each test early with the expected path when the tool binary is absent, rather than
    // failing later on a missing process.
    void SetUp() override {
        ASSERT_TRUE(kiro::test::fileExists(kiro::test::locatorToolPath()))
            << "the console tool is not built: " << kiro::test::locatorToolPath();
    }
    ToolEndpoint reachable() const { return ToolEndpoint::loopback(fake.port()); }
    // A port held by RefusedPort, so a connection there is refused instead of reaching some other
    // listener.
    ToolEndpoint unreachable() const { return ToolEndpoint::loopback(refused.port()); }

    FakeController fake;
    kiro::test::RefusedPort refused;  // held for the whole test: nobody else can listen there meanwhile
    ToolSandbox box;
};

// An empty option, "-i-", the upper-case "-T", and a wrong number of arguments for -t or -l are
// all refused. Each prints the echo and the usage line, exits 0 and creates no files, and the fake
// never sees a connection.
TEST_F(LocatorToolProcess, BadArgumentsPrintTheUsageLineWithoutConnecting) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-t"},
        {"-t", "a", "b"},
        {"-l", "map", "target"},
        {"-l", "map", "target", "out", "extra"},
        {"-x"},
        {"-T", "out"},
        {"-i-", "out"},
        {"", "out"},
    };
    for (const auto& args : cases) {
        // The trace shows the option and how many arguments follow it.
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0] + " +" + std::to_string(args.size() - 1));
        const ToolRun run = box.run(args, reachable());
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(echo(args) + kGbkUsage + "\n", run.out);
        EXPECT_TRUE(box.workFiles().empty());
    }
    EXPECT_EQ(0u, fake.connectionCount());
}

TEST_F(LocatorToolProcess, ReachableConnectionCheckPrintsVersionsAndLeavesTheLogAlone) {
    kiro::test::scriptConnection(fake);
    // Without a log file none is made; an existing one is not touched. Further arguments are ignored.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool oldLog;
    };
    const Case cases[] = {
        {"no log yet", {"-i"}, false},
        {"older log", {"-i", "ignored", "too"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's requests, so only this run's commands are compared.
        fake.clearRequests();
        if (c.oldLog) kiro::test::writeFile(box.file("log.txt"), "older content\n");
        const ToolRun run = box.run(c.args, reachable());
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(echo(c.args) +
                      "Connecting Morla @ 127.0.0.1...\n"
                      "SDK Version: 2.8.2_rtm\n"
                      "Morla Version: 4.2.0-r17\n",
                  run.out);
        if (c.oldLog)
            EXPECT_EQ("older content\n", kiro::test::readFile(box.file("log.txt")));
        else
            EXPECT_FALSE(kiro::test::fileExists(box.file("log.txt")));
        const std::vector<RecordedRequest> requests = fake.requests();
        // -i sends exactly these two commands and stops. The map-update switch is sent with value
        // false and kind 0.
        ASSERT_EQ((std::vector<std::string>{"getmorlaversion", "setupdate"}), commandsOf(requests));
        EXPECT_FALSE(requests[1].args["value"].asBool());
        EXPECT_EQ(0, requests[1].args["kind"].asInt());
    }
}

// The old log is longer than the new line, so an exact match proves the file was replaced rather
// than appended to or overwritten in place.
TEST_F(LocatorToolProcess, UnreachableConnectionCheckReplacesTheLogWithTheGbkLine) {
    kiro::test::writeFile(box.file("log.txt"), "an older and much longer content of the log file\n");
    const ToolRun run = box.run({"-i"}, unreachable());
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_EQ(kGbkConnectionFailed + "\n", kiro::test::readFile(box.file("log.txt")));
    // Position 0 means the output begins with the echo followed by the connecting line.
    EXPECT_EQ(0u, run.out.find(echo({"-i"}) + "Connecting Morla @ 127.0.0.1...\n")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("ConnectionFailException")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("SDK Version")) << run.out;
}

TEST_F(LocatorToolProcess, ConnectionCheckFailingAfterTheConnectWritesTheLogLine) {
    struct Case {
        const char* what;
        const char* command;
        FakeReply reply;
        int exitStatus;
        const char* printed;
    };
    // Exit 0 for a connection failure at the version query, exit 1 for any later failure; the log
    // line is written in all three cases.
    const Case cases[] = {
        // A connection failure during the version query is the connect step's own failure.
        {"connection closed at the version query", "getmorlaversion", FakeReply::closeConnection(), 0,
         ": ConnectionFailException: End of file\n"},
        // Any other failure of the check is not the connect step's: reported, and the run fails.
        {"map-update switch refused", "setupdate", FakeReply::error("operation_fail"), 1,
         ": OperationFailException: operation fail\n"},
        {"connection reset at the map-update switch", "setupdate", FakeReply::resetConnection(), 1,
         "ConnectionLostException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kiro::test::scriptConnection(fake);
        // Replies queued for a command are given in order, ahead of the standing reply set with
        // on.
        fake.queue(c.command, c.reply);
        kiro::test::writeFile(box.file("log.txt"), "older content\n");
        const ToolRun run = box.run({"-i"}, reachable());
        EXPECT_EQ(c.exitStatus, run.exitStatus) << run.err;
        EXPECT_NE(std::string::npos, run.out.find(c.printed)) << run.out;
        EXPECT_EQ(kGbkConnectionFailed + "\n", kiro::test::readFile(box.file("log.txt")));
    }
}

// For both measuring modes the old result is overwritten with "0", no measurement output appears,
// and out.txt is the only file in the work directory.
TEST_F(LocatorToolProcess, UnreachableRobotLeavesZeroInTheResultFile) {
    const std::vector<std::vector<std::string>> cases = {
        {"-t", "out.txt"},
        {"-l", "missing_map", "dock_front", "out.txt"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        kiro::test::writeFile(box.file("out.txt"), "12.345678");
        const ToolRun run = box.run(args, unreachable());
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ("0", kiro::test::readFile(box.file("out.txt")));
        EXPECT_NE(std::string::npos, run.out.find("ConnectionFailException")) << run.out;
        // No measurement ran: no map was looked at, no sampling line was printed.
        EXPECT_EQ(std::string::npos, run.out.find("Layer Usage")) << run.out;
        EXPECT_EQ(std::string::npos, run.out.find("final_dis")) << run.out;
        EXPECT_EQ((std::vector<std::string>{"out.txt"}), box.workFiles());
    }
}

TEST_F(LocatorToolProcess, LaserDistanceWritesTheMeanOfTheTenPassMinima) {
    kiro::test::scriptConnection(fake);
    // pi/2 rounded to float lies just above pi/2, so cos is a tiny negative number and this pass's
    // minimum falls slightly below zero.
    const float halfPi = 1.5707964f;
    // Pass minima worked out by hand (x = 600 - sin(a) d 100, y = cos(a) d 100 + 600, window
    // 200 <= x < 600, 600 <= y < 1500, f = cos(a) d):
    const std::vector<ScanPoint> nearAhead = {
        {1.0f, 0.1f, true},   // x 590, y 699: in, f = cos(0.1) = 0.995004
        {0.5f, 0.0f, true},   // straight ahead: x 600, out
        {0.2f, 0.3f, false},  // in the window but not valid
    };
    const std::vector<ScanPoint> innerEdges = {
        {4.0f, halfPi, true},  // x 200, y 600: on both inclusive edges, f = cos(pi/2) 4 = -1.75e-7
        {2.0f, 0.2f, true},    // f = 1.96
    };
    const std::vector<ScanPoint> outerEdges = {
        {9.0f, 0.0f, true},     // x 600, y 1500: on both exclusive edges
        {4.01f, halfPi, true},  // x 199
        {1.0f, -0.1f, true},    // negative angle: x 609
    };
    // Passes 0 and 5 to 9 (six passes) reach 0.995004. Pass 1 reaches -1.75e-7, and passes 2, 3
    // and 4 find no hit and count as 10000. The mean is (6 x 0.995004 - 1.75e-7 + 30000) / 10 =
    // 3000.597002.
    for (int pass = 0; pass < 10; ++pass) {
        Json::Value scan;
        if (pass == 1)
            scan = kiro::test::laserScanResult(innerEdges);
        else if (pass == 2)
            scan = kiro::test::laserScanResult(outerEdges);  // no hit: 10000
        else if (pass == 3)
            scan = kiro::test::laserScanResult({});  // no point at all: 10000
        else if (pass == 4)
            scan = kiro::test::laserScanResultWithBrokenRecords();  // unreadable points: 10000
        else
            scan = kiro::test::laserScanResult(nearAhead);
        fake.queue("getlaserscan", FakeReply::result(scan));
    }
    // Computed in float, as the points are, so the expected mean uses the same rounding.
    const double nearMinimum = std::cos(0.1f) * 1.0f;
    const double edgeMinimum = std::cos(halfPi) * 4.0f;
    const double mean = (6 * nearMinimum + edgeMinimum + 3 * 10000.0) / 10;
    EXPECT_NEAR(3000.597002, mean, 1e-6);

    kiro::test::writeFile(box.file("out.txt"), "stale");
    const ToolRun run = box.run({"-t", "out.txt"}, reachable());
    EXPECT_EQ(0, run.exitStatus) << run.err << run.out;
    // The mean narrowed to single precision, then "%f".
    EXPECT_EQ(percentF(static_cast<float>(mean)), kiro::test::readFile(box.file("out.txt")));
    // Floats near 3000 are spaced 2^-12 apart, so 3000.597002 narrows to 3000.596924, which "%f"
    // then prints.
    EXPECT_EQ("3000.596924", percentF(static_cast<float>(mean)));
    EXPECT_EQ(10u, fake.requests("getlaserscan").size());
}

// The only point lies on the exclusive edges, so all ten passes miss, and the mean of ten 10000s
// is written.
TEST_F(LocatorToolProcess, LaserDistanceWithoutAnyHitWritesTenThousand) {
    kiro::test::scriptConnection(fake);
    fake.on("getlaserscan", FakeReply::result(kiro::test::laserScanResult({{9.0f, 0.0f, true}})));
    const ToolRun run = box.run({"-t", "out.txt"}, reachable());
    EXPECT_EQ(0, run.exitStatus) << run.err << run.out;
    EXPECT_EQ("10000.000000", kiro::test::readFile(box.file("out.txt")));
}

class RelocalizationProcess : public LocatorToolProcess {
protected:
    // Every relocalization test starts connected, with upload and recovery scripted. site.pxqr
    // holds dock_front at (2, 1, 0.5) and the zone points z1 and z2.
    void SetUp() override {
        LocatorToolProcess::SetUp();
        kiro::test::scriptConnection(fake);
        kiro::test::scriptUploadAndRecovery(fake);
        // Reads beyond the scripted runs find nothing better.
        fake.on("getlocalizationquality", FakeReply::result(Json::Value(0)));
        std::string error;
        ASSERT_TRUE(
            kiro::test::writeMapFile(box.file("site.pxqr"),
                                     kiro::test::siteMap({kiro::test::poseEntry("dock_front", 2.0, 1.0, 0.5),
                                                          kiro::test::poseEntry("z1", 0.0, 0.0),
                                                          kiro::test::poseEntry("z2", 1.0, 0.0)}),
                                     error))
            << error;
    }
};

TEST_F(RelocalizationProcess, UploadsRelocalizesSamplesAndWritesTheBestDistance) {
    // Zone vector z2 - z1 = (1, 0); target (2, 1). Run 1 reads (1, 1) at quality 50: distance 1;
    // run 2 reads (1.5, 1) at quality 60: distance 0.5. They agree, run 2 has the better quality.
    kiro::test::queueSamplingRuns(fake,
                                  {SamplingRun::single(50, 1.0, 1.0), SamplingRun::single(60, 1.5, 1.0)});

    const ToolRun run = box.run({"-l", "site", "dock_front", "out.txt"}, reachable());
    EXPECT_EQ(0, run.exitStatus) << run.err << run.out;
    EXPECT_EQ("0.500000", kiro::test::readFile(box.file("out.txt")));

    // The connection check, then the upload of pose, map and points of interest, then a read of
    // the area, map and localization state. Each of the two sampling runs then sends recover,
    // status, quality, location, quality and nine more quality reads.
    std::vector<std::string> expected = {"getmorlaversion", "setupdate",    "setpose",    "setmapdata",
                                         "setpois",         "getknownarea", "getmapdata", "getlocalization"};
    for (int sampling = 0; sampling < 2; ++sampling) {
        for (const char* c : {"recoverlocalization", "actionstatus", "getlocalizationquality", "getlocation",
                              "getlocalizationquality"})
            expected.push_back(c);
        for (int read = 1; read < 10; ++read) expected.push_back("getlocalizationquality");
    }
    const std::vector<RecordedRequest> requests = fake.requests();
    ASSERT_EQ(expected, commandsOf(requests));

    // The map goes up with the target's pose; recovery is asked for within the target's area.
    const Json::Value& pose = requests[2].args;
    EXPECT_DOUBLE_EQ(2.0, pose["x"].asDouble());
    EXPECT_DOUBLE_EQ(1.0, pose["y"].asDouble());
    EXPECT_DOUBLE_EQ(0.5, pose["yaw"].asDouble());
    // Every recovery asks for the same area and sends no options.
    for (const RecordedRequest& r : fake.requests("recoverlocalization")) {
        const Json::Value& area = r.args["area"];
        EXPECT_DOUBLE_EQ(1.5, area["x"].asDouble());
        EXPECT_DOUBLE_EQ(1.25, area["y"].asDouble());
        EXPECT_DOUBLE_EQ(1.0, area["width"].asDouble());
        EXPECT_DOUBLE_EQ(0.5, area["height"].asDouble());
        EXPECT_TRUE(r.args["options"].isNull() || r.args["options"].empty()) << r.args["options"];
    }
    for (const RecordedRequest& r : fake.requests("actionstatus")) EXPECT_EQ(40u, r.args["id"].asUInt());

    const std::string& out = run.out;
    // Each block is found as a substring, so other output may appear between them but each block
    // must be contiguous.
    for (const std::string& line :
         {std::string("Layer Usage : explore\nMap Position : (-1.5 , 2)\nMap Resolution : (0.05 , 0.05)\n"
                      "Map Dimension: (4 , 3)\n\n\nLayer Usage : point_of_interest\ndock_front\nz1\nz2\n"),
          kGbkMapLocalizationState + "1\n", std::string("get_location:1,1,50\nbest_location:1,1,50\n1\n"),
          std::string("get_location:1.5,1,60\nbest_location:1.5,1,60\n0.5\n"),
          std::string("best_dis:0.5\nfinal_dis:0.5\n")}) {
        EXPECT_NE(std::string::npos, out.find(line)) << line << "\n--- in ---\n" << out;
    }
}

// The result is -1.000000 and kGbkNoTarget is printed, whichever way the target is missing. The
// layers are listed only when the map file loaded, and no pose is uploaded.
TEST_F(RelocalizationProcess, MissingMapOrUnknownTargetWritesMinusOne) {
    struct Case {
        const char* what;
        const char* map;
        const char* target;
        bool layersPrinted;
    };
    const Case cases[] = {
        {"missing map file", "nowhere", "dock_front", false},
        {"unknown target", "site", "kitchen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.clearRequests();
        kiro::test::queueSamplingRuns(fake,
                                      {SamplingRun::single(50, 1.0, 1.0), SamplingRun::single(60, 1.5, 1.0)});
        const ToolRun run = box.run({"-l", c.map, c.target, "out.txt"}, reachable());
        EXPECT_EQ(0, run.exitStatus) << run.err << run.out;
        EXPECT_EQ("-1.000000", kiro::test::readFile(box.file("out.txt")));
        EXPECT_NE(std::string::npos, run.out.find(kGbkNoTarget + "\n")) << run.out;
        EXPECT_EQ(c.layersPrinted, run.out.find("Layer Usage : explore") != std::string::npos) << run.out;
        EXPECT_TRUE(fake.requests("setpose").empty());
        // Both runs recover within the zero rectangle, agree at -1 and end the test.
        const std::vector<RecordedRequest> recoveries = fake.requests("recoverlocalization");
        ASSERT_EQ(2u, recoveries.size());
        for (const RecordedRequest& r : recoveries) {
            for (const char* key : {"x", "y", "width", "height"})
                EXPECT_EQ(0.0, r.args["area"][key].asDouble()) << key;
        }
    }
}

// Each failure exits 1, leaves "0" in place of the old result, prints the exception, and never
// reaches final_dis. okBefore lets the third laser pass fail instead of the first.
TEST_F(RelocalizationProcess, FailureDuringAMeasurementLeavesZeroAndFails) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* command;
        FakeReply reply;
        int okBefore;  // replies of `command` that succeed first
        const char* printed;
    };
    const Case cases[] = {
        {"connection closed during the laser passes",
         {"-t", "out.txt"},
         "getlaserscan",
         FakeReply::closeConnection(),
         2,
         ": ConnectionFailException: End of file\n"},
        {"connection reset during the laser passes",
         {"-t", "out.txt"},
         "getlaserscan",
         FakeReply::resetConnection(),
         0,
         "ConnectionLostException"},
        {"unreadable laser scan reply",
         {"-t", "out.txt"},
         "getlaserscan",
         FakeReply::result(unreadableScan()),
         0,
         "ParseInvalidException"},
        {"connection closed at the recovery",
         {"-l", "site", "dock_front", "out.txt"},
         "recoverlocalization",
         FakeReply::closeConnection(),
         0,
         ": ConnectionFailException: End of file\n"},
        {"upload refused by the controller",
         {"-l", "site", "dock_front", "out.txt"},
         "setmapdata",
         FakeReply::error("operation_fail"),
         0,
         "OperationFailException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.clearRequests();
        // A standing laser reply with one in-window point, so passes that are not queued still
        // answer.
        fake.on("getlaserscan", FakeReply::result(kiro::test::laserScanResult({{1.0f, 0.1f, true}})));
        for (int i = 0; i < c.okBefore; ++i)
            fake.queue(c.command, FakeReply::result(kiro::test::laserScanResult({{1.0f, 0.1f, true}})));
        fake.queue(c.command, c.reply);
        // A nonzero old result, so "0" afterwards shows the file was rewritten.
        kiro::test::writeFile(box.file("out.txt"), "0.750000");
        const ToolRun run = box.run(c.args, reachable());
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(1, run.exitStatus) << run.err << run.out;
        EXPECT_EQ("0", kiro::test::readFile(box.file("out.txt")));
        EXPECT_NE(std::string::npos, run.out.find(c.printed)) << run.out;
        EXPECT_EQ(std::string::npos, run.out.find("final_dis")) << run.out;
    }
}

// Only a loopback literal and a port from 1 to 65535 are taken. Anything else exits 2 with a
// message naming the KIRO_TOOL_ROBOT_ settings, before any connection and without touching the
// result file.
TEST_F(LocatorToolProcess, EndpointOverrideOtherThanLoopbackIsRefused) {
    kiro::test::scriptConnection(fake);
    const std::string port = std::to_string(fake.port());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"localhost", port},      // a name, not a loopback literal
        {"robot.invalid", port},  // a name
        {"fe80::1", port},        // a literal, not loopback
        {"", port},               // a port without an address
        {"127.0.0.1", "0"},       // ports outside 1..65535
        {"127.0.0.1", "65536"},
        {"127.0.0.1", "14x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " port " + c.second);
        kiro::test::writeFile(box.file("out.txt"), "stale");
        const ToolRun run = box.run({"-t", "out.txt"}, ToolEndpoint::raw(c.first, c.second));
        EXPECT_EQ(2, run.exitStatus) << run.out << run.err;
        EXPECT_NE(std::string::npos, run.err.find("KIRO_TOOL_ROBOT_")) << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("Connecting")) << run.out;
        EXPECT_EQ("stale", kiro::test::readFile(box.file("out.txt")));
    }
    EXPECT_EQ(0u, fake.connectionCount());
    // The IPv6 loopback literal is accepted like 127.0.0.1 (here on a port refused on ::1).
    if (!kiro::test::hasIpv6Loopback()) GTEST_SKIP() << "no IPv6 loopback: the ::1 literal is not tried";
    // Held only on the IPv6 loopback, so the connection fails. The test checks just that ::1 is
    // accepted and printed, and that the run still exits 0.
    const kiro::test::RefusedPort refusedV6(AF_INET6);
    const ToolRun run =
        box.run({"-t", "out.txt"}, ToolEndpoint::raw("::1", std::to_string(refusedV6.port())));
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Connecting Morla @ ::1...")) << run.out;
}

}  // namespace
