/*
 * Checks the SDK's error category and the handler that turns error codes into exceptions. The
 * category tests pin its name, the message for each value and how codes compare. The handler tests
 * send each code through the local handle() wrapper and compare the class name and message it
 * throws, or empty strings when nothing is thrown. Codes from the SDK's own category, the system
 * and asio categories, a foreign category that only shares the name, and the size-limit codes of
 * both transports are covered. The last group runs while a recording appender captures the warning
 * the handler logs.
 */
#include "kiro/robot_platforms/teravine/teravine_error.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/log_manager.h"
#include "support/recording_log_appender.h"

namespace t = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::system::detail::ExceptionBase;

namespace {

// Values 1 and 5 both name a timeout but differ in case. Zero, 8, 9, 404 and -1 all fall back to
// "Unknown", so the category knows fewer values than the handler below.
TEST(TeravineErrorCategory, NamesAndMessagesFollowTheTable) {
    EXPECT_STREQ("teravine", t::teravine_category().name());
    const struct {
        int value;
        const char* text;
    } rows[] = {{1, "Request timeout"},
                {2, "Already connected"},
                {3, "Connection Lost"},
                {4, "Unauthorized Request"},
                {5, "Request Timeout"},
                {6, "Path Find Fail"},
                {7, "Unsupported Command"},
                {0, "Unknown"},
                {8, "Unknown"},
                {9, "Unknown"},
                {404, "Unknown"},
                {-1, "Unknown"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.text, t::teravine_category().message(row.value));
    }
}

TEST(TeravineErrorCategory, CodesCompareByCategoryAndZeroIsSuccess) {
    // Codes with equal values but different categories are unequal: the SDK's 3 is not the
    // system's 3.
    EXPECT_NE(t::make_teravine_error(3), boost::system::error_code(3, boost::system::system_category()));
    // Zero converts to false and so reads as success; -1 is nonzero and reads as an error.
    EXPECT_FALSE(t::make_teravine_error(0));
    EXPECT_TRUE(t::make_teravine_error(-1));
}

// Runs handle() and reports the thrown class name and message ("" when it returned).
struct Outcome {
    std::string name;
    std::string message;
};

// Only ExceptionBase is caught here; any other exception escapes and fails the calling test.
Outcome handle(const boost::system::error_code& ec) {
    try {
        TeravineErrorHandler::handle(ec);
    } catch (const ExceptionBase& e) {
        return {e.getName(), e.message()};
    }
    return {"", ""};
}

// Own values 1 to 12 and the statuses 400, 401, 403, 404, 500 and 504 each have a class. Any other
// value, here 13, 402 and -1, ends as ConnectionFailException with "connection failure", which
// differs from the "connection fail" of value 8.
TEST(TeravineErrorHandler, MapsEveryOwnValueToItsException) {
    const struct {
        int value;
        const char* name;
        const char* message;
    } rows[] = {
        {0, "", ""},
        {1, "ConnectionTimeOutException", "connection timeout"},
        {2, "AlreadyConnectedException", "already connected"},
        {3, "ConnectionLostException", "connection lost"},
        {4, "UnauthorizedRequestException", "unauthorized request"},
        {5, "RequestTimeOutException", "request timeout"},
        {6, "PathFindFailException", "path find fail"},
        {7, "UnsupportedCommandException", "unsupported command"},
        {8, "ConnectionFailException", "connection fail"},
        {9, "ParseInvalidException", "parse invalid"},
        {10, "InvalidArgumentsException", "invalid arguments"},
        {11, "OutOfResourceException", "out of resource"},
        {12, "OperationFailException", "operation fail"},
        {400, "HttpBadRequestException", "bad request"},
        {401, "HttpUnauthorizedException", "unauthorized"},
        {403, "HttpForbiddenException", "forbidden"},
        {404, "HttpNotFoundException", "not found"},
        {500, "HttpInternalServerErrorException", "internal server error"},
        {504, "HttpGatewayTimeoutException", "gateway timeout"},
        {13, "ConnectionFailException", "connection failure"},
        {402, "ConnectionFailException", "connection failure"},
        {-1, "ConnectionFailException", "connection failure"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // make_teravine_error puts the value in the SDK's own category, so the handler's own table
        // applies and not the socket mapping.
        const Outcome outcome = handle(t::make_teravine_error(row.value));
        EXPECT_EQ(row.name, outcome.name);
        EXPECT_EQ(row.message, outcome.message);
    }
}

// Resets and aborts become ConnectionLostException with a fixed text, whether they come in the
// system or the asio category. Other socket failures become ConnectionFailException carrying the
// code's own message, so those expectations are built from message() and not written out. Zero
// throws nothing.
TEST(TeravineErrorHandler, MapsLinuxSocketErrors) {
    const boost::system::error_code refused(ECONNREFUSED, boost::system::system_category());
    const struct {
        boost::system::error_code code;
        std::string name;
        std::string message;
    } rows[] = {
        {boost::system::error_code(ECONNRESET, boost::system::system_category()), "ConnectionLostException",
         "connection lost"},
        {boost::system::error_code(ECONNABORTED, boost::system::system_category()), "ConnectionLostException",
         "connection lost"},
        {boost::asio::error::connection_reset, "ConnectionLostException", "connection lost"},
        {refused, "ConnectionFailException", refused.message()},
        {boost::asio::error::eof, "ConnectionFailException",
         boost::asio::error::make_error_code(boost::asio::error::eof).message()},
        {boost::asio::error::operation_aborted, "ConnectionFailException",
         boost::system::error_code(boost::asio::error::operation_aborted).message()},
        {boost::asio::error::host_not_found, "ConnectionFailException",
         boost::system::error_code(boost::asio::error::host_not_found).message()},
        {boost::system::error_code(0, boost::system::system_category()), "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code.message());
        const Outcome outcome = handle(row.code);
        EXPECT_EQ(row.name, outcome.name);
        EXPECT_EQ(row.message, outcome.message);
    }
}

// The failures the SDK reports in another category keep their class and message, and the warning names
// them instead of calling them unknown.
TEST(TeravineErrorHandler, WarningNamesTheSizeLimitFailuresOfBothTransports) {
    // Value 1000 in the HTTPS reply-limit category; the expected message quotes the same number as
    // the byte limit.
    const boost::system::error_code replyLimit(1000,
                                               kiro::robot_platforms::detail::httpsReplyLimitCategory());
    const boost::system::error_code messageSize(boost::asio::error::message_size);
    const boost::system::error_code refused(ECONNREFUSED, boost::system::system_category());
    const struct {
        boost::system::error_code code;
        std::string message;
        std::string warning;
    } rows[] = {
        {replyLimit, "reply larger than the limit of 1000 bytes",
         "REST reply over the size limit, value:1000, message: reply larger than the limit of 1000 bytes"},
        {messageSize, messageSize.message(),
         "TCP message over the size limit, value:" + std::to_string(EMSGSIZE) +
             ", message: " + messageSize.message()},
        {refused, refused.message(),
         "Unknown error, value:" + std::to_string(ECONNREFUSED) + ", message: " + refused.message()},
    };
    // Records warnings and above. It is attached to the default manager so the handler's log line
    // can be read back, and it is removed at the end.
    auto appender = boost::make_shared<kiro::test::RecordingLogAppender>(kiro::system::util::LogLevelWarn);
    kiro::system::util::LogManager::defaultManager()->addAppender(appender);
    std::size_t logged = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.warning);
        const Outcome outcome = handle(row.code);
        // All three rows end as ConnectionFailException with the code's message; only the warning
        // text tells the two size-limit cases apart from an unknown error.
        EXPECT_EQ("ConnectionFailException", outcome.name);
        EXPECT_EQ(row.message, outcome.message);
        // Waits until the appender holds one warning per row handled so far, then reads the newest
        // one.
        ASSERT_TRUE(appender->waitForCount(++logged));
        EXPECT_NE(std::string::npos, appender->texts()[logged - 1].find(row.warning))
            << appender->texts()[logged - 1];
    }
    kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
}

// A category of another object whose name is "teravine" counts as the SDK's own.
class ForeignTeravineCategory : public boost::system::error_category {
public:
    const char* name() const noexcept override { return "teravine"; }
    std::string message(int) const override { return "foreign"; }
};

TEST(TeravineErrorHandler, CategoryNamedTeravineIsHandledAsOwn) {
    // Static, so the category object lives as long as any error_code that refers to it.
    static const ForeignTeravineCategory category;
    // Value 6 maps to PathFindFailException, so the handler matched this category by its name and
    // not by which object it is.
    const Outcome outcome = handle(boost::system::error_code(6, category));
    EXPECT_EQ("PathFindFailException", outcome.name);
}

TEST(TeravineErrorHandler, ExceptionTextHasNoFilePartAndHelpersThrow) {
    try {
        TeravineErrorHandler::throwConnectionTimeOut();
        FAIL();
    } catch (const kiro::robot_platforms::ConnectionTimeOutException& e) {
        // The text starts with ": " before the class name and message, with the file part left
        // empty.
        EXPECT_STREQ(": ConnectionTimeOutException: connection timeout", e.what());
    }
    EXPECT_THROW(TeravineErrorHandler::throwRequestTimeOut(), kiro::robot_platforms::RequestTimeOutException);
    EXPECT_THROW(TeravineErrorHandler::throwHttpBadRequest(), kiro::robot_platforms::HttpBadRequestException);
    EXPECT_THROW(TeravineErrorHandler::throwParseInvalid(), kiro::robot_platforms::ParseInvalidException);
    try {
        // The ExceptionBase handler comes first so that an ExceptionBase is reported as such even
        // if it derives from std::runtime_error. The text comes back as given, and 42 does not
        // appear in what().
        TeravineErrorHandler::throwRuntimeError(42, "broken reply");
        FAIL();
    } catch (const ExceptionBase&) {
        FAIL() << "must not be an ExceptionBase";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("broken reply", e.what());
    }
}

}  // namespace
