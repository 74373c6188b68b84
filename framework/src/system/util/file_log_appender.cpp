/*
 * Writes log records as lines to a file, in plain text or encrypted. The main constructor creates
 * the file's directories and, for an encrypted file, reads the RSA public key before touching the
 * old log. It then may rename an existing file to the first free numbered backup name, opens the
 * file and writes the key header if encrypted. log formats each record into pending_ and writes it
 * whole. noteWrite_ reports only the first failure of a run, on stderr rather than through the
 * logger. A file that failed to open stays null, and log ignores records.
 */
#include "kiro/system/util/file_log_appender.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <boost/filesystem/operations.hpp>

#include "kiro/system/util/crypto_helper.h"
#include "kiro/system/util/file_utils.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/string_utils.h"
#include "kiro/system/util/system_utils.h"
#include "log_file_report.h"

namespace kiro {
namespace system {
namespace util {

namespace {

const char kLogChannel[] = "kiro.system.util.log";

// Output beyond 1023 characters is cut short by vsnprintf.
std::string vformat(const char* fmt, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    return buffer;
}

// Any exception from isFile counts as no file, so probing for backups does not throw.
bool isExistingFile(const std::string& path) {
    try {
        return isFile(path);
    } catch (...) {
        return false;
    }
}

}  // namespace

namespace detail {

// Goes through the logger when it accepts warnings on this channel, otherwise straight to stderr
// in the console's line format.
void reportLogFileProblem(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = vformat(fmt, args);
    va_end(args);
    if (LogManager::defaultManager()->accepts(kLogChannel, LogLevelWarn)) {
        warn(kLogChannel, "%s", text.c_str());
    } else {
        std::fprintf(stderr, "[%s] [%s] %s\n", kLogChannel, logLevelToString(LogLevelWarn), text.c_str());
    }
}

void reportLogWriteProblem(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = vformat(fmt, args);
    va_end(args);
    std::fprintf(stderr, "[%s] [%s] %s\n", kLogChannel, logLevelToString(LogLevelWarn), text.c_str());
}

}  // namespace detail

namespace {

// Creates the directories above a log file (a name without a directory part lives in the current
// directory). False, after reporting, when they cannot be made.
bool makeLogDirectory(const boost::filesystem::path& file) {
    const boost::filesystem::path directory = file.parent_path();
    boost::system::error_code ec;
    // create_directories returns false for an existing directory as well, so is_directory
    // separates that case from a real failure.
    if (!directory.empty() && !boost::filesystem::create_directories(directory, ec) &&
        !boost::filesystem::is_directory(directory, ec)) {
        detail::reportLogFileProblem("Failed to create log file path %s .", directory.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

void appendLogFileLine(std::string& out, long long steadyMs, const LogData& record) {
    // "[%12.3f] " of steadyMs / 1000.0, from the integer milliseconds (the same digits, without the
    // floating-point formatting).
    char digits[32];
    char* end = digits + sizeof digits;
    char* p = end;
    // Negative times print as 0.000.
    unsigned long long ms = steadyMs < 0 ? 0 : static_cast<unsigned long long>(steadyMs);
    // E.g. 1234567 ms writes "567", then '.', then "1234", giving "1234.567", which is padded on
    // the left to 12 characters.
    for (int i = 0; i < 3; ++i, ms /= 10) *--p = static_cast<char>('0' + ms % 10);
    *--p = '.';
    // The do loop writes at least one digit, so times under a second start with "0.".
    do {
        *--p = static_cast<char>('0' + ms % 10);
        ms /= 10;
    } while (ms > 0);
    const std::size_t width = static_cast<std::size_t>(end - p);
    out += '[';
    // Longer numbers are not cut, as with %12.3f.
    if (width < 12) out.append(12 - width, ' ');
    out.append(p, width);
    out += "] [";
    // Unlike the console line, source and message are written without escaping.
    out += record.getLogSource();
    out += "] [";
    out += logLevelToString(record.getLogLevel());
    out += "] ";
    out += record.getStringOfLog();
    out += '\n';
}

std::string formatLogFileLine(long long steadyMs, const LogData& record) {
    std::string line;
    appendLogFileLine(line, steadyMs, record);
    return line;
}

FileLogAppender::FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup,
                                 bool encrypt)
    : FileLogAppender(filename, level, append, backup, encrypt, std::string()) {}

FileLogAppender::FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup,
                                 bool encrypt, const std::string& publicKeyFile)
    : LogAppender(level), filePath_(filename), file_(nullptr), encrypt_(encrypt), writeFailing_(false) {
    open_(filename, append, backup, publicKeyFile);
}

// Converts the name to UTF-8 and starts an empty file, optionally with a UTF-8 byte order mark;
// this form takes no backup and no encryption.
FileLogAppender::FileLogAppender(const std::wstring& filename, LogLevel level, bool writeBom)
    : LogAppender(level), file_(nullptr), encrypt_(false), writeFailing_(false) {
    std::string narrow;
    if (!wideToUtf8(filename, narrow)) {
        detail::reportLogFileProblem("Failed to open log file %s for append", "<invalid wide name>");
        return;
    }
    filePath_ = narrow;
    if (!makeLogDirectory(filePath_)) return;
    file_ = openFile(filePath_, "w+");
    if (file_ == nullptr) {
        detail::reportLogFileProblem("Failed to open log file %s for append", narrow.c_str());
        return;
    }
    std::fseek(file_, 0, SEEK_END);
    if (writeBom) {
        static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
        noteWrite_(std::fwrite(bom, 1, sizeof bom, file_) == sizeof bom && std::fflush(file_) == 0);
    }
}

FileLogAppender::~FileLogAppender() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void FileLogAppender::open_(const std::string& filename, bool append, bool backup,
                            const std::string& publicKeyFile) {
    if (!makeLogDirectory(filePath_)) return;

    // The key is checked first so that a missing key neither truncates nor moves an existing log.
    crypto::RsaKey publicKey;
    if (encrypt_) {
        const std::string keyFile = publicKeyFile.empty() ? getLogEncryptionPublicKeyFile() : publicKeyFile;
        std::string pem;
        if (keyFile.empty() || !crypto::readKeyFile(keyFile, pem) || !publicKey.loadPublicPem(pem) ||
            publicKey.size() < 32) {
            detail::reportLogFileProblem("Failed to read the public key for encrypted log file %s from %s",
                                         filename.c_str(),
                                         keyFile.empty() ? "<no key file set>" : keyFile.c_str());
            return;
        }
    }

    // Encrypted files always start fresh in binary mode, each with its own header; plain ones
    // append or truncate as asked.
    const char* mode = encrypt_ ? "wb" : (append ? "a" : "w");
    if (!append || encrypt_) {
        // Backups are taken only when the file would otherwise be truncated.
        if (backup && isExistingFile(filename)) {
            std::string backupName;
            // Tries name.1, name.2 and so on, and uses the first that is not an existing file.
            for (unsigned long long n = 1;; ++n) {
                backupName = filename + "." + toString(n);
                if (!isExistingFile(backupName)) break;
            }
            if (!renameFile(filename, backupName)) {
                const int error = errno;
                detail::reportLogFileProblem("Failed to back up log file %s to %s (%s)", filename.c_str(),
                                             backupName.c_str(), std::strerror(error));
                // An encrypted file cannot be appended to, so after a failed backup the old file
                // stays untouched and file_ stays null.
                if (encrypt_) return;
                mode = "a";  // keep the old lines rather than truncating them
            }
        }
    }

    // filePath_ was set from filename in the initialiser list, so both name the same file.
    file_ = openFile(filePath_, mode);
    if (file_ == nullptr) {
        detail::reportLogFileProblem("Failed to open log file %s for append", filename.c_str());
        return;
    }
    // After a failed header the file is closed, so no lines follow an incomplete header.
    if (encrypt_ && !writeEncryptionHeader_(publicKey)) {
        std::fclose(file_);
        file_ = nullptr;
        detail::reportLogFileProblem("Failed to write the encryption header of log file %s",
                                     filename.c_str());
    }
}

void FileLogAppender::log(const boost::shared_ptr<const LogData>& record) {
    if (file_ == nullptr || !record) return;
    // pending_ is reused across records to keep its capacity; the encrypted writer pads it and
    // then empties it.
    pending_.clear();
    appendLogFileLine(pending_, getSteadyTimeMs(), *record);
    if (encrypt_) {
        noteWrite_(writeEncryptedLine_());
        return;
    }
    const bool written = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
    // Every record is flushed, so the file is current after each line.
    noteWrite_(std::fflush(file_) == 0 && written);
}

// Reports when writing starts to fail and again only after a success has reset the flag, so a full
// disk gives one message, not one per record.
void FileLogAppender::noteWrite_(bool ok) {
    if (ok) {
        writeFailing_ = false;
        return;
    }
    // errno is saved before clearerr and the report can change it.
    const int error = errno;
    // Clears the stream's error flag so later records are written again.
    std::clearerr(file_);
    if (!writeFailing_) {
        writeFailing_ = true;
        detail::reportLogWriteProblem("Failed to write log file %s: %s", filePath_.string().c_str(),
                                      std::strerror(error));
    }
}

void LogManager::addFileAppender(const std::string& filename) {
    addAppender(
        boost::shared_ptr<LogAppender>(new FileLogAppender(filename, LogLevelDebug, true, false, false)));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
