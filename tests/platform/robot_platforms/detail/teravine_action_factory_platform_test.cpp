// kiro:threaded
// The core-platform form of the action factory follows the action over that platform's connection.

#include <gtest/gtest.h>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_action_factory.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "support/fake_controller.h"

namespace {

using kiro::robot_platforms::TeravineCorePlatform;
using kiro::robot_platforms::detail::createActionImpl;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::test::FakeController;
using kiro::test::FakeReply;

TEST(ActionFactoryPlatformTest, PlatformFormPollsOverThePlatformsConnection) {
    FakeController fake;
    Json::Value finished;
    finished["code"] = 2;
    // Every actionstatus request is answered with code 2, so the status read below can only come
    // from a request sent over this platform's connection.
    fake.on("actionstatus", FakeReply::result(finished));
    TeravineCorePlatform platform = TeravineCorePlatform::connect("127.0.0.1", fake.port(), 30000);

    MoveActionInfo info;
    info.actionId = 41;
    info.actionName = "MoveAction";
    info.actionType = 1;
    // The factory is given the platform itself rather than a client, and type 1 with id 41 builds
    // a move action that keeps that id.
    kiro::actions::MoveAction action = createActionImpl(platform, info);

    ASSERT_TRUE(action.hasImpl());
    EXPECT_EQ(41, action.getActionId());
    EXPECT_EQ(kiro::core::ActionStatus(2), action.getStatus());
    // Exactly one status request, carrying id 41, shows that getStatus asked the controller by the
    // info's id.
    ASSERT_EQ(1u, fake.requests("actionstatus").size());
    EXPECT_EQ(41u, fake.requests("actionstatus")[0].args["id"].asUInt());
}

TEST(ActionFactoryPlatformTest, EmptyPlatformIsRefused) {
    MoveActionInfo info;
    info.actionType = 1;
    // A default-constructed platform holds no handle, so the factory throws before building
    // anything.
    EXPECT_THROW(createActionImpl(TeravineCorePlatform(), info), kiro::core::EmptyHandleException);
}

}  // namespace
