// kiro:threaded
// The agent-platform form of the action factory follows the action over that platform's REST client.

#include <gtest/gtest.h>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_action_factory.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"
#include "support/fake_rest_controller.h"
#include "support/json_text.h"

namespace {

using kiro::robot_platforms::TeravineAgentPlatform;
using kiro::robot_platforms::detail::createActionImpl;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;

// Building the action sends nothing; only getStatus polls the status endpoint over the platform's
// client. That poll is one request whose body carries the action's id, 41, and its reply code 2
// becomes ActionStatus(2). allowPlainHttp lets the http address connect.
TEST(ActionFactoryAgentTest, AgentFormPollsOverThePlatformsClientAndSendsNothingItself) {
    FakeRestController fake;
    fake.on("GET", "/teravine/action/status", FakeHttpReply::json(kiro::test::parseJson(R"({"code":2})")));
    kiro::robot_platforms::TeravineAgentTlsOptions options;
    options.allowPlainHttp = true;
    const TeravineAgentPlatform platform =
        TeravineAgentPlatform::connect("http://127.0.0.1", fake.port(), options);

    MoveActionInfo info;
    info.actionId = 41;
    info.actionName = "MoveAction";
    info.actionType = 1;
    kiro::actions::MoveAction action = createActionImpl(platform, info);
    EXPECT_EQ(0u, fake.requestCount());

    ASSERT_TRUE(action.hasImpl());
    EXPECT_EQ(41, action.getActionId());
    EXPECT_EQ(kiro::core::ActionStatus(2), action.getStatus());
    ASSERT_EQ(1u, fake.requests().size());
    EXPECT_EQ(41u, kiro::test::parseJson(fake.requests()[0].body)["id"].asUInt());
}

// A default-constructed platform has no handle, so createActionImpl throws EmptyHandleException.
TEST(ActionFactoryAgentTest, EmptyPlatformIsRefused) {
    MoveActionInfo info;
    info.actionType = 1;
    EXPECT_THROW(createActionImpl(TeravineAgentPlatform(), info), kiro::core::EmptyHandleException);
}

}  // namespace
