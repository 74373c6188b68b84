#pragma once

#include <exception>
#include <string>

namespace kiro {
namespace system {
namespace detail {

/// Base of every exception the SDK throws.
///
/// The display text (what()) is "file(line)" when a line above 0 is known, then ": " and the class
/// name (getName()), then ": " and the message when it is not empty. The text is built on the first
/// what()/formatWhat_() call and cached. Throw by value, catch by reference.
///
/// @threadsafety An exception object is meant for one thread at a time (what() fills a cache).
/// @ingroup api_errors
class ExceptionBase : public std::exception {
public:
    /// An exception with the given message and no throw site.
    /// @param message Text shown after the class name; may be empty.
    explicit ExceptionBase(const std::string& message);
    /// Releases the message and the cached display text.
    ~ExceptionBase() override;

    /// Copies message, throw site and cached text.
    ExceptionBase(const ExceptionBase&) = default;
    /// Copies message, throw site and cached text.
    /// @return This exception.
    ExceptionBase& operator=(const ExceptionBase&) = default;

    /// The display text, e.g. ": EmptyHandleException: Action: the handle holds no implementation" (the
    /// text starts with ": " when no throw site is known). Does not throw.
    /// @return A NUL-terminated text valid for the exception's lifetime.
    const char* what() const noexcept override;

    /// The class name shown in the display text; derived classes override it.
    /// @return The class name without namespace, e.g. "EmptyHandleException".
    virtual std::string getName() const;

    /// The message given at construction.
    /// @return A copy of the message.
    virtual std::string message() const;

    /// Builds the display text on first use and returns the cached text.
    /// @return The display text, the same as what().
    const std::string& formatWhat_() const;

protected:
    /// Stores the throw site shown in the display text. Call before the first what().
    /// @param file Source file name; not copied, must outlive the exception (e.g. __FILE__).
    /// @param function Function name; not copied, must outlive the exception (e.g. __func__).
    /// @param line Line number; 0 or less shows no site.
    void setLocation_(const char* file, const char* function, int line);

private:
    std::string message_;
    const char* file_;
    const char* function_;
    int line_;
    mutable std::string whatText_;
};

}  // namespace detail
}  // namespace system
}  // namespace kiro
