#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <boost/weak_ptr.hpp>

#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/logger.h"
#include "kiro/system/util/this_thread.h"

namespace kiro {
namespace system {
namespace util {

/// Settings of one HTTP(S) transfer engine. The defaults are the safe ones: TLS peer and host are
/// verified against the system CA store, plain HTTP is refused, redirects stay on the same origin.
struct HttpsClientOptions {
    /// Reply body limit by default, the same as the TCP client's message limit.
    static constexpr std::size_t C_DEFAULT_MAX_REPLY_BYTES = 256u * 1024u * 1024u;

    /// Verification on (`verifyPeer` true) trusts `caFile`, or the system CA store when it is empty.
    explicit HttpsClientOptions(bool verifyPeer = true, const std::string& caFile = std::string())
        : verifyPeer(verifyPeer), caFile(caFile) {}

    /// Check the server's certificate chain and that it names the host. Turning it off logs a warning
    /// for every connection made.
    bool verifyPeer;
    /// PEM file of the CA certificates to trust; empty: the system store.
    std::string caFile;
    /// Accept "http://" URLs. Off: only https is spoken (a host without a scheme means https).
    bool allowPlainHttp = false;
    /// Time allowed to establish a connection (TCP and TLS), milliseconds.
    long connectTimeoutMs = 10000;
    /// Time allowed for one whole request, redirect hops included, milliseconds (0: no limit). Below the
    /// 30 s wait of the feature calls, so that a stalled transfer reports its own timeout first.
    long transferTimeoutMs = 25000;
    /// Largest reply body accepted, bytes. A reply announcing more is refused before its body is read;
    /// one that grows beyond it is aborted. Either completes with HttpsTransferError::TooLarge.
    std::size_t maxReplyBytes = C_DEFAULT_MAX_REPLY_BYTES;
    /// Log libcurl's trace at debug level (header values of credentials and cookies masked, bodies
    /// as byte counts only).
    bool debugTrace = false;
};

/// How a transfer ended, as handed to the engine's handler.
enum class HttpsTransferError {
    None = 0,     ///< a reply was received (whatever its status)
    Timeout = 1,  ///< the connect or transfer timeout expired
    Failed = 2,   ///< any other failure: refused, unreachable, TLS, protocol not allowed, cut reply
    TooLarge = 3  ///< the reply body exceeded HttpsClientOptions::maxReplyBytes; the transfer was aborted
};

/// Holds libcurl's process-wide initialisation. The first engine acquires it; it is never released
/// by the SDK (release() exists for programs that want to end libcurl explicitly).
class CurlGlobal : private boost::noncopyable {
public:
    static void acquire();
    static void release();

private:
    CurlGlobal();
    ~CurlGlobal();
};

/// Collects the status line and header lines of a reply from the header bytes libcurl hands over.
/// Every block (interim replies, redirect hops) passes through it: the status line of the last
/// complete block wins and the header lines of all blocks accumulate in order. Bytes may arrive in
/// any split; lines end at "\n" with an optional "\r" before it.
class HttpHeaderBlockParser {
public:
    /// Most header bytes kept for one transfer; beyond it feed() fails.
    static const std::size_t C_MAX_HEADER_BYTES = 1024 * 1024;

    /// Adds bytes; false when the headers grew beyond C_MAX_HEADER_BYTES (the transfer is then aborted).
    bool feed(const char* data, std::size_t length);

    const std::string& statusLine() const { return statusLine_; }
    const std::vector<std::string>& headerLines() const { return headerLines_; }
    /// Index in headerLines() of the first line of the last complete block.
    std::size_t lastBlockStart() const { return lastBlockStart_; }
    /// Complete blocks so far.
    std::size_t blockCount() const { return blocks_; }
    /// Value of the header `name` (case-insensitive) in the last complete block; "" when absent.
    std::string lastBlockHeader(const std::string& name) const;
    /// Back to the state of a new parser for a kept handle's next reply. What an ordinary reply needs
    /// stays (up to 1 KiB in each of its three line buffers, room for 32 lines in each of its two line
    /// lists); anything larger is freed, so that storageBytes() is then at most
    /// 3 * 1024 + 64 * sizeof(std::string).
    void clear();
    /// Bytes of storage held: the capacities of the line buffers and line lists, and of the lines in
    /// them. For tests and memory probes.
    std::size_t storageBytes() const;

private:
    void line_(std::string line);

    std::string partial_;
    bool inBlock_ = false;
    std::string blockStatus_;
    std::vector<std::string> blockLines_;
    std::string statusLine_;
    std::vector<std::string> headerLines_;
    std::size_t lastBlockStart_ = 0;
    std::size_t bytes_ = 0;
    std::size_t blocks_ = 0;
};

/// The status code of an HTTP/1.x status line: the three digits after the line's first space,
/// followed by a space or the end. -1 for anything else (empty, short, non-digits). Never reads past
/// the end of the line.
int parseHttpStatusCode(const std::string& statusLine);

/// A header line fit for a log: the values of Authorization, Proxy-Authorization, Cookie and
/// Set-Cookie replaced by "***".
std::string maskSensitiveHeaderLine(const std::string& line);

/// True when both absolute URLs have the same scheme, host and port (default ports made explicit).
bool sameHttpOrigin(const std::string& a, const std::string& b);

namespace https_detail {
struct EasyDeleter {
    void operator()(CURL* easy) const {
        if (easy) curl_easy_cleanup(easy);
    }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const {
        if (list) curl_slist_free_all(list);
    }
};
typedef std::unique_ptr<CURL, EasyDeleter> EasyPtr;
typedef std::unique_ptr<curl_slist, SlistDeleter> SlistPtr;

// The integer options setupEasy hands to libcurl, in order (for tests).
typedef std::vector<std::pair<CURLoption, long> > EasyOptionTrace;

// The non-template parts of the engine, shared by every instance.
// Settings that stay with a handle for every transfer it carries: TLS checks, protocols, limits,
// callbacks (their user pointer is `context`) and the error buffer.
void setupFixed(CURL* easy, const HttpsClientOptions& options, void* context, curl_write_callback onHeader,
                curl_write_callback onBody, Logger* logger, char* errorBuffer,
                EasyOptionTrace* trace = nullptr);
// Settings of one transfer; they replace all a previous transfer on the handle set (method, body,
// header list, time limit).
void setupRequest(CURL* easy, const HttpsClientOptions& options, const std::string& method,
                  const std::string& url, curl_slist* headers, const std::vector<unsigned char>& body,
                  EasyOptionTrace* trace = nullptr);
// Both, for a new handle.
void setupEasy(CURL* easy, const HttpsClientOptions& options, const std::string& method,
               const std::string& url, curl_slist* headers, const std::vector<unsigned char>& body,
               void* context, curl_write_callback onHeader, curl_write_callback onBody, Logger* logger,
               char* errorBuffer, EasyOptionTrace* trace = nullptr);
HttpsTransferError classify(CURLcode code);
// Logs why a transfer failed: libcurl's result, its error buffer, the TLS verify result, the errno.
void logTransferFailure(CURL* easy, CURLcode result, const char* errorBuffer, Logger& logger, int requestId);
// The Content-Length of the last complete block of a reply that carries a body; -1 when none or malformed.
long long announcedBodyLength(const HttpHeaderBlockParser& head);
// Same-origin redirect target of a finished 3xx transfer, or "" when it must not be followed.
std::string redirectTarget(CURL* easy, long status, Logger& logger, int requestId);
void rearmForRedirect(CURL* easy, const std::string& url, long status, std::vector<unsigned char>& body);
}  // namespace https_detail

/// HTTP(S) transfer engine over libcurl's multi interface with one worker thread ("HttpsClient").
///
/// send() registers a transfer; the worker runs every transfer concurrently and, as soon as one ends,
/// hands its outcome, last status line, header lines and body to a `Handler` (default-constructible,
/// with `receiveComplete(const boost::shared_ptr<HttpsClient>&, int requestId, HttpsTransferError,
/// const std::string& statusLine, const std::vector<std::string>& headerLines,
/// std::vector<unsigned char>&& body)`; a `const&` body parameter does as well). Each transfer is completed
/// exactly once, or, when the engine stops first, dropped without a completion (the owner completes its own
/// requests then).
///
/// HTTP/1.1 only; redirects are followed (when asked, at most 5) only to the same scheme, host and port;
/// a redirect elsewhere, or a 6th one, ends the transfer with the 3xx reply. One deadline covers the
/// whole request, every hop included. Reply bodies are limited (HttpsClientOptions::maxReplyBytes).
/// Configured easy handles are kept for the next transfers (up to C_MAX_SPARE_HANDLES, each with at most
/// C_KEPT_BODY_BYTES of request body storage), and every transfer uses the multi handle's connections,
/// so keep-alive holds whichever handle a request gets.
///
/// Threads: send, start and stop may be called from any thread; the handler runs on the worker with no
/// lock of the engine held, so it may send new requests. The one exception: the first request a blocking
/// call's operation sends (see AsyncSynchronizer; not on the worker) is performed by that caller itself,
/// inside its wait, while the worker has no transfer running (it may still be running handlers), and
/// then completes on the caller's thread.
/// stop() called on the worker (from a handler) does not wait; elsewhere it waits only for the worker's
/// current step, never for a transfer.
/// Life cycle: construct in a boost::shared_ptr -> start -> stop. It cannot be restarted.
template <class Handler>
class HttpsClient : public boost::enable_shared_from_this<HttpsClient<Handler> >,
                    public detail::WaitDriver,
                    private boost::noncopyable {
public:
    typedef boost::shared_ptr<HttpsClient> Ptr;

    /// Idle configured handles kept for later transfers; more are freed when they end.
    static constexpr std::size_t C_MAX_SPARE_HANDLES = 32;
    /// Most request body storage an idle handle keeps for its next transfer.
    static constexpr std::size_t C_KEPT_BODY_BYTES = 64 * 1024;

    explicit HttpsClient(const HttpsClientOptions& options = HttpsClientOptions())
        : logger_("kiro.system.util.HttpsClient"), options_(options) {
        CurlGlobal::acquire();
    }

    virtual ~HttpsClient() { HttpsClient::stop(); }

    /// Starts the worker unless it runs or the engine was stopped. Transfers sent before start run now.
    /// Throws boost::bad_weak_ptr when the engine is not owned by a boost::shared_ptr.
    void start() {
        boost::weak_ptr<HttpsClient> weak = this->shared_from_this();
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (stopped_ || started_) return;
        multi_ = curl_multi_init();
        if (!multi_) {
            logger_.error("curl_multi_init failed");
            return;
        }
        // Enough idle connections for many concurrent callers to keep theirs.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(C_MAX_SPARE_HANDLES));
        started_ = true;
        worker_ = boost::thread(&HttpsClient::workerMain_, weak);
        workerId_ = worker_.get_id();
    }

    /// Stops for good: aborts every transfer, frees every handle and drops every registered transfer
    /// without completing it. Waits for the worker's current step unless called on the worker; a
    /// caller performing its own transfer is woken and tears down itself.
    virtual void stop() {
        boost::thread worker;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
            if (multi_) curl_multi_wakeup(multi_);
            idle_.notify_all();
            worker.swap(worker_);
        }
        if (worker.joinable()) {
            if (worker.get_id() == boost::this_thread::get_id()) {
                // On the worker: never join ourselves. Inside a handler the worker tears down once the
                // handler returns; between steps (the last reference dropped here) it is done now.
                worker.detach();
                if (inStep_) return;
            } else {
                worker.join();
            }
        }
        teardown_();
    }

    /// Registers one transfer. `headerLines` are sent as given, followed by "Expect:" (no interim
    /// 100 reply is awaited). A non-empty body is sent with its exact bytes and length. Returns false,
    /// registering nothing, once the engine is stopped or when libcurl cannot make a handle. Throws
    /// std::bad_alloc, registering and keeping nothing, when memory runs out (libcurl's copy of a header
    /// line included).
    bool send(int requestId, const std::string& method, const std::string& url,
              const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body,
              bool followLocation) {
        return send(requestId, method, url, headerLines, body, followLocation, 0);
    }

    /// The same, with the caller's own time limit in milliseconds (0: none): the request, all its hops
    /// included, ends with HttpsTransferError::Timeout once the shorter of that and the options'
    /// transfer timeout has passed since this call.
    bool send(int requestId, const std::string& method, const std::string& url,
              const std::vector<std::string>& headerLines, const std::vector<unsigned char>& body,
              bool followLocation, long timeoutMs) {
        std::unique_ptr<Context> context = takeSpare_();
        if (!context) {
            logger_.error("request %d: curl_easy_init failed", requestId);
            return false;
        }
        context->requestId = requestId;
        context->followLocation = followLocation;
        context->maxReply = options_.maxReplyBytes;
        long limitMs = options_.transferTimeoutMs > 0 ? options_.transferTimeoutMs : 0;
        if (timeoutMs > 0 && (limitMs == 0 || timeoutMs < limitMs)) limitMs = timeoutMs;
        if (limitMs > 0) {
            context->hasDeadline = true;
            context->deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        }
        context->body = body;
        if (!context->headerList || context->headerSource != headerLines) {
            // A kept handle usually sends the same lines again; the list is rebuilt only when they differ.
            // The list being built has its owner from its first line, so a failed line frees it too.
            https_detail::SlistPtr list;
            for (const std::string& line : headerLines) appendHeader_(list, line);
            appendHeader_(list, "Expect:");
            context->headerSource = headerLines;
            context->headerList = std::move(list);
        }
        https_detail::setupRequest(context->easy.get(), options_, method, url, context->headerList.get(),
                                   context->body);
        // The first request of a blocking call's operation may be performed by the waiting caller.
        detail::BlockingWaitScope* blocking = detail::BlockingWaitScope::open();
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (stopped_) return false;
        CURL* key = context->easy.get();
        contexts_[key] = std::move(context);
        if (blocking != nullptr && multi_ != nullptr && boost::this_thread::get_id() != workerId_) {
            reserved_.push_back(Reservation{blocking->latch, boost::this_thread::get_id(), key});
            blocking->driver = this->shared_from_this();
            blocking->claimed = true;
            return true;
        }
        queue_(key);
        return true;
    }

    const HttpsClientOptions& options() const { return options_; }

    /// Transfers registered and not yet completed (queued or running).
    std::size_t transferCount() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return contexts_.size();
    }

    /// Configured handles kept idle for the next transfers.
    std::size_t spareHandleCount() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return spare_.size();
    }

    /// Request body bytes (capacity) the idle handles keep: at most C_KEPT_BODY_BYTES each.
    std::size_t spareBodyBytes() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        std::size_t bytes = 0;
        for (const std::unique_ptr<Context>& context : spare_) bytes += context->body.capacity();
        return bytes;
    }

    /// Performs the transfer this caller's blocking call sent, on this thread, while the worker has nothing
    /// else to do (it completes here then); otherwise hands it to the worker and waits. Returns whether
    /// `latch` was published by `deadline`.
    bool driveUntil(detail::CompletionLatch& latch, std::chrono::steady_clock::time_point deadline,
                    bool claimed) override {
        CURL* easy = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (claimed) easy = takeReservation_(&latch, boost::this_thread::get_id());
            if (easy != nullptr && !stopped_) {
                if (owner_ == OwnerIdle && addQueue_.empty()) {
                    owner_ = OwnerCaller;
                } else {
                    queue_(easy);
                    easy = nullptr;
                }
            } else {
                easy = nullptr;
            }
        }
        if (easy != nullptr) drive_(this->shared_from_this(), easy, latch, deadline);
        return latch.waitUntil(deadline);
    }

    /// Gives the reserved transfer of this thread's blocking call to the worker (its operation threw).
    void releaseClaim() override {
        boost::lock_guard<boost::mutex> lock(mutex_);
        CURL* easy = takeReservation_(nullptr, boost::this_thread::get_id());
        if (easy != nullptr && !stopped_) queue_(easy);
    }

protected:
    Logger& logger() { return logger_; }

private:
    typedef std::chrono::steady_clock Clock;

    // Who performs the multi handle: nobody (the worker sleeps), the worker, or one blocking caller.
    enum Owner { OwnerIdle, OwnerWorker, OwnerCaller };

    // One configured easy handle and the state of the transfer it carries. Kept for reuse with its handle:
    // the fixed settings, the header list and libcurl's receive buffer then serve the next transfer.
    struct Context {
        Context() { errorBuffer[0] = '\0'; }

        // Back to the state of a new transfer; the handle's fixed settings stay.
        void clearTransfer() {
            requestId = 0;
            followLocation = false;
            added = false;
            redirects = 0;
            hasDeadline = false;
            maxReply = 0;
            tooLarge = false;
            outOfMemory = false;
            blocksSeen = 0;
            announced = 0;
            // An ordinary request's body storage serves the next one; a large one (a map upload) is not
            // kept by an idle handle, where nothing would give it back.
            (void)emptyKeeping(body, C_KEPT_BODY_BYTES);
            head.clear();
            received = std::vector<unsigned char>();
            errorBuffer[0] = '\0';
        }

        int requestId = 0;
        bool followLocation = false;
        bool added = false;
        int redirects = 0;
        bool hasDeadline = false;
        Clock::time_point deadline;  // of the whole request, every hop included
        std::size_t maxReply = 0;
        bool tooLarge = false;
        bool outOfMemory = false;
        std::size_t blocksSeen = 0;
        std::size_t announced = 0;  // Content-Length of the current hop's body, 0 when unknown
        https_detail::EasyPtr easy;
        https_detail::SlistPtr headerList;
        std::vector<std::string> headerSource;  // the lines headerList was built from
        std::vector<unsigned char> body;        // request bytes; libcurl reads them in place
        HttpHeaderBlockParser head;
        std::vector<unsigned char> received;
        char errorBuffer[CURL_ERROR_SIZE];
    };
    typedef std::map<CURL*, std::unique_ptr<Context> > ContextMap;

    // A transfer sent by a blocking call's operation, kept for its caller's wait.
    struct Reservation {
        const detail::CompletionLatch* latch;
        boost::thread::id thread;
        CURL* easy;
    };

    static constexpr int C_MAX_REDIRECTS = 5;
    static constexpr int C_IDLE_WAIT_MS = 1000;

    // Appends a copy of `line`; throws std::bad_alloc when libcurl cannot make one (the list stays whole,
    // with its owner).
    static void appendHeader_(https_detail::SlistPtr& list, const std::string& line) {
        curl_slist* head = curl_slist_append(list.get(), line.c_str());
        if (!head) throw std::bad_alloc();
        // The head changes only when the list was empty.
        if (!list) list.reset(head);
    }

    // A kept handle, or a new one with the fixed settings; null when libcurl cannot make one.
    std::unique_ptr<Context> takeSpare_() {
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (!spare_.empty()) {
                std::unique_ptr<Context> context = std::move(spare_.back());
                spare_.pop_back();
                return context;
            }
        }
        std::unique_ptr<Context> context(new Context);
        context->easy.reset(curl_easy_init());
        if (!context->easy) return nullptr;
        https_detail::setupFixed(context->easy.get(), options_, context.get(), &HttpsClient::onHeaderData_,
                                 &HttpsClient::onWriteData_, &logger_, context->errorBuffer);
        return context;
    }

    // Keeps the handle of a transfer that ended with a reply; a failed one (cut, timed out, aborted) is
    // freed, so that nothing of it can reach the next transfer.
    void recycle_(std::unique_ptr<Context> context, HttpsTransferError error) {
        if (error != HttpsTransferError::None) return;
        context->clearTransfer();
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (stopped_ || spare_.size() >= C_MAX_SPARE_HANDLES) return;
        spare_.push_back(std::move(context));
    }

    // Under mutex_: hands `easy` to whoever performs the multi handle next. Only the first of a burst
    // wakes anybody: whoever takes the queue takes all of it.
    void queue_(CURL* easy) {
        const bool told = !addQueue_.empty();
        addQueue_.push_back(easy);
        if (told) return;
        if (owner_ == OwnerIdle) {
            idle_.notify_one();
        } else if (multi_) {
            curl_multi_wakeup(multi_);
        }
    }

    // Under mutex_: the reservation for `latch` (any latch when null) made on `thread`, removed.
    CURL* takeReservation_(const detail::CompletionLatch* latch, boost::thread::id thread) {
        for (std::size_t i = reserved_.size(); i-- > 0;) {
            const Reservation& r = reserved_[i];
            if (r.thread == thread && (latch == nullptr || r.latch == latch)) {
                CURL* easy = r.easy;
                reserved_.erase(reserved_.begin() + static_cast<std::ptrdiff_t>(i));
                return easy;
            }
        }
        return nullptr;
    }

    // A short count aborts the transfer; nothing may throw through libcurl's C frames.
    static size_t onHeaderData_(char* data, size_t size, size_t count, void* user) {
        Context* context = static_cast<Context*>(user);
        const size_t length = size * count;
        try {
            if (!context->head.feed(data, length)) return 0;
        } catch (const std::bad_alloc&) {
            context->outOfMemory = true;
            return 0;
        }
        if (context->head.blockCount() != context->blocksSeen) {
            // A block ended: a body it announces beyond the limit is refused before it is read.
            context->blocksSeen = context->head.blockCount();
            const long long announced = https_detail::announcedBodyLength(context->head);
            context->announced = 0;
            if (announced >= 0 && static_cast<unsigned long long>(announced) > context->maxReply) {
                context->tooLarge = true;
                return 0;
            }
            if (announced > 0) context->announced = static_cast<std::size_t>(announced);
        }
        return length;
    }

    static size_t onWriteData_(char* data, size_t size, size_t count, void* user) {
        Context* context = static_cast<Context*>(user);
        const size_t length = size * count;
        std::vector<unsigned char>& received = context->received;
        if (length > context->maxReply - received.size()) {
            context->tooLarge = true;
            return 0;
        }
        try {
            const std::size_t needed = received.size() + length;
            if (needed > received.capacity()) {
                // The announced length is taken at once; otherwise grow by doubling, never past the limit.
                std::size_t capacity = std::max(needed, context->announced);
                if (capacity == needed) capacity = std::max(needed, received.capacity() * 2);
                received.reserve(std::min(capacity, context->maxReply));
            }
            received.insert(received.end(), data, data + length);
        } catch (const std::bad_alloc&) {
            context->outOfMemory = true;
            return 0;
        }
        return length;
    }

    // The worker holds the engine only while it works a step, so dropping the last outside reference
    // ends it; when that happens on the worker itself (from a handler) the destructor runs here.
    static void workerMain_(boost::weak_ptr<HttpsClient> weak) {
        kiro::system::util::this_thread::setName("HttpsClient");
        for (;;) {
            Ptr self = weak.lock();
            if (!self) return;
            self->inStep_ = true;
            const bool more = self->step_(self);
            self->inStep_ = false;
            if (!more) {
                self->teardown_();
                return;
            }
        }
    }

    // One round: add new transfers, perform, complete what ended, wait for activity. While nothing runs
    // the worker leaves the multi handle alone (a blocking caller may perform it) and sleeps. False once
    // stopped.
    bool step_(const Ptr& self) {
        std::vector<CURL*> adding;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            if (stopped_) return false;
            if (owner_ != OwnerWorker) {
                if (owner_ != OwnerIdle || addQueue_.empty()) {
                    idle_.wait_for(lock, boost::chrono::milliseconds(C_IDLE_WAIT_MS));
                    return !stopped_;
                }
                owner_ = OwnerWorker;
            }
            adding.assign(addQueue_.begin(), addQueue_.end());
            addQueue_.clear();
        }
        for (CURL* easy : adding) addOne_(easy);
        int running = 0;
        CURLMcode rc = curl_multi_perform(multi_, &running);
        if (rc != CURLM_OK) logger_.warn("curl_multi_perform: %s", curl_multi_strerror(rc));
        std::vector<Finished>& finished = finishedOnThisThread_();
        collectFinished_(finished);
        bool keep = true;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (stopped_) {
                finished.clear();
                return false;
            }
            if (addQueue_.empty() && inMulti_ == 0) {
                owner_ = OwnerIdle;
                keep = false;
            }
        }
        // The multi handle is let go before the handlers run: a blocking call made meanwhile (one a
        // handler lets go on, or any other) performs its own transfer instead of queueing behind them.
        if (!completeAll_(self, finished)) return false;
        if (!keep) return true;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (stopped_) return false;
            if (!addQueue_.empty()) return true;
        }
        rc = curl_multi_poll(multi_, nullptr, 0, C_IDLE_WAIT_MS, nullptr);
        if (rc != CURLM_OK) logger_.warn("curl_multi_poll: %s", curl_multi_strerror(rc));
        return true;
    }

    // Performs the multi handle on a blocking caller's thread, its own transfer in it, until that ends;
    // as soon as anything else is sent, or the caller's wait is over, the worker takes over instead.
    // Runs with owner_ == OwnerCaller.
    void drive_(const Ptr& self, CURL* easy, const detail::CompletionLatch& latch,
                std::chrono::steady_clock::time_point deadline) {
        addOne_(easy);
        std::vector<Finished>& finished = finishedOnThisThread_();
        for (;;) {
            int running = 0;
            CURLMcode rc = curl_multi_perform(multi_, &running);
            if (rc != CURLM_OK) logger_.warn("curl_multi_perform: %s", curl_multi_strerror(rc));
            collectFinished_(finished);
            const Clock::time_point now = Clock::now();
            bool leave = true;
            {
                boost::lock_guard<boost::mutex> lock(mutex_);
                if (stopped_) break;
                if (inMulti_ == 0 && addQueue_.empty()) {
                    owner_ = OwnerIdle;
                } else if (inMulti_ == 0 || !addQueue_.empty() || latch.published() || now >= deadline) {
                    owner_ = OwnerWorker;
                    idle_.notify_one();
                } else {
                    leave = false;
                }
            }
            // As on the worker, the handlers run once the multi handle is let go.
            const bool live = completeAll_(self, finished);
            if (leave) return;
            if (!live) break;
            const long long leftMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            rc = curl_multi_poll(multi_, nullptr, 0,
                                 static_cast<int>(std::min<long long>(leftMs, C_IDLE_WAIT_MS)), nullptr);
            if (rc != CURLM_OK) logger_.warn("curl_multi_poll: %s", curl_multi_strerror(rc));
        }
        // Stopped while this caller held the multi handle: the worker left the teardown to it.
        finished.clear();
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            owner_ = OwnerIdle;
        }
        teardown_();
    }

    // A transfer that has ended and how, waiting for its handler.
    struct Finished {
        CURL* easy;
        HttpsTransferError error;
    };

    // Each thread that performs the multi handle collects what ended here, kept for its next turn: the
    // completions of one owner may still run while the next owner collects.
    static std::vector<Finished>& finishedOnThisThread_() {
        static thread_local std::vector<Finished> finished;
        return finished;
    }

    // Adds a sent transfer to the multi handle; one whose time is up, or that libcurl refuses, is only
    // collected for completion (with the handlers of the others).
    void addOne_(CURL* easy) {
        if (!armDeadline_(easy)) {
            finishedOnThisThread_().push_back(Finished{easy, HttpsTransferError::Timeout});
            return;
        }
        const CURLMcode rc = curl_multi_add_handle(multi_, easy);
        if (rc == CURLM_OK) {
            ++inMulti_;
            boost::lock_guard<boost::mutex> lock(mutex_);
            typename ContextMap::iterator it = contexts_.find(easy);
            if (it != contexts_.end()) it->second->added = true;
            return;
        }
        logger_.error("curl_multi_add_handle: %s", curl_multi_strerror(rc));
        finishedOnThisThread_().push_back(Finished{easy, HttpsTransferError::Failed});
    }

    // Takes every finished transfer off the multi handle and collects it for completion; a same-origin
    // redirect goes on instead. Needs the multi handle; runs no handler.
    void collectFinished_(std::vector<Finished>& finished) {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi_, easy);
            --inMulti_;
            if (result == CURLE_OK && followRedirect_(easy, finished)) continue;
            finished.push_back(Finished{easy, outcome_(easy, result)});
        }
    }

    // Runs the handlers of the collected transfers; false when the engine stopped (those left are dropped
    // with the rest). The list is taken off the thread first: a handler may make a blocking call on
    // another engine, which collects on this thread too.
    bool completeAll_(const Ptr& self, std::vector<Finished>& finished) {
        std::vector<Finished> taken;
        taken.swap(finished);
        bool live = true;
        for (std::size_t i = 0; live && i < taken.size(); ++i) {
            complete_(self, taken[i].easy, taken[i].error);
            boost::lock_guard<boost::mutex> lock(mutex_);
            live = !stopped_;
        }
        // The storage goes back for the next turn.
        taken.clear();
        if (finished.empty()) finished.swap(taken);
        return live;
    }

    // How a finished transfer ended; a failure's cause is logged.
    HttpsTransferError outcome_(CURL* easy, CURLcode result) {
        if (result == CURLE_OK) return HttpsTransferError::None;
        Context* context = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            typename ContextMap::iterator it = contexts_.find(easy);
            if (it == contexts_.end()) return https_detail::classify(result);
            context = it->second.get();
        }
        if (context->tooLarge) {
            logger_.warn("request %d: reply larger than the limit of %zu bytes, transfer aborted",
                         context->requestId, context->maxReply);
            return HttpsTransferError::TooLarge;
        }
        if (context->outOfMemory) {
            logger_.error("request %d: out of memory while receiving the reply", context->requestId);
            return HttpsTransferError::Failed;
        }
        https_detail::logTransferFailure(easy, result, context->errorBuffer, logger_, context->requestId);
        return https_detail::classify(result);
    }

    // Gives the transfer what is left of its request's time; false when nothing is left.
    bool armDeadline_(CURL* easy) {
        Context* context = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            typename ContextMap::iterator it = contexts_.find(easy);
            if (it == contexts_.end()) return true;
            context = it->second.get();
        }
        if (!context->hasDeadline) return true;
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(context->deadline - Clock::now()).count();
        if (left <= 0) {
            logger_.warn("request %d: timed out before its next transfer", context->requestId);
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        return true;
    }

    // Re-arms a same-origin 3xx transfer for its next hop; false when the transfer is complete. A hop
    // for which no time is left ends the request as timed out (collected in `finished`).
    bool followRedirect_(CURL* easy, std::vector<Finished>& finished) {
        Context* context = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            typename ContextMap::iterator it = contexts_.find(easy);
            if (it == contexts_.end()) return false;
            context = it->second.get();
            context->added = false;
        }
        if (!context->followLocation) return false;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 300 || status > 399) return false;
        if (context->redirects >= C_MAX_REDIRECTS) {
            logger_.warn("request %d: more than %d redirects, not followed", context->requestId,
                         C_MAX_REDIRECTS);
            return false;
        }
        const std::string target = https_detail::redirectTarget(easy, status, logger_, context->requestId);
        if (target.empty()) return false;
        ++context->redirects;
        context->received.clear();
        context->announced = 0;
        https_detail::rearmForRedirect(easy, target, status, context->body);
        if (!armDeadline_(easy)) {
            finished.push_back(Finished{easy, HttpsTransferError::Timeout});
            return true;
        }
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return false;
        ++inMulti_;
        boost::lock_guard<boost::mutex> lock(mutex_);
        context->added = true;
        return true;
    }

    void complete_(const Ptr& self, CURL* easy, HttpsTransferError error) {
        std::unique_ptr<Context> context;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            typename ContextMap::iterator it = contexts_.find(easy);
            if (it == contexts_.end()) return;
            context = std::move(it->second);
            contexts_.erase(it);
        }
        logger_.debug("request %d: status \"%s\", %zu body bytes", context->requestId,
                      context->head.statusLine().c_str(), context->received.size());
        // What arrived of a reply over the limit is not a reply; free it at once.
        if (error == HttpsTransferError::TooLarge) std::vector<unsigned char>().swap(context->received);
        try {
            Handler handler;
            // The body is handed over, not copied: a large reply is never held twice here.
            handler.receiveComplete(self, context->requestId, error, context->head.statusLine(),
                                    context->head.headerLines(), std::move(context->received));
        } catch (const std::exception& e) {
            logger_.error("request %d: completion handler threw: %s", context->requestId, e.what());
        }
        recycle_(std::move(context), error);
    }

    // Frees every transfer, every kept handle and the multi handle; runs once nobody performs them any
    // more. While a blocking caller performs the multi handle, that caller tears down when it sees the stop.
    void teardown_() {
        ContextMap contexts;
        std::vector<std::unique_ptr<Context> > spare;
        CURLM* multi = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (owner_ == OwnerCaller) return;
            contexts.swap(contexts_);
            spare.swap(spare_);
            addQueue_.clear();
            reserved_.clear();
            multi = multi_;
            multi_ = nullptr;
        }
        for (typename ContextMap::value_type& entry : contexts) {
            if (multi && entry.second->added) curl_multi_remove_handle(multi, entry.first);
        }
        if (!contexts.empty()) logger_.info("httpsclient stop: %zu transfers dropped", contexts.size());
        contexts.clear();
        spare.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    Logger logger_;
    const HttpsClientOptions options_;
    mutable boost::mutex mutex_;      // guards everything below except worker_, inStep_ and inMulti_
    boost::condition_variable idle_;  // wakes the worker while it leaves the multi handle alone
    bool started_ = false;
    bool stopped_ = false;
    CURLM* multi_ = nullptr;  // performed by its owner only; other threads only wake it
    Owner owner_ = OwnerIdle;
    ContextMap contexts_;
    std::deque<CURL*> addQueue_;
    std::vector<Reservation> reserved_;
    std::vector<std::unique_ptr<Context> > spare_;
    boost::thread worker_;
    boost::thread::id workerId_;
    bool inStep_ = false;  // touched by the worker thread only
    int inMulti_ = 0;      // transfers added to multi_; touched by its owner only
};

}  // namespace util
}  // namespace system
}  // namespace kiro
