#include "kiro/system/util/https_client.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include <openssl/x509.h>

namespace kiro {
namespace system {
namespace util {

namespace {

boost::mutex& curlGlobalMutex() {
    static boost::mutex mutex;
    return mutex;
}

CurlGlobal*& curlGlobalInstance() {
    static CurlGlobal* instance = nullptr;
    return instance;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string trimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

// Parts of an absolute URL that decide its origin; false when it does not parse.
bool originOf(const std::string& url, std::string& scheme, std::string& host, std::string& port) {
    CURLU* handle = curl_url();
    if (!handle) return false;
    bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    std::string* outs[] = {&scheme, &host, &port};
    const CURLUPart parts[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
    for (int i = 0; ok && i < 3; ++i) {
        ok = curl_url_get(handle, parts[i], &part, CURLU_DEFAULT_PORT) == CURLUE_OK;
        if (ok) {
            *outs[i] = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(handle);
    return ok;
}

// Debug trace into the engine's logger; credentials and cookies masked, bodies counted only.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    Logger* logger = static_cast<Logger*>(user);
    switch (type) {
        case CURLINFO_TEXT:
        case CURLINFO_HEADER_IN:
        case CURLINFO_HEADER_OUT: {
            const char* prefix = type == CURLINFO_TEXT ? "*" : (type == CURLINFO_HEADER_IN ? "<" : ">");
            const std::string text(data, size);
            std::size_t begin = 0;
            while (begin < text.size()) {
                std::size_t end = text.find('\n', begin);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(begin, end - begin);
                if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
                if (!line.empty()) logger->debug("%s %s", prefix, maskSensitiveHeaderLine(line).c_str());
                begin = end + 1;
            }
            break;
        }
        case CURLINFO_DATA_IN:
            logger->debug("< [%zu body bytes]", size);
            break;
        case CURLINFO_DATA_OUT:
            logger->debug("> [%zu body bytes]", size);
            break;
        default:
            break;
    }
    return 0;
}

// Called for every new socket, that is for every connection made.
int onSocketUnverified(void* user, curl_socket_t, curlsocktype purpose) {
    if (purpose == CURLSOCKTYPE_IPCXN) {
        static_cast<Logger*>(user)->warn("TLS certificate verification is off for this connection");
    }
    return CURL_SOCKOPT_OK;
}

}  // namespace

// ---- CurlGlobal --------------------------------------------------------------------------------------

CurlGlobal::CurlGlobal() {
    curl_global_init(CURL_GLOBAL_ALL);
}

CurlGlobal::~CurlGlobal() {
    curl_global_cleanup();
}

void CurlGlobal::acquire() {
    boost::lock_guard<boost::mutex> lock(curlGlobalMutex());
    if (!curlGlobalInstance()) curlGlobalInstance() = new CurlGlobal();
}

void CurlGlobal::release() {
    boost::lock_guard<boost::mutex> lock(curlGlobalMutex());
    delete curlGlobalInstance();
    curlGlobalInstance() = nullptr;
}

// ---- HttpHeaderBlockParser ------------------------------------------------------------------------------

bool HttpHeaderBlockParser::feed(const char* data, std::size_t length) {
    bytes_ += length;
    if (bytes_ > C_MAX_HEADER_BYTES) return false;
    // libcurl hands over one whole line at a time: take it without collecting it first.
    if (partial_.empty() && length > 0 && data[length - 1] == '\n' &&
        std::memchr(data, '\n', length - 1) == nullptr) {
        std::size_t lineEnd = length - 1;
        if (lineEnd > 0 && data[lineEnd - 1] == '\r') --lineEnd;
        line_(std::string(data, lineEnd));
        return true;
    }
    partial_.append(data, length);
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = partial_.find('\n', begin);
        if (end == std::string::npos) break;
        std::size_t lineEnd = end;
        if (lineEnd > begin && partial_[lineEnd - 1] == '\r') --lineEnd;
        line_(partial_.substr(begin, lineEnd - begin));
        begin = end + 1;
    }
    partial_.erase(0, begin);
    return true;
}

void HttpHeaderBlockParser::line_(std::string line) {
    if (!inBlock_) {
        if (line.empty()) return;  // stray blank line between blocks
        blockStatus_.swap(line);
        blockLines_.clear();
        inBlock_ = true;
        return;
    }
    if (!line.empty()) {
        blockLines_.push_back(std::move(line));
        return;
    }
    // An empty line ends the block: its status line wins, its header lines join the earlier ones.
    statusLine_.swap(blockStatus_);
    ++blocks_;
    lastBlockStart_ = headerLines_.size();
    headerLines_.insert(headerLines_.end(), std::make_move_iterator(blockLines_.begin()),
                        std::make_move_iterator(blockLines_.end()));
    blockLines_.clear();
    blockStatus_.clear();
    inBlock_ = false;
}

void HttpHeaderBlockParser::clear() {
    // What an ordinary reply needs is kept; what an unusually large header block grew is let go.
    const std::size_t keptLines = 32;
    const std::size_t keptBytes = 1024;
    (void)emptyKeeping(partial_, keptBytes);
    (void)emptyKeeping(blockLines_, keptLines);
    (void)emptyKeeping(headerLines_, keptLines);
    (void)emptyKeeping(blockStatus_, keptBytes);
    (void)emptyKeeping(statusLine_, keptBytes);
    inBlock_ = false;
    lastBlockStart_ = 0;
    bytes_ = 0;
    blocks_ = 0;
}

std::size_t HttpHeaderBlockParser::storageBytes() const {
    std::size_t bytes = partial_.capacity() + blockStatus_.capacity() + statusLine_.capacity();
    for (const std::vector<std::string>* lines : {&blockLines_, &headerLines_}) {
        bytes += lines->capacity() * sizeof(std::string);
        for (const std::string& line : *lines) bytes += line.capacity();
    }
    return bytes;
}

std::string HttpHeaderBlockParser::lastBlockHeader(const std::string& name) const {
    for (std::size_t i = lastBlockStart_; i < headerLines_.size(); ++i) {
        const std::string& line = headerLines_[i];
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && equalsNoCase(trimBlanks(line.substr(0, colon)), name)) {
            return trimBlanks(line.substr(colon + 1));
        }
    }
    return std::string();
}

// ---- free helpers ----------------------------------------------------------------------------------------

int parseHttpStatusCode(const std::string& statusLine) {
    const std::size_t space = statusLine.find(' ');
    if (space == std::string::npos || statusLine.size() - space - 1 < 3) return -1;
    int status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        const char c = statusLine[i];
        if (c < '0' || c > '9') return -1;
        status = status * 10 + (c - '0');
    }
    if (statusLine.size() > space + 4 && statusLine[space + 4] != ' ') return -1;
    return status;
}

std::string maskSensitiveHeaderLine(const std::string& line) {
    static const char* const sensitive[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"};
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return line;
    const std::string name = trimBlanks(line.substr(0, colon));
    for (const char* candidate : sensitive) {
        if (equalsNoCase(name, candidate)) return line.substr(0, colon) + ": ***";
    }
    return line;
}

bool sameHttpOrigin(const std::string& a, const std::string& b) {
    std::string schemeA, hostA, portA, schemeB, hostB, portB;
    if (!originOf(a, schemeA, hostA, portA) || !originOf(b, schemeB, hostB, portB)) return false;
    return equalsNoCase(schemeA, schemeB) && equalsNoCase(hostA, hostB) && portA == portB;
}

namespace https_detail {

namespace {

// Every integer option goes through here, so that tests can see what libcurl was given.
void setLong(CURL* easy, EasyOptionTrace* trace, CURLoption option, long value) {
    curl_easy_setopt(easy, option, value);
    if (trace) trace->emplace_back(option, value);
}

}  // namespace

void setupFixed(CURL* easy, const HttpsClientOptions& options, void* context, curl_write_callback onHeader,
                curl_write_callback onBody, Logger* logger, char* errorBuffer, EasyOptionTrace* trace) {
    // libcurl's own trace would go to stderr and show credentials; ours goes to the logger, masked.
    setLong(easy, trace, CURLOPT_VERBOSE, options.debugTrace ? 1L : 0L);
    if (options.debugTrace) {
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &onDebug);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, logger);
    }
    setLong(easy, trace, CURLOPT_SSL_VERIFYPEER, options.verifyPeer ? 1L : 0L);
    setLong(easy, trace, CURLOPT_SSL_VERIFYHOST, options.verifyPeer ? 2L : 0L);
    if (options.verifyPeer && !options.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    }
    if (!options.verifyPeer) {
        curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &onSocketUnverified);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, logger);
    }
    // Replies are read as HTTP/1.x status lines; Debian's libcurl would negotiate HTTP/2 over TLS.
    setLong(easy, trace, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.allowPlainHttp ? "http,https" : "https");
    curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "https");
    // Redirects are followed by the engine itself, and only to the same origin.
    setLong(easy, trace, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl takes its receive buffer afresh for every transfer. Far larger ones (512 KiB), freed many
    // at a time on the transfer thread, had the allocator hand their pages back, to fault them in again
    // on the next transfers; 64 KiB still reads a large reply in few calls.
    setLong(easy, trace, CURLOPT_BUFFERSIZE, 65536L);
    setLong(easy, trace, CURLOPT_NOSIGNAL, 1L);
    if (options.connectTimeoutMs > 0)
        setLong(easy, trace, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, context);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, context);
    // The specific cause of a failure (libcurl's result code alone is generic).
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

void setupRequest(CURL* easy, const HttpsClientOptions& options, const std::string& method,
                  const std::string& url, curl_slist* headers, const std::vector<unsigned char>& body,
                  EasyOptionTrace* trace) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (!body.empty()) {
        setLong(easy, trace, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // The context keeps the bytes until the transfer is cleaned up.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    } else {
        // A kept handle may carry the body of its previous transfer (setting no fields makes a POST, so
        // the GET comes last).
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        setLong(easy, trace, CURLOPT_HTTPGET, 1L);
    }
    // After the body options: they set the method too.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Zero clears a previous transfer's limit; the engine re-arms it from the request's deadline.
    setLong(easy, trace, CURLOPT_TIMEOUT_MS, options.transferTimeoutMs > 0 ? options.transferTimeoutMs : 0L);
}

void setupEasy(CURL* easy, const HttpsClientOptions& options, const std::string& method,
               const std::string& url, curl_slist* headers, const std::vector<unsigned char>& body,
               void* context, curl_write_callback onHeader, curl_write_callback onBody, Logger* logger,
               char* errorBuffer, EasyOptionTrace* trace) {
    setupFixed(easy, options, context, onHeader, onBody, logger, errorBuffer, trace);
    setupRequest(easy, options, method, url, headers, body, trace);
}

HttpsTransferError classify(CURLcode code) {
    if (code == CURLE_OK) return HttpsTransferError::None;
    if (code == CURLE_OPERATION_TIMEDOUT) return HttpsTransferError::Timeout;
    return HttpsTransferError::Failed;
}

void logTransferFailure(CURL* easy, CURLcode result, const char* errorBuffer, Logger& logger, int requestId) {
    std::string cause = curl_easy_strerror(result);
    if (errorBuffer && errorBuffer[0]) cause += std::string(": ") + errorBuffer;
    long verify = 0;
    if (curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK && verify != 0) {
        cause +=
            "; TLS verify result " + std::to_string(verify) + ": " + X509_verify_cert_error_string(verify);
    }
    long osErrno = 0;
    if (curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK && osErrno != 0) {
        cause += "; errno " + std::to_string(osErrno) + ": " +
                 std::generic_category().message(static_cast<int>(osErrno));
    }
    logger.warn("request %d: transfer failed: %s", requestId, cause.c_str());
}

long long announcedBodyLength(const HttpHeaderBlockParser& head) {
    const int status = parseHttpStatusCode(head.statusLine());
    if (status < 200 || status == 204 || status == 304) return -1;
    const std::string text = head.lastBlockHeader("Content-Length");
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoll(text);
}

std::string redirectTarget(CURL* easy, long status, Logger& logger, int requestId) {
    char* target = nullptr;
    char* current = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
    if (!target || !current) return std::string();
    if (!sameHttpOrigin(current, target)) {
        logger.warn("request %d: redirect (%ld) to another origin not followed", requestId, status);
        return std::string();
    }
    return target;
}

void rearmForRedirect(CURL* easy, const std::string& url, long status, std::vector<unsigned char>& body) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    if (status == 303) {
        // "See other": the next hop is a plain GET without the body.
        body.clear();
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
    }
}

}  // namespace https_detail

}  // namespace util
}  // namespace system
}  // namespace kiro
