/*
 * Builds the what() text of the framework's base exception from a message and an optional source
 * location, and caches it.
 */
#include "kiro/system/detail/exception_base.h"

#include <sstream>

namespace kiro {
namespace system {
namespace detail {

ExceptionBase::ExceptionBase(const std::string& message)
    : message_(message), file_("<unknown file>"), function_("<unknown func>"), line_(-1) {}

ExceptionBase::~ExceptionBase() = default;

const char* ExceptionBase::what() const noexcept {
    return formatWhat_().c_str();
}

std::string ExceptionBase::getName() const {
    return "ExceptionBase";
}

std::string ExceptionBase::message() const {
    return message_;
}

const std::string& ExceptionBase::formatWhat_() const {
    // The text is built on the first call and reused afterwards, and what() returns a pointer into
    // this cached member.
    if (!whatText_.empty()) return whatText_;
    std::ostringstream text;
    // The function name is kept for debuggers only; the text shows file and line.
    if (line_ > 0) text << file_ << "(" << line_ << ")";
    text << ": " << getName();
    const std::string msg = message();
    if (!msg.empty()) text << ": " << msg;
    whatText_ = text.str();
    return whatText_;
}

void ExceptionBase::setLocation_(const char* file, const char* function, int line) {
    file_ = file;
    function_ = function;
    line_ = line;
}

}  // namespace detail
}  // namespace system
}  // namespace kiro
