#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/system/util/log_appender.h"

namespace kiro {
namespace system {
namespace util {

namespace crypto {
class Aes256CbcEncryptor;
class RsaKey;
}  // namespace crypto

/// Writes each record as one line "[<seconds>] [<source>] [<TAG>] <text>\n" to a file, where seconds
/// is the steady clock in seconds with three decimals, right-aligned in 12 characters.
///
/// Plain files are flushed after every line. An encrypted file starts with the file's AES-256 key
/// encrypted with an RSA public key (raw RSA, as many bytes as the key's modulus), followed by the
/// lines in 256-byte AES-256-CBC blocks (zero vector for each block, the last block of a line padded
/// with zero bytes). The public key is read from a PEM file: the one given to the constructor, else
/// the process-wide setting of setLogEncryptionPublicKeyFile. The SDK holds no key of its own.
///
/// Opening (in the constructor, on the caller's thread, which waits for the file system; it throws
/// nothing but std::bad_alloc): missing directories are created; a file
/// name without a directory goes to the current directory. append (plain only) adds to an existing
/// file; otherwise the file is truncated, after moving an existing file to "<name>.<N>" (the first
/// free N from 1) when backup is set. Encrypted files are never appended to. Problems are reported
/// as warnings on "kiro.system.util.log" when the default log manager takes them, else on standard
/// error, and leave the appender without a file (isOpen() false, it then writes nothing):
///  - "Failed to create log file path %s ." - the directory cannot be created;
///  - "Failed to open log file %s for append" - the file cannot be opened;
///  - "Failed to back up log file %s to %s (<reason>)" - the backup move failed; a plain file is then
///    opened for appending so that the old lines are kept, an encrypted one is not opened (the old
///    file is kept);
///  - "Failed to read the public key for encrypted log file %s from %s" - checked before the file
///    or any backup is touched;
///  - "Failed to write the encryption header of log file %s".
///
/// log() runs on the log manager's writer thread. A failing write (a full disk) returns at once; the
/// first failure after a success is reported on standard error (not through the log, which would feed
/// the failing file again). Never throws.
/// @thread log() runs on the log manager's writer thread.
/// @ingroup api_logging
class FileLogAppender : public LogAppender {
public:
    /// Opens the log file (see the class comment for what can go wrong). Blocks on the file system.
    /// @param filename The file's path (UTF-8); missing directories are created.
    /// @param level The threshold.
    /// @param append Add to an existing plain file (ignored for an encrypted file).
    /// @param backup Without append: move an existing file to "<filename>.<N>" first.
    /// @param encrypt Encrypt with the process-wide public key (setLogEncryptionPublicKeyFile).
    /// @throws std::bad_alloc when memory runs out (nothing else).
    FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup, bool encrypt);
    /// As above with a public key file of its own.
    /// @param filename The file's path (UTF-8); missing directories are created.
    /// @param level The threshold.
    /// @param append Add to an existing plain file (ignored for an encrypted file).
    /// @param backup Without append: move an existing file to "<filename>.<N>" first.
    /// @param encrypt Encrypt the file.
    /// @param publicKeyFile When not empty, the PEM public key of an encrypted file; else the
    /// process-wide setting.
    /// @throws std::bad_alloc when memory runs out (nothing else).
    FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup, bool encrypt,
                    const std::string& publicKeyFile);
    /// A plain file by a wide (UTF-16/32) name, truncated. Never renames.
    /// @param filename The file's path.
    /// @param level The threshold.
    /// @param writeBom Start the file with the UTF-8 byte order mark.
    /// @throws std::bad_alloc when memory runs out (nothing else).
    FileLogAppender(const std::wstring& filename, LogLevel level, bool writeBom);
    /// Closes the file.
    ~FileLogAppender() override;

    /// Writes the record's line (encrypted when so opened); does nothing when no file is open.
    /// @param record The record.
    /// @thread The log manager's writer thread.
    void log(const boost::shared_ptr<const LogData>& record) override;

    /// Whether the file was opened.
    /// @return False after any opening problem (the appender then writes nothing).
    bool isOpen() const { return file_ != nullptr; }
    /// The file's path.
    /// @return The path as opened (empty when the name was unusable).
    const boost::filesystem::path& getFilePath() const { return filePath_; }

    /// Bytes in one encrypted block.
    static const int kBlockSize = 256;

private:
    void open_(const std::string& filename, bool append, bool backup, const std::string& publicKeyFile);
    bool writeEncryptionHeader_(const crypto::RsaKey& publicKey);
    /// Encrypts and writes the line staged in pending_.
    bool writeEncryptedLine_();
    void noteWrite_(bool ok);

    boost::filesystem::path filePath_;
    std::FILE* file_;
    std::unique_ptr<crypto::Aes256CbcEncryptor> aes_;
    std::string pending_;  // the line being written (reused)
    std::vector<unsigned char> cipher_;
    bool encrypt_;
    bool writeFailing_;
};

/// The line a file appender writes for a record.
/// @param steadyMs The steady clock's reading, in milliseconds.
/// @param record The record.
/// @return "[<seconds>] [<source>] [<TAG>] <text>\n", seconds with three decimals in 12 characters.
/// @ingroup api_logging
std::string formatLogFileLine(long long steadyMs, const LogData& record);
/// The same, appended to `out`.
/// @param[in,out] out The text to append to.
/// @param steadyMs The steady clock's reading, in milliseconds.
/// @param record The record.
/// @ingroup api_logging
void appendLogFileLine(std::string& out, long long steadyMs, const LogData& record);

/// Sets the process-wide PEM public key file of encrypted log files. Thread-safe; applies to
/// appenders built afterwards.
/// @param path The PEM file's path; empty: none (the default).
/// @ingroup api_logging
void setLogEncryptionPublicKeyFile(const std::string& path);
/// The process-wide PEM public key file of encrypted log files. Thread-safe.
/// @return Its path; empty when none is set.
/// @ingroup api_logging
std::string getLogEncryptionPublicKeyFile();

}  // namespace util
}  // namespace system
}  // namespace kiro
