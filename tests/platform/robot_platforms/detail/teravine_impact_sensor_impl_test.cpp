// The impact sensor over the TCP client against the fake controller.

#include "kiro/robot_platforms/detail/teravine_impact_sensor_impl.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feature_impl_fixture.h"
#include "https/rest_client_fixture.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/robot_platforms/exceptions.h"

namespace rp = kiro::robot_platforms;
using kiro::features::impact_sensor::ImpactSensorInfo;
using kiro::features::impact_sensor::ImpactSensorValue;
using kiro::robot_platforms::detail::TeravineImpactSensorImpl;
using kiro::test::FakeReply;

namespace {

// The tests use fake, client, parse, text and onlyRequest from the FeatureImplTest base, and each
// test gets a fresh sensor over that client.
class ImpactSensorTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        // The sensor is built after the base SetUp has run, so the client it takes already exists.
        sensor.reset(new TeravineImpactSensorImpl(client));
    }
    boost::shared_ptr<TeravineImpactSensorImpl> sensor;
};

// Builds a reading with a recognisable time and value. Tests pre-fill outputs with it to tell
// whether a call overwrote them.
ImpactSensorValue reading(unsigned time, float value) {
    ImpactSensorValue v;
    v.time = time;
    v.value = value;
    return v;
}

TEST(ImpactSensorIdentity, AnswersIdentityAndAvailabilityWithoutAController) {
    // A null client is enough here, because identity, dependencies, availability and the enabled
    // state are answered without touching the client.
    TeravineImpactSensorImpl sensor(boost::shared_ptr<rp::detail::TeravineAsyncClient>{});
    EXPECT_EQ("zt.teravine.features.impact_sensor", sensor.getFeatureId());
    EXPECT_TRUE(sensor.getDependencies().empty());
    EXPECT_TRUE(sensor.isAvailable());
    EXPECT_TRUE(sensor.isEnabled());
}

TEST_F(ImpactSensorTest, SensorListReplacesWhatTheOutputHeld) {
    fake.on("getsensors", FakeReply::result(parse(
                              "[{\"id\":3,\"type\":1,\"refreshFreq\":10,"
                              "\"pose\":{\"x\":0.1,\"y\":0,\"z\":0,\"yaw\":0,\"pitch\":0,\"roll\":0}}]")));
    // Five default entries go in, so getting back a single entry shows the output is replaced, not
    // appended to or overwritten in place.
    std::vector<ImpactSensorInfo> sensors(5);
    EXPECT_TRUE(sensor->getSensors(sensors));
    ASSERT_EQ(1u, sensors.size());
    EXPECT_EQ(3, sensors[0].id);
    EXPECT_EQ(1, sensors[0].type);
    EXPECT_FLOAT_EQ(10.0f, sensors[0].refreshFreq);
    EXPECT_DOUBLE_EQ(0.1, sensors[0].pose.x());
    EXPECT_EQ("getsensors", onlyRequest().command);
    // getsensors carries no arguments, and a null args value shows that none were sent.
    EXPECT_TRUE(onlyRequest().args.isNull());
}

TEST_F(ImpactSensorTest, RobotWithoutSensorsGivesEmptyListAndMap) {
    fake.on("getsensors", FakeReply::result(Json::Value(Json::arrayValue)));
    fake.on("getsensorvalues", FakeReply::result(Json::Value(Json::objectValue)));
    std::vector<ImpactSensorInfo> sensors(2);
    // Pre-filled with a reading for sensor 1, so an empty reply has to clear it.
    std::map<int, ImpactSensorValue> values{{1, reading(1, 1.0f)}};
    EXPECT_TRUE(sensor->getSensors(sensors));
    EXPECT_TRUE(sensor->getSensorValues(values));
    EXPECT_TRUE(sensors.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(ImpactSensorTest, ValuesAreKeyedBySensorId) {
    fake.on("getsensorvalues",
            FakeReply::result(parse("{\"2\":{\"time\":7,\"value\":0.5},\"11\":{\"time\":8,\"value\":1}}")));
    std::map<int, ImpactSensorValue> values{{99, reading(1, 1.0f)}};
    EXPECT_TRUE(sensor->getSensorValues(values));
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(7u, values[2].time);
    EXPECT_FLOAT_EQ(0.5f, values[2].value);
    EXPECT_EQ(8u, values[11].time);
}

TEST_F(ImpactSensorTest, ValuesByIdKeepTheReplyOrderAndSendTheIds) {
    fake.on("getsensorvaluesbyid",
            FakeReply::result(
                parse("[{\"time\":2,\"value\":2},{\"time\":1,\"value\":1},{\"time\":3,\"value\":3}]")));
    // One stale entry goes in and three come back from two ids. This shows the output is replaced
    // and the reply length is not checked against the id count.
    std::vector<ImpactSensorValue> values(1);
    EXPECT_TRUE(sensor->getSensorValuesById({1, 2}, values));
    ASSERT_EQ(3u, values.size()) << "the reply is handed over as sent, not matched to the ids";
    EXPECT_EQ(2u, values[0].time);
    EXPECT_EQ(1u, values[1].time);
    // The ids go out under "sensors", in the order the caller gave them.
    EXPECT_EQ("{\"sensors\":[1,2]}", text(onlyRequest().args));
}

TEST_F(ImpactSensorTest, EmptyIdListIsStillSent) {
    fake.on("getsensorvaluesbyid", FakeReply::result(Json::Value(Json::arrayValue)));
    std::vector<ImpactSensorValue> values(1);
    // An empty id list is not answered locally: the request still goes out, with an empty array.
    EXPECT_TRUE(sensor->getSensorValuesById({}, values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ("{\"sensors\":[]}", text(onlyRequest().args));
}

TEST_F(ImpactSensorTest, OneValueSendsTheCamelCaseKey) {
    fake.on("getsensorvalue", FakeReply::result(parse("{\"time\":42,\"value\":-1.25}")));
    ImpactSensorValue value;
    EXPECT_TRUE(sensor->getSensorValue(6, value));
    EXPECT_EQ(42u, value.time);
    EXPECT_FLOAT_EQ(-1.25f, value.value);
    // The single id goes out under the camel-case key "sensorId".
    EXPECT_EQ("{\"sensorId\":6}", text(onlyRequest().args));
}

// Rejected arguments are a false answer only for the queries that name sensors; the output stays.
TEST_F(ImpactSensorTest, InvalidArgumentsIsFalseForTheIdQueriesAndThrownForTheOthers) {
    // Every command gets the same error reply, so each call below sees invalid_arguments.
    fake.setDefault(FakeReply::error("invalid_arguments"));
    ImpactSensorValue one = reading(5, 5.0f);
    std::vector<ImpactSensorValue> some(1, reading(6, 6.0f));
    EXPECT_FALSE(sensor->getSensorValue(1, one));
    EXPECT_FALSE(sensor->getSensorValuesById({1}, some));
    // The false answer leaves both outputs as the test filled them: time 5, and one entry with
    // time 6.
    EXPECT_EQ(5u, one.time);
    ASSERT_EQ(1u, some.size());
    EXPECT_EQ(6u, some[0].time);

    std::vector<ImpactSensorInfo> sensors(1);
    std::map<int, ImpactSensorValue> all{{4, reading(4, 4.0f)}};
    EXPECT_THROW(sensor->getSensors(sensors), rp::InvalidArgumentsException);
    EXPECT_THROW(sensor->getSensorValues(all), rp::InvalidArgumentsException);
    // The throwing queries also leave their outputs untouched: one info entry, and key 4 still
    // present.
    EXPECT_EQ(1u, sensors.size());
    EXPECT_EQ(1u, all.count(4));
}

// The agent platform's controller refuses with HTTP statuses, never "invalid_arguments": a refused id is
// thrown there, and a 404 counts as an empty answer.
TEST(ImpactSensorOverRest, RefusedIdIsThrownAndNotFoundIsAnEmptyReading) {
    // This uses a plain HTTP fake without TLS, and the same impl class is built over the REST
    // client instead of the TCP one.
    kiro::test::RestClientSetup setup(kiro::test::FakeRestController::Plain);
    TeravineImpactSensorImpl rest(setup.client);
    const std::string one = kiro::test::restPath("impactsensor/sensorvalue");
    const std::string some = kiro::test::restPath("impactsensor/sensorvalues");
    ImpactSensorValue value = reading(7, 2.5f);
    std::vector<ImpactSensorValue> values(1, reading(7, 2.5f));

    setup.fake.on("GET", one, kiro::test::FakeHttpReply::status(400));
    setup.fake.on("GET", some, kiro::test::FakeHttpReply::status(400));
    EXPECT_THROW(rest.getSensorValue(3, value), rp::HttpBadRequestException);
    EXPECT_THROW(rest.getSensorValuesById({3}, values), rp::HttpBadRequestException);
    // The throws leave the reading and the one-entry list as they were.
    EXPECT_EQ(7u, value.time);
    ASSERT_EQ(1u, values.size());

    setup.fake.on("GET", one, kiro::test::FakeHttpReply::status(404));
    setup.fake.on("GET", some, kiro::test::FakeHttpReply::status(404));
    // A 404 still answers true. The single reading is reset to a default value (time 0, value 0)
    // and the list is emptied.
    EXPECT_TRUE(rest.getSensorValue(3, value));
    EXPECT_EQ(0u, value.time);
    EXPECT_EQ(0.0f, value.value);
    EXPECT_TRUE(rest.getSensorValuesById({3}, values));
    EXPECT_TRUE(values.empty());
}

TEST_F(ImpactSensorTest, OtherFailuresAreThrownByEveryQuery) {
    // Unlike invalid_arguments, this error code becomes its own exception type on all four
    // queries.
    fake.setDefault(FakeReply::error("unsupported_command"));
    ImpactSensorValue one;
    std::vector<ImpactSensorValue> some;
    std::vector<ImpactSensorInfo> sensors;
    std::map<int, ImpactSensorValue> all;
    EXPECT_THROW(sensor->getSensorValue(1, one), rp::UnsupportedCommandException);
    EXPECT_THROW(sensor->getSensorValuesById({1}, some), rp::UnsupportedCommandException);
    EXPECT_THROW(sensor->getSensors(sensors), rp::UnsupportedCommandException);
    EXPECT_THROW(sensor->getSensorValues(all), rp::UnsupportedCommandException);
}

TEST_F(ImpactSensorTest, LostConnectionIsThrownNotAnsweredFalse) {
    // The fake drops the connection instead of replying, and the client reports this as
    // ConnectionLostException rather than a false answer.
    fake.on("getsensorvalue", FakeReply::resetConnection());
    ImpactSensorValue one = reading(9, 9.0f);
    EXPECT_THROW(sensor->getSensorValue(1, one), rp::ConnectionLostException);
    // The output keeps its time of 9 after the throw.
    EXPECT_EQ(9u, one.time);
}

TEST_F(ImpactSensorTest, FacadeReachesTheImplementation) {
    fake.on("getsensorvalue", FakeReply::result(parse("{\"time\":1,\"value\":2}")));
    // The public feature wraps the same shared impl, so a call through it reaches the fake's
    // getsensorvalue reply.
    kiro::features::ImpactSensor facade(sensor);
    ImpactSensorValue value;
    EXPECT_TRUE(facade.getSensorValue(3, value));
    EXPECT_FLOAT_EQ(2.0f, value.value);
}

}  // namespace
