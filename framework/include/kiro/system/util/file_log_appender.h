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
///  - "Failed to back up log file %s to %s" - the backup move failed; a plain file is then opened for
///    appending so that the old lines are kept, an encrypted one is not opened (the old file is kept);
///  - "Failed to read the public key for encrypted log file %s from %s" - checked before the file
///    or any backup is touched;
///  - "Failed to write the encryption header of log file %s".
///
/// log() runs on the log manager's writer thread. A failing write (a full disk) returns at once; the
/// first failure after a success is reported on standard error (not through the log, which would feed
/// the failing file again). Never throws.
class FileLogAppender : public LogAppender {
public:
    FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup, bool encrypt);
    /// As above; `publicKeyFile`, when not empty, names the PEM public key of an encrypted file.
    FileLogAppender(const std::string& filename, LogLevel level, bool append, bool backup, bool encrypt,
                    const std::string& publicKeyFile);
    /// A plain file by a wide (UTF-16/32) name, truncated; `writeBom` starts it with the UTF-8 byte
    /// order mark. Never renames.
    FileLogAppender(const std::wstring& filename, LogLevel level, bool writeBom);
    /// Closes the file.
    ~FileLogAppender() override;

    void log(const boost::shared_ptr<const LogData>& record) override;

    bool isOpen() const { return file_ != nullptr; }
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

/// The line a file appender writes for `record` when the steady clock reads `steadyMs`.
std::string formatLogFileLine(long long steadyMs, const LogData& record);
/// The same, appended to `out`.
void appendLogFileLine(std::string& out, long long steadyMs, const LogData& record);

/// Sets the process-wide PEM public key file of encrypted log files (empty: none, the default).
/// Thread-safe; applies to appenders built afterwards.
void setLogEncryptionPublicKeyFile(const std::string& path);
std::string getLogEncryptionPublicKeyFile();

}  // namespace util
}  // namespace system
}  // namespace kiro
