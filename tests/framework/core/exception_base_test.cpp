/*
 * Checks the text that ExceptionBase and its subclasses report from what(). The text has the form
 * "file(line): name: message", where the name comes from the overridable getName and the location
 * from setLocation_. The tests pin when each part is dropped, that the text is cached and copied,
 * and that it reaches a catch of std::exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "kiro/system/detail/exception_base.h"

using kiro::system::detail::ExceptionBase;

namespace {

// Shaped like the robot-platform exceptions: a name, no location.
class NamedException : public ExceptionBase {
public:
    explicit NamedException(const std::string& message) : ExceptionBase(message) {}
    std::string getName() const override { return "ConnectionTimeOutException"; }
};

// Shaped like the composite map exception: a location, the base's name.
class LocatedException : public ExceptionBase {
public:
    LocatedException(const std::string& message, const char* file, const char* function, int line)
        : ExceptionBase(message) {
        // The location must be set from the subclass constructor, after the base is built.
        setLocation_(file, function, line);
    }
};

}  // namespace

TEST(ExceptionBaseTest, DisplayTextTable) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // An empty message drops the ": message" part. A line of zero or below drops "file(line)",
    // leaving the text starting with ": ".
    const Case cases[] = {
        {"base, message", ExceptionBase("boom").what(), ": ExceptionBase: boom"},
        {"base, empty message", ExceptionBase("").what(), ": ExceptionBase"},
        {"named, message", NamedException("Connection timeout").what(),
         ": ConnectionTimeOutException: Connection timeout"},
        {"named, empty message", NamedException("").what(), ": ConnectionTimeOutException"},
        {"located", LocatedException("bad magic", "src/map.cpp", "load", 23).what(),
         "src/map.cpp(23): ExceptionBase: bad magic"},
        {"located, line 0 hides the file", LocatedException("x", "src/map.cpp", "load", 0).what(),
         ": ExceptionBase: x"},
        {"located, negative line", LocatedException("x", "src/map.cpp", "load", -7).what(),
         ": ExceptionBase: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(ExceptionBaseTest, TextIsCachedAndTravelsWithCopies) {
    NamedException e("m");
    // Repeated what() calls return the same pointer, so the text is formatted once and kept.
    const char* first = e.what();
    EXPECT_EQ(first, e.what());  // same cached buffer
    EXPECT_EQ(&e.formatWhat_(), &e.formatWhat_());
    // A copy must report the same text and message as the exception it came from.
    const NamedException copy = e;
    EXPECT_STREQ(copy.what(), first);
    EXPECT_EQ(copy.message(), "m");
}

TEST(ExceptionBaseTest, CaughtAsStdException) {
    try {
        throw NamedException("lost");
    } catch (const std::exception& e) {
        // The overridden name appears even when caught through the std::exception base.
        EXPECT_STREQ(e.what(), ": ConnectionTimeOutException: lost");
    }
}
