#pragma once

// Reading configuration documents shipped as encrypted files.
//
// File layout (no header): n blocks of exactly B bytes, B being the modulus size of the RSA key
// (512 for a 4096-bit key, at most 512). Each block is raw RSA (no padding) of B plain bytes: a piece
// of the configuration text followed by zero bytes. The text is the pieces in file order; it is
// JSON and may hold // and /* */ comments.
//
// The RSA private key is read from a PEM file: the one given to the call, else the process-wide
// setting of setEncryptedConfigKeyFile. The SDK holds no key of its own.

#include <string>

#include <json/value.h>

namespace kiro {
namespace system {
namespace config {

/// Reads, decrypts and parses the file with the private key of setEncryptedConfigKeyFile. Failures
/// are logged as warnings on "kiro.system.config" naming the file only (the decrypted text is never
/// logged):
///  - "Failed to open config file: %s" (also when its size cannot be read);
///  - "Failed to decrypt config file: %s" (no key, an unreadable key, a key above 4096 bits, or a
///    block that does not decrypt);
///  - "Config file is not complete: %s" (the size is not a multiple of the block size, or the file
///    gave fewer bytes than its size promised);
///  - "Failed to parse decrypted config file: %s" (including an empty file).
///
/// Decrypted bytes are wiped from the reader's buffers; a text above 16 MiB may leave unwiped copies
/// behind where its buffer grew. Blocks on the file system.
/// @param path The encrypted file (UTF-8 path).
/// @return The document, or null after any failure.
/// @throws std::bad_alloc when memory runs out (nothing else).
/// @ingroup api_config
Json::Value readEncryptedConfigFile(const std::string& path);
/// The same with the private key in the PEM file `privateKeyFile`.
/// @param path The encrypted file (UTF-8 path).
/// @param privateKeyFile The PEM file of the RSA private key (at most 4096 bits).
/// @return The document, or null after any failure.
/// @throws std::bad_alloc when memory runs out (nothing else).
/// @ingroup api_config
Json::Value readEncryptedConfigFile(const std::string& path, const std::string& privateKeyFile);

/// Sets the process-wide private key file of readEncryptedConfigFile. Thread-safe.
/// @param privateKeyFile The PEM file's path; empty: none (the default).
/// @ingroup api_config
void setEncryptedConfigKeyFile(const std::string& privateKeyFile);
/// The process-wide private key file. Thread-safe.
/// @return Its path; empty when none is set.
/// @ingroup api_config
std::string getEncryptedConfigKeyFile();

}  // namespace config
}  // namespace system
}  // namespace kiro
