// The statistics provider over the TCP client against the fake controller.

#include "kiro/robot_platforms/detail/teravine_statistics_provider_impl.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feature_impl_fixture.h"
#include "https/rest_client_fixture.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/robot_platforms/exceptions.h"

namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::detail::TeravineStatisticsProviderImpl;
using kiro::test::FakeHttpReply;
using kiro::test::FakeReply;

namespace {

// Fixture that gives each test a new provider over the fixture's `client`. It is built after the
// base SetUp has prepared `client` and `fake`, so replies set with `fake.on` reach it over the TCP
// connection.
class StatisticsProviderTest : public kiro::test::FeatureImplTest {
protected:
    void SetUp() override {
        FeatureImplTest::SetUp();
        provider.reset(new TeravineStatisticsProviderImpl(client));
    }
    boost::shared_ptr<TeravineStatisticsProviderImpl> provider;
};

// The provider is built with an empty client pointer. Its feature id, description, dependencies,
// availability and enabled state therefore have to come from the provider alone, without any
// request to a controller.
TEST(StatisticsProviderIdentity, AnswersIdentityAndAvailabilityWithoutAController) {
    TeravineStatisticsProviderImpl provider(boost::shared_ptr<rp::detail::TeravineAsyncClient>{});
    EXPECT_EQ("kiro.features.statistics_provider", provider.getFeatureId());
    EXPECT_EQ("Statistics provider provides robot statistics data", provider.getDescription());
    EXPECT_TRUE(provider.getDependencies().empty());
    EXPECT_TRUE(provider.isAvailable());
    EXPECT_TRUE(provider.isEnabled());
}

// The conversion of the reply's value: integer reads for options 0 and 3, floating reads for 1 and 2.
// (A null "result" never gets this far: the connection drops such a reply as unmatched.)
TEST_F(StatisticsProviderTest, ReplyValuesConvertByTheJsonNumberRules) {
    // One reply value and what the two kinds of read must make of it. Integer reads use options 0
    // and 3, floating reads use 1 and 2. For example, "12.9" reads as 12 and "-12.9" as -12
    // (truncated toward zero), while true and false read as 1 and 0.
    struct Case {
        const char* reply;
        int asInt;
        double asDouble;
    };
    const Case cases[] = {
        {"true", 1, 1.0},
        {"false", 0, 0.0},
        {"17", 17, 17.0},
        {"-4", -4, -4.0},
        {"12.9", 12, 12.9},
        {"-12.9", -12, -12.9},
        {"2147483647", 2147483647, 2147483647.0},
    };
    // Each iteration replaces the getstatistics handler, so the four reads in one iteration all
    // see the same value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        fake.on("getstatistics", FakeReply::result(parse(c.reply)));
        EXPECT_EQ(c.asInt, provider->getStatistic0());
        EXPECT_DOUBLE_EQ(c.asDouble, provider->getStatistic1());
        EXPECT_DOUBLE_EQ(c.asDouble, provider->getStatistic2());
        EXPECT_EQ(c.asInt, provider->getStatistic3());
    }
}

// Strings, objects and arrays fail all four reads. Numbers just past the int bounds (2147483647 +
// 1, and -2147483648 - 1) or a real like 1e12 fail only options 0 and 3, because the floating read
// of option 1 still succeeds.
TEST_F(StatisticsProviderTest, ValuesThatAreNoNumberOrOutOfIntRangeThrowRuntimeError) {
    const char* const notNumbers[] = {"\"12\"", "{\"a\":1}", "[1]"};
    for (const char* reply : notNumbers) {
        SCOPED_TRACE(reply);
        fake.on("getstatistics", FakeReply::result(parse(reply)));
        EXPECT_THROW(provider->getStatistic0(), std::runtime_error);
        EXPECT_THROW(provider->getStatistic1(), std::runtime_error);
        EXPECT_THROW(provider->getStatistic2(), std::runtime_error);
        EXPECT_THROW(provider->getStatistic3(), std::runtime_error);
    }
    const char* const tooLarge[] = {"2147483648", "4294967296", "-2147483649", "1e12"};
    for (const char* reply : tooLarge) {
        SCOPED_TRACE(reply);
        fake.on("getstatistics", FakeReply::result(parse(reply)));
        EXPECT_THROW(provider->getStatistic0(), std::runtime_error);
        EXPECT_THROW(provider->getStatistic3(), std::runtime_error);
        EXPECT_NO_THROW(provider->getStatistic1()) << "the floating reads take any number";
    }
}

// Checks the exact what() text. An integer-typed value out of range gives the "integer" message, a
// real-typed one ("2147483648.0", "-1e12") gives the "Real" message, and a string gives the type
// message. Both integer slots must report the same text.
TEST_F(StatisticsProviderTest, OutOfRangeIntegerReadsReportTheIntegerOrRealRangeText) {
    struct Case {
        const char* reply;
        const char* text;
    };
    const Case cases[] = {
        {"2147483648", "integer out of signed integer range"},
        {"4294967296", "integer out of signed integer range"},
        {"-2147483649", "integer out of signed integer range"},
        {"2147483648.0", "Real out of signed integer range"},
        {"-1e12", "Real out of signed integer range"},
        {"\"12\"", "Type is not convertible to int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        fake.on("getstatistics", FakeReply::result(parse(c.reply)));
        // Slot 0 and slot 3 go through the same conversion, so each case is checked on both.
        for (int slot : {0, 3}) {
            try {
                // The value read is discarded; only whether it throws, and with which text,
                // matters.
                slot == 0 ? provider->getStatistic0() : provider->getStatistic3();
                ADD_FAILURE() << "slot " << slot << " did not throw";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(c.text, e.what()) << "slot " << slot;
            }
        }
    }
    // The edges of int still read.
    fake.on("getstatistics", FakeReply::result(parse("-2147483648")));
    // The lower int bound is reached exactly and does not throw.
    EXPECT_EQ(std::numeric_limits<int>::min(), provider->getStatistic0());
    // A real exactly at INT_MAX still converts, so the upper bound is inclusive for real-typed
    // values too.
    fake.on("getstatistics", FakeReply::result(parse("2147483647.0")));
    EXPECT_EQ(2147483647, provider->getStatistic3());
}

// The ExceptionBase handler comes first. A conversion error of that type fails the test even if it
// also derives from std::runtime_error; only a plain runtime_error passes.
TEST_F(StatisticsProviderTest, ConversionFailureIsNotAnSdkException) {
    fake.on("getstatistics", FakeReply::result(Json::Value("text")));
    try {
        provider->getStatistic0();
        FAIL() << "no exception";
    } catch (const kiro::system::detail::ExceptionBase&) {
        FAIL() << "a conversion failure must not look like a controller error";
    } catch (const std::runtime_error&) {
    }
}

// Every getter sends a request of its own with args {"option":N}, where N is the getter's number,
// and nothing is cached. Five calls give five requests, the last again with option 0.
TEST_F(StatisticsProviderTest, EachReadSendsItsOwnOption) {
    fake.on("getstatistics", FakeReply::result(1));
    provider->getStatistic0();
    provider->getStatistic1();
    provider->getStatistic2();
    provider->getStatistic3();
    provider->getStatistic0();
    const std::vector<kiro::test::RecordedRequest> requests = fake.requests("getstatistics");
    ASSERT_EQ(5u, requests.size());
    const char* const expected[] = {"{\"option\":0}", "{\"option\":1}", "{\"option\":2}", "{\"option\":3}",
                                    "{\"option\":0}"};
    for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(expected[i], text(requests[i].args)) << i;
}

// Failures come from the connection layer. A controller error "unsupported_command" surfaces as
// UnsupportedCommandException, and a reset connection as ConnectionLostException, whichever getter
// made the call.
TEST_F(StatisticsProviderTest, ControllerErrorsAreThrownAsMapped) {
    fake.on("getstatistics", FakeReply::error("unsupported_command"));
    EXPECT_THROW(provider->getStatistic1(), rp::UnsupportedCommandException);
    fake.on("getstatistics", FakeReply::resetConnection());
    EXPECT_THROW(provider->getStatistic3(), rp::ConnectionLostException);
}

// The facade forwards to the shared implementation. The 2.5 reply reads as 2 through the integer
// slot 0, by truncation.
TEST_F(StatisticsProviderTest, FacadeReachesTheImplementation) {
    fake.on("getstatistics", FakeReply::result(2.5));
    kiro::features::StatisticsProvider facade(provider);
    EXPECT_DOUBLE_EQ(2.5, facade.getStatistic2());
    EXPECT_EQ(2, facade.getStatistic0());
}

// Over the agent platform a reply is a body of its own: null and a 404 read 0, while a body that is
// no JSON text is the only reply that makes an SDK exception instead of std::runtime_error.
TEST(StatisticsProviderOverRest, NullReadsZeroAndOnlyAnUnreadableBodyIsParseInvalid) {
    // Same provider class, but built over the REST client. Each read is a POST to the
    // statisticsprovider/getstatistics path.
    kiro::test::RestClientSetup setup(kiro::test::FakeRestController::Plain);
    TeravineStatisticsProviderImpl provider(setup.client);
    const std::string path = kiro::test::restPath("statisticsprovider/getstatistics");

    // A 200 reply with body "null" and a bare 404 both read as 0 through the integer and the
    // floating getters.
    const FakeHttpReply zeroes[] = {FakeHttpReply::status(200, "null"), FakeHttpReply::status(404)};
    for (const FakeHttpReply& reply : zeroes) {
        setup.fake.on("POST", path, reply);
        EXPECT_EQ(0, provider.getStatistic0());
        EXPECT_DOUBLE_EQ(0.0, provider.getStatistic1());
    }

    // This reply's result is a string, so even the floating read throws. The try block then checks
    // that it is a plain runtime_error and not an SDK exception.
    setup.fake.on("POST", path, FakeHttpReply::json("12"));
    EXPECT_THROW(provider.getStatistic2(), std::runtime_error);
    try {
        provider.getStatistic3();
        ADD_FAILURE() << "a string result did not throw";
    } catch (const kiro::system::detail::ExceptionBase& e) {
        ADD_FAILURE() << "a string result must not look like a controller error: " << e.what();
    } catch (const std::runtime_error&) {
    }

    // Only a body that is not JSON text becomes ParseInvalidException, for integer and floating
    // reads alike.
    setup.fake.on("POST", path, FakeHttpReply::status(200, "not json"));
    EXPECT_THROW(provider.getStatistic0(), rp::ParseInvalidException);
    EXPECT_THROW(provider.getStatistic1(), rp::ParseInvalidException);
}

}  // namespace
