// The artifact provider over the TCP client against the fake controller.

#include "kiro/robot_platforms/detail/teravine_artifact_provider_impl.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feature_impl_fixture.h"
#include "https/rest_client_fixture.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/robot_platforms/exceptions.h"

namespace rp = kiro::robot_platforms;
namespace ap = kiro::features::artifact_provider;
using kiro::core::Line;
using kiro::core::Point;
using kiro::core::RectangleF;
using kiro::robot_platforms::detail::TeravineArtifactProviderImpl;
using kiro::test::FakeReply;

namespace {

// Sets up a provider on the fixture's connected client, with replies that every call in these
// tests can parse.
class ArtifactProviderTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        provider.reset(new TeravineArtifactProviderImpl(client));
        // Any command without its own reply gets true, so the calls that return a flag succeed.
        fake.setDefault(FakeReply::result(true));
        // The list readers get empty forms of their replies: an empty lines text for walls and
        // lines, and an empty array for the two area lists.
        fake.on("getwalls", FakeReply::result(parse("{\"lines\":\"\"}")));
        fake.on("getlines", FakeReply::result(parse("{\"lines\":\"\"}")));
        fake.on("getrectangleareas", FakeReply::result(Json::Value(Json::arrayValue)));
        fake.on("getmapdiscrepancymonitorareas", FakeReply::result(Json::Value(Json::arrayValue)));
    }
    boost::shared_ptr<TeravineArtifactProviderImpl> provider;
};

// Casts any integer, including 5, which the provider refuses with invalid_argument.
ap::ArtifactUsage usage(int value) {
    return static_cast<ap::ArtifactUsage>(value);
}

Line aLine() {
    // Segment id 9 and end point (3, 4) are what the round-trip test reads back.
    return Line(Point(1.0f, 2.0f), Point(3.0f, 4.0f), 9);
}

TEST(ArtifactProviderIdentity, ReportsTheLocationProvidersIdAndIsAlwaysAvailable) {
    // A null client is enough: none of these answers needs a connection.
    TeravineArtifactProviderImpl provider(boost::shared_ptr<rp::detail::TeravineAsyncClient>{});
    EXPECT_EQ("kiro.features.location_provider", provider.getFeatureId());
    EXPECT_EQ("Artifact provider provides robot pose and environment maps", provider.getDescription());
    EXPECT_TRUE(provider.getDependencies().empty());
    EXPECT_TRUE(provider.isAvailable());
    EXPECT_TRUE(provider.isEnabled());
}

// One request per call, the usage handed on: walls for usage 0, lines otherwise.
TEST_F(ArtifactProviderTest, EachCallSendsExactlyItsCommand) {
    struct Case {
        const char* name;
        std::function<void(TeravineArtifactProviderImpl&)> call;
        const char* command;
        const char* args;  // compact JSON, or nullptr when the test does not fix it
    };
    // Usage 0 picks the wall commands, whose get and clear send no arguments while removal by id
    // still names virtual_wall; the largest unsigned id travels unchanged; empty id or area lists
    // still send a request with an empty array; usage 4 is sent as forbidden_area.
    const std::vector<Case> cases = {
        {"walls", [](TeravineArtifactProviderImpl& p) { p.getLines(usage(0)); }, "getwalls", "null"},
        {"tracks", [](TeravineArtifactProviderImpl& p) { p.getLines(usage(1)); }, "getlines",
         "{\"usage\":\"virtual_track\"}"},
        {"clear walls", [](TeravineArtifactProviderImpl& p) { p.clearLines(usage(0)); }, "clearwalls",
         "null"},
        {"clear lines", [](TeravineArtifactProviderImpl& p) { p.clearLines(usage(2)); }, "clearlines",
         "{\"usage\":\"schedule_area\"}"},
        {"remove wall", [](TeravineArtifactProviderImpl& p) { p.removeLineById(usage(0), 7); },
         "clearwallbyid", "{\"id\":7,\"usage\":\"virtual_wall\"}"},
        {"remove line, full id",
         [](TeravineArtifactProviderImpl& p) { p.removeLineById(usage(1), 4294967295u); }, "removelinebyid",
         "{\"id\":4294967295,\"usage\":\"virtual_track\"}"},
        {"add wall", [](TeravineArtifactProviderImpl& p) { p.addLine(usage(0), aLine()); }, "addwall",
         nullptr},
        {"add line", [](TeravineArtifactProviderImpl& p) { p.addLine(usage(1), aLine()); }, "addline",
         nullptr},
        {"add walls", [](TeravineArtifactProviderImpl& p) { p.addLines(usage(0), {aLine()}); }, "addwalls",
         nullptr},
        {"move wall", [](TeravineArtifactProviderImpl& p) { p.moveLine(usage(0), aLine()); }, "moveline",
         nullptr},
        {"move lines", [](TeravineArtifactProviderImpl& p) { p.moveLines(usage(1), {aLine()}); }, "movelines",
         nullptr},
        {"forbidden areas", [](TeravineArtifactProviderImpl& p) { p.clearRectangleAreas(usage(4)); },
         "clearrectangleareas", "{\"usage\":\"forbidden_area\"}"},
        {"get areas", [](TeravineArtifactProviderImpl& p) { p.getRectangleAreas(usage(3)); },
         "getrectangleareas", "{\"usage\":\"maintenance_area\"}"},
        {"remove no ids", [](TeravineArtifactProviderImpl& p) { p.removeRectangleAreaByIds(usage(3), {}); },
         "removerectangleareabyids", "{\"ids\":[],\"usage\":\"maintenance_area\"}"},
        {"remove ids",
         [](TeravineArtifactProviderImpl& p) {
             // Ids 5 and 6 are sent in the order given, under usage schedule_area.
             p.removeRectangleAreaByIds(usage(2), {5, 6});
         },
         "removerectangleareabyids", "{\"ids\":[5,6],\"usage\":\"schedule_area\"}"},
        {"add no areas", [](TeravineArtifactProviderImpl& p) { p.addRectangleAreas(usage(2), {}); },
         "addrectangleareas", "{\"areas\":[],\"usage\":\"schedule_area\"}"},
        {"add area",
         [](TeravineArtifactProviderImpl& p) { p.addRectangleArea(usage(4), ap::RectangleArea()); },
         "addrectanglearea", nullptr},
        {"monitor areas", [](TeravineArtifactProviderImpl& p) { p.getMapDiscrepancyMonitorAreas(); },
         "getmapdiscrepancymonitorareas", "null"},
        {"add monitor area",
         [](TeravineArtifactProviderImpl& p) { p.addMapDiscrepancyMonitorArea(RectangleF(1, 2, 3, 4)); },
         "addmapdiscrepancymonitorarea", "{\"height\":4.0,\"width\":3.0,\"x\":1.0,\"y\":2.0}"},
        {"add no monitor areas", [](TeravineArtifactProviderImpl& p) { p.addMapDiscrepancyMonitorAreas({}); },
         "addmapdiscrepancymonitorareas", "[]"},
        {"remove monitor areas",
         [](TeravineArtifactProviderImpl& p) {
             // The rectangle goes out as an array of one object, its keys in name order in the
             // compact text.
             p.removeMapDiscrepancyMonitorAreas({RectangleF(0, 0, 1, 1)});
         },
         "removemapdiscrepancymonitorareas", "[{\"height\":1.0,\"width\":1.0,\"x\":0.0,\"y\":0.0}]"},
        {"clear monitor areas", [](TeravineArtifactProviderImpl& p) { p.clearMapDiscrepancyMonitorAreas(); },
         "clearmapdiscrepancymonitorareas", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        // Each call must succeed against the default true reply and the empty list replies from
        // SetUp.
        EXPECT_NO_THROW(c.call(*provider));
        // Its command and, where the case fixes them, its args as compact JSON are compared.
        const kiro::test::RecordedRequest request = onlyRequest();
        EXPECT_EQ(c.command, request.command);
        // A nullptr args entry leaves arguments that hold encoded lines or areas unchecked here.
        if (c.args != nullptr) {
            EXPECT_EQ(c.args, text(request.args));
        }
    }
}

TEST_F(ArtifactProviderTest, OneLineTravelsAlikeAloneAndInAList) {
    // The same line is sent alone and inside a one-element list, both with usage 1.
    provider->addLine(usage(1), aLine());
    provider->addLines(usage(1), {aLine()});
    const std::vector<kiro::test::RecordedRequest> requests = fake.requests();
    ASSERT_EQ(2u, requests.size());
    ASSERT_TRUE(requests[0].args["line"].isString());
    EXPECT_FALSE(requests[0].args["line"].asString().empty());
    // A single line and a list of one are encoded to the same string, under line in one request
    // and lines in the other.
    EXPECT_EQ(requests[0].args["line"], requests[1].args["lines"]);
    EXPECT_EQ("virtual_track", requests[0].args["usage"].asString());

    // The same bytes read back as the controller's wall list.
    Json::Value reply(Json::objectValue);
    // Hands that string back as a getwalls reply, to check that it decodes into the line that was
    // sent.
    reply["lines"] = requests[0].args["line"];
    fake.on("getwalls", FakeReply::result(reply));
    const std::vector<Line> walls = provider->getLines(usage(0));
    ASSERT_EQ(1u, walls.size());
    // End x 3 and segment id 9 come from aLine, so the decoding keeps the end point and the
    // segment id.
    EXPECT_FLOAT_EQ(3.0f, walls[0].endP().x());
    EXPECT_EQ(9, walls[0].segmentId());
}

TEST_F(ArtifactProviderTest, RepliesAreReturnedAsTheControllerGaveThem) {
    fake.on("clearrectangleareas", FakeReply::result(false));
    EXPECT_FALSE(provider->clearRectangleAreas(usage(2))) << "a refusal is an answer, not an exception";
    // Area lists decode from an array of objects with x, y, width and height fields.
    fake.on("getmapdiscrepancymonitorareas",
            FakeReply::result(parse("[{\"x\":1,\"y\":2,\"width\":3,\"height\":4}]")));
    const std::vector<RectangleF> areas = provider->getMapDiscrepancyMonitorAreas();
    ASSERT_EQ(1u, areas.size());
    EXPECT_FLOAT_EQ(1.0f, areas[0].x());
    EXPECT_FLOAT_EQ(4.0f, areas[0].height());
}

// Usage 5 matches no usage; each call throws before sending, as the request count of zero shows.
TEST_F(ArtifactProviderTest, UnknownUsageFailsBeforeAnythingIsSent) {
    EXPECT_THROW(provider->getRectangleAreas(usage(5)), std::invalid_argument);
    EXPECT_THROW(provider->addLine(usage(5), aLine()), std::invalid_argument);
    EXPECT_THROW(provider->clearLines(usage(5)), std::invalid_argument);
    EXPECT_EQ(0u, fake.requestCount());
}

// The agent platform has no path for forbidden areas: every call taking a usage refuses 4 before
// sending, where the core platform sends it (see EachCallSendsExactlyItsCommand).
TEST(ArtifactProviderOverRest, ForbiddenAreaUsageIsRefusedBeforeSending) {
    // A plain REST setup: the same provider class, built on the REST client.
    kiro::test::RestClientSetup setup(kiro::test::FakeRestController::Plain);
    TeravineArtifactProviderImpl rest(setup.client);
    // Every call that takes a usage, covering both the area and the line families.
    const std::vector<std::function<void()> > calls = {
        [&] { rest.getRectangleAreas(usage(4)); },
        [&] { rest.addRectangleArea(usage(4), ap::RectangleArea()); },
        [&] { rest.addRectangleAreas(usage(4), {}); },
        [&] { rest.removeRectangleAreaByIds(usage(4), {1}); },
        [&] { rest.clearRectangleAreas(usage(4)); },
        [&] { rest.getLines(usage(4)); },
        [&] { rest.addLine(usage(4), aLine()); },
        [&] { rest.addLines(usage(4), {aLine()}); },
        [&] { rest.removeLineById(usage(4), 1); },
        [&] { rest.clearLines(usage(4)); },
        [&] { rest.moveLine(usage(4), aLine()); },
        [&] { rest.moveLines(usage(4), {aLine()}); },
    };
    // The index in the failure message names which call did not throw.
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), std::invalid_argument) << i;
    EXPECT_EQ(0u, setup.fake.requestCount());
}

TEST_F(ArtifactProviderTest, ControllerErrorsAreThrownAsMapped) {
    // The controller's error names become their matching exceptions: invalid_arguments for
    // addline, operation_fail for getwalls.
    fake.on("addline", FakeReply::error("invalid_arguments"));
    EXPECT_THROW(provider->addLine(usage(1), aLine()), rp::InvalidArgumentsException);
    fake.on("getwalls", FakeReply::error("operation_fail"));
    EXPECT_THROW(provider->getLines(usage(0)), rp::OperationFailException);
}

TEST_F(ArtifactProviderTest, FacadeWallFormsUseUsageZero) {
    // The facade wraps the provider, so its wall calls turn into the provider's usage-0 commands.
    kiro::features::ArtifactProvider facade(provider);
    facade.clearWalls();
    facade.addWall(aLine());
    const std::vector<kiro::test::RecordedRequest> requests = fake.requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("clearwalls", requests[0].command);
    EXPECT_EQ("addwall", requests[1].command);
    // addwall still names virtual_wall in its args, while clearwalls carries no usage.
    EXPECT_EQ("virtual_wall", requests[1].args["usage"].asString());
}

}  // namespace
