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
/// what()/formatWhat_() call and cached; an exception object is meant for one thread at a time.
/// Throw by value, catch by reference.
class ExceptionBase : public std::exception {
public:
    explicit ExceptionBase(const std::string& message);
    ~ExceptionBase() override;

    ExceptionBase(const ExceptionBase&) = default;
    ExceptionBase& operator=(const ExceptionBase&) = default;

    /// The display text; valid for the exception's lifetime.
    const char* what() const noexcept override;

    /// The class name shown in the display text; derived classes override it.
    virtual std::string getName() const;

    /// A copy of the message given at construction.
    virtual std::string message() const;

    /// Builds the display text on first use and returns the cached text.
    const std::string& formatWhat_() const;

protected:
    /// Stores the throw site. The pointers are not copied and must outlive the exception
    /// (string literals such as __FILE__ and __func__).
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
