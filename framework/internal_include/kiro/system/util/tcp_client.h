#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/atomic.hpp>
#include <boost/bind/bind.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/system/system_error.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <boost/weak_ptr.hpp>

#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/this_thread.h"

namespace kiro {
namespace system {
namespace util {

/// Single-use asynchronous TCP client with its own io_context and IO thread.
///
/// It resolves a host (a numeric address is used as it is, without the resolver and its thread),
/// connects to the first endpoint that accepts, reads into a fixed buffer of ReceiveBufferSize bytes, and
/// writes what is handed to send() in call order, coalescing data that arrives while a write is in flight.
/// A send buffer keeps at most C_KEPT_SEND_BYTES of storage once its bytes are written.
/// Every event goes to the Handler (derived from EmptyTcpClientHandler), which the client creates and owns.
///
/// Threads: resolver, connect and handler events other than onDataReceived run on the IO thread. connect,
/// close and stop may be called from any thread; they only queue work for the IO thread (close acts at
/// once when called on the IO thread). send may be called from any thread: when the connection is open
/// and nothing else is being written, the calling thread writes what the socket accepts at once, without
/// blocking (a hand-off to the IO thread per request costs a thread wake-up); the rest, and any failure,
/// goes to the IO thread. Reading: one reader at a time. A blocking caller waiting through driveUntil
/// reads the socket itself while no other thread does (onDataReceived then runs on that caller's thread);
/// otherwise the IO thread reads. Handler events are raised without any lock of the client held.
///
/// Life cycle: construct (in a boost::shared_ptr) -> connect -> start. The IO thread ends when no
/// operation is pending (connect failed, or the connection ended). The client connects at most once.
/// The destructor closes and joins; released on its own IO thread it detaches instead of joining itself.
template <class Handler, std::size_t ReceiveBufferSize>
class TcpClient : public boost::enable_shared_from_this<TcpClient<Handler, ReceiveBufferSize> >,
                  public detail::WaitDriver,
                  private boost::noncopyable {
public:
    typedef boost::shared_ptr<TcpClient> Ptr;
    typedef boost::asio::ip::tcp::resolver::results_type::const_iterator EndpointIterator;

    enum TcpClientState {
        StateIdle = 0,
        StateResolving = 1,
        StateConnecting = 2,
        StateConnected = 3,
        StateFailed = -1
    };

    /// Event sink interface. Every event runs on the IO thread and passes the client first.
    class ITcpClientHandler {
    public:
        virtual ~ITcpClientHandler() {}
        virtual void onResolved(const Ptr& client, EndpointIterator first, EndpointIterator end) = 0;
        virtual void onResolveFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        /// Raised before the state becomes connected and before the first read; the connection is up
        /// and send() writes at once.
        virtual void onConnected(const Ptr& client, EndpointIterator endpoint) = 0;
        /// The last endpoint failed, or the attempt was cancelled by close (operation_aborted).
        virtual void onConnectFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        virtual void onSendFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        virtual void onSendCompleted(const Ptr& client) = 0;
        /// The read loop ended: a read failed (end of stream included), the socket was closed between two
        /// reads (operation_aborted) or onDataReceived threw. Raised once per connection; the client
        /// closes the socket afterwards.
        virtual void onReceiveFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        /// `data` is valid only during the call. Runs on the thread that reads: the IO thread or a caller
        /// waiting in driveUntil, never two at a time.
        virtual void onDataReceived(const Ptr& client, const char* data, std::size_t length) = 0;
        /// Not raised by this client.
        virtual void onDisconnected(const Ptr& client) = 0;
    };

    class EmptyTcpClientHandler : public ITcpClientHandler {
    public:
        void onResolved(const Ptr&, EndpointIterator, EndpointIterator) override {}
        void onResolveFailed(const Ptr&, const boost::system::error_code&) override {}
        void onConnected(const Ptr&, EndpointIterator) override {}
        void onConnectFailed(const Ptr&, const boost::system::error_code&) override {}
        void onSendFailed(const Ptr&, const boost::system::error_code&) override {}
        void onSendCompleted(const Ptr&) override {}
        void onReceiveFailed(const Ptr&, const boost::system::error_code&) override {}
        void onDataReceived(const Ptr&, const char*, std::size_t) override {}
        void onDisconnected(const Ptr&) override {}
    };

    /// Longest wait of a reading caller in one recv; it looks at its deadline in between.
    static constexpr int C_READ_SLICE_MS = 100;
    /// Most storage (bytes) a send buffer keeps once its bytes are written: ordinary requests reuse it
    /// without allocating, while a map upload's megabytes go back at once.
    static constexpr std::size_t C_KEPT_SEND_BYTES = 64 * 1024;

    TcpClient()
        : resolver_(io_),
          socket_(io_),
          watch_(io_),
          writeWatch_(io_),
          state_(StateIdle),
          closeRequested_(false),
          handler_(new Handler()),
          sending_(false),
          sendClosed_(false),
          directCapacity_(0),
          inFlightCapacity_(0),
          callerBatchesWritten_(0),
          written_(0),
          fd_(-1),
          epollFd_(-1),
          fdUsers_(0),
          laterFd_(-1),
          laterEpollFd_(-1),
          reading_(false),
          leadFd_(-1),
          leadEpollFd_(-1),
          leadHoldsFd_(false),
          followers_(nullptr),
          watchArmed_(false),
          readBroken_(false),
          readEnded_(false),
          readStarted_(false) {}

    virtual ~TcpClient() {
        // No other thread can touch the socket now: every pending operation holds a reference.
        forgetFd_();
        boost::system::error_code ignored;
        resolver_.cancel();
        if (socket_.is_open()) {
            socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
        }
        watch_.close(ignored);
        writeWatch_.close(ignored);
        if (ioThread_.joinable()) {
            if (ioThread_.get_id() == boost::this_thread::get_id()) {
                ioThread_.detach();
            } else {
                ioThread_.join();
            }
        }
    }

    /// Starts resolving and connecting; false (and nothing else) unless this is the first call.
    bool connect(const std::string& host, int port) {
        {
            boost::lock_guard<boost::mutex> lock(stateMutex_);
            if (state_ != StateIdle) return false;
            state_ = StateResolving;
        }
        post_(boost::bind(&TcpClient::doResolve_, boost::placeholders::_1, host, std::to_string(port)));
        return true;
    }

    /// Writes bytes; an empty vector does nothing. Bytes of successive calls go out in order.
    void send(const std::vector<char>& data) { send(data.data(), data.size()); }

    /// Writes `size` bytes at `data` (copied or written before the call returns); zero bytes do nothing.
    /// Never blocks on the socket. Throws only on allocation failure.
    void send(const char* data, std::size_t size) {
        if (size == 0) return;
        std::vector<char> spent;  // freed once the lock is released
        boost::unique_lock<boost::mutex> lock(sendMutex_);
        if (sending_) {
            // Whoever is writing picks these bytes up after its own, so the order holds. Once the socket
            // is closed nothing more is written, so nothing is kept.
            if (!sendClosed_) pending_.insert(pending_.end(), data, data + size);
            return;
        }
        sending_ = true;
        bool batch = false;  // writing what other callers queued, not this caller's own bytes
        // This thread is now the only writer until it clears sending_ or hands over to the IO thread.
        for (;;) {
            lock.unlock();
            const std::size_t sent = writeDirect_(data, size);
            // A large batch is freed here, outside the lock.
            if (sent == size) emptyKeeping(directBatch_, C_KEPT_SEND_BYTES);
            lock.lock();
            if (batch && sent == size) ++callerBatchesWritten_;
            if (sent < size) {
                // The socket is full, closed or failed: the IO thread writes the rest (or reports why it
                // cannot) before anything queued after it.
                if (!sendClosed_) pending_.insert(pending_.begin(), data + sent, data + size);
                spent = emptyKeeping(directBatch_, C_KEPT_SEND_BYTES);
                directCapacity_ = directBatch_.capacity();
                break;
            }
            if (pending_.empty()) {
                directCapacity_ = directBatch_.capacity();
                sending_ = false;
                return;
            }
            // Other callers queued bytes meanwhile: write them as well.
            directBatch_.swap(pending_);
            pending_.clear();
            directCapacity_ = directBatch_.capacity();
            data = directBatch_.data();
            size = directBatch_.size();
            batch = true;
        }
        lock.unlock();
        post_(boost::bind(&TcpClient::beginWrite_, boost::placeholders::_1));
    }

    /// Storage (bytes) held by the send buffers: the queue, and the writing caller's and the IO thread's
    /// buffers as their writers last recorded them. While no send() runs, at most 3 * C_KEPT_SEND_BYTES
    /// once everything queued was written or the socket was closed. For tests and memory probes; any
    /// thread.
    std::size_t sendBufferCapacity() const {
        boost::lock_guard<boost::mutex> lock(sendMutex_);
        return pending_.capacity() + directCapacity_ + inFlightCapacity_;
    }

    /// How many times a caller wrote whole the bytes other callers had queued meanwhile (a batch), so
    /// that a test knows it reached that path. For tests; any thread.
    std::size_t callerBatchesWritten() const {
        boost::lock_guard<boost::mutex> lock(sendMutex_);
        return callerBatchesWritten_;
    }

    /// Starts the IO thread unless it is running or has run and not been joined.
    void start() {
        boost::lock_guard<boost::mutex> lock(stateMutex_);
        if (ioThread_.joinable()) return;
        boost::weak_ptr<TcpClient> weak = this->shared_from_this();
        ioThread_ = boost::thread(boost::bind(&TcpClient::ioWorker_, weak));
    }

    /// Closes the connection: cancels a resolve or connect in flight (no further endpoint is tried) or
    /// shuts the socket down and closes it. Outstanding operations complete with operation_aborted; bytes
    /// not yet written are dropped, and later sends keep none.
    /// Does nothing before connect or after a failed connect. Returns false when it did nothing.
    bool close() {
        {
            boost::lock_guard<boost::mutex> lock(stateMutex_);
            if (state_ == StateIdle || state_ == StateFailed) return false;
            closeRequested_ = true;
        }
        if (runningInIoThread()) {
            doClose_();
        } else {
            post_(boost::bind(&TcpClient::doCloseFor_, boost::placeholders::_1));
        }
        return true;
    }

    /// The same as close().
    bool stop() { return close(); }

    /// Waits for the IO thread to end; does nothing when called on the IO thread itself.
    void join() {
        boost::thread thread;
        {
            boost::lock_guard<boost::mutex> lock(stateMutex_);
            if (!ioThread_.joinable() || ioThread_.get_id() == boost::this_thread::get_id()) return;
            thread.swap(ioThread_);
        }
        thread.join();
    }

    int state() const {
        boost::lock_guard<boost::mutex> lock(stateMutex_);
        return state_;
    }

    bool runningInIoThread() const { return io_.get_executor().running_in_this_thread(); }

    /// Runs `task` on the IO thread, unless the client is gone by then.
    void post(const boost::function<void()>& task) {
        post_(boost::bind(&TcpClient::runPlain_, boost::placeholders::_1, task));
    }

    /// The socket while connecting; use only on the IO thread, before onConnected (the connected
    /// descriptor then leaves it).
    boost::asio::ip::tcp::socket& socket() { return socket_; }

    /// The event sink; its own state belongs to the thread that reads (see the class comment).
    Handler& handler() { return *handler_; }

    /// Takes the read for the calling thread, ahead of the request it is about to write, so that the reply
    /// cannot wake the IO thread. False when another thread reads, before the connection is up, after
    /// the read loop has ended and on the IO thread. When true, driveUntil(..., true) or releaseClaim()
    /// must follow on this thread.
    bool claimRead() {
        if (readBroken_.load(std::memory_order_acquire) || runningInIoThread() ||
            reading_.exchange(true, std::memory_order_acquire)) {
            return false;
        }
        if (!beginLead_()) {
            passRead_();
            return false;
        }
        return true;
    }

    void releaseClaim() override { passRead_(); }

    /// Waits for `latch` until `deadline`, reading the socket on this thread while no other thread reads
    /// it (`claimed`: claimRead() took the read already); what it reads goes to the handler as the IO
    /// thread's reads do. While another thread reads, the caller sleeps in line: the reader completes it
    /// when its reply comes, or hands it the read when the reader is done. Falls back to a plain wait
    /// before the connection is up and after the read loop has ended. Must not be called on the IO thread.
    bool driveUntil(detail::CompletionLatch& latch, std::chrono::steady_clock::time_point deadline,
                    bool claimed) override {
        Follower_ self(latch);
        if (!claimed) {
            if (latch.published()) return true;
            if (readBroken_.load(std::memory_order_acquire) || runningInIoThread()) {
                return latch.waitUntil(deadline);
            }
            {
                std::lock_guard<detail::BriefLock> lock(leadMutex_);
                claimed = !reading_.exchange(true, std::memory_order_acquire);
                if (!claimed) enlist_(self);
            }
            if (claimed && !beginLead_()) {
                passRead_();
                return latch.waitUntil(deadline);
            }
        }
        while (!claimed) {
            const detail::CompletionLatch::Turn turn = latch.awaitTurn(deadline);
            std::lock_guard<detail::BriefLock> lock(leadMutex_);
            latch.clearNudge();
            if (self.promoted) {
                // The reader handed over the read (and took this caller off the line).
                claimed = true;
            } else if (turn != detail::CompletionLatch::TurnNudged || latch.published()) {
                delist_(self);
                return latch.published();
            }
        }
        if (self.promoted && !beginLead_()) {
            passRead_();
            return latch.waitUntil(deadline);
        }
        const bool done = lead_(leadFd_, latch, deadline);
        // Not done: the deadline passed, or the read failed and the failure completes the call soon.
        return done || latch.waitUntil(deadline);
    }

private:
    typedef boost::function<void(const Ptr&)> Task;

    // Runs `task` on the IO thread if the client still exists then. Posted work holds only a weak
    // reference so that work queued on a client whose thread has ended cannot keep it alive.
    void post_(const Task& task) {
        boost::weak_ptr<TcpClient> weak = this->shared_from_this();
        boost::asio::post(io_, boost::bind(&TcpClient::runTask_, weak, task));
    }

    static void runTask_(const boost::weak_ptr<TcpClient>& weak, const Task& task) {
        if (Ptr self = weak.lock()) task(self);
    }

    static void runPlain_(const Ptr&, const boost::function<void()>& task) { task(); }

    static void ioWorker_(const boost::weak_ptr<TcpClient>& weak) {
        Ptr self = weak.lock();
        if (!self) return;
        kiro::system::util::this_thread::setName("TcpClient");
        for (;;) {
            try {
                self->io_.run();
                break;
            } catch (const boost::system::system_error&) {
                std::printf("TCP client IO error in tcp client\n");
            } catch (const std::exception&) {
                // Handlers must not throw; if one does, the loop survives.
                std::printf("TCP client IO error in tcp client\n");
            }
        }
    }

    bool isCloseRequested_() {
        boost::lock_guard<boost::mutex> lock(stateMutex_);
        return closeRequested_;
    }

    void setState_(int state) {
        boost::lock_guard<boost::mutex> lock(stateMutex_);
        state_ = state;
    }

    static void doCloseFor_(const Ptr& self) { self->doClose_(); }

    static boost::system::error_code errnoCode_(int error) {
        return boost::system::error_code(error, boost::system::system_category());
    }

    // ---- Who reads. One reader at a time holds reading_: the IO thread, or a blocking caller (the
    // leader). Other blocking callers wait in line (followers_, newest first); a reader that stops hands
    // the read to the newest of them whose reply has not come yet, so that replies keep being read on
    // a waiting caller's thread instead of waking the IO thread. With nobody in line the IO thread's
    // watch is armed again.

    struct Follower_ {
        explicit Follower_(detail::CompletionLatch& l) : latch(&l) {}
        detail::CompletionLatch* latch;
        bool promoted = false;  // under leadMutex_
        Follower_* next = nullptr;
        Follower_* prev = nullptr;
    };

    void enlist_(Follower_& follower) {
        // In front: the newest waiter reads next. Its reply is the last to come, so it reads the others'
        // replies meanwhile and the read changes hands (a wake-up on the way) as seldom as possible.
        follower.prev = nullptr;
        follower.next = followers_;
        if (followers_ != nullptr) followers_->prev = &follower;
        followers_ = &follower;
    }

    void delist_(Follower_& follower) {
        if (follower.prev != nullptr) {
            follower.prev->next = follower.next;
        } else if (followers_ == &follower) {
            followers_ = follower.next;
        } else {
            return;  // not in line (promoted)
        }
        if (follower.next != nullptr) follower.next->prev = follower.prev;
        follower.next = follower.prev = nullptr;
    }

    // The reading_ holder (a caller) takes the descriptor and switches the IO thread's watch off.
    bool beginLead_() {
        if (!acquireFd_(leadFd_, leadEpollFd_)) return false;
        leadHoldsFd_ = true;
        std::lock_guard<detail::BriefLock> lock(leadMutex_);
        if (watchArmed_) {
            watchSocket_(leadEpollFd_, leadFd_, false);
            watchArmed_ = false;
        }
        return true;
    }

    // The reading_ holder stops reading: the read goes to the newest waiter whose reply is still to come,
    // else back to the IO thread's watch (not after the read loop ended: the failure completes the rest).
    void passRead_() {
        const bool holdsFd = leadHoldsFd_;
        leadHoldsFd_ = false;
        int fd = -1;
        int epollFd = -1;
        if (!holdsFd && !acquireFd_(fd, epollFd)) fd = -1;
        if (holdsFd) {
            fd = leadFd_;
            epollFd = leadEpollFd_;
        }
        int* toWake = nullptr;
        {
            std::lock_guard<detail::BriefLock> lock(leadMutex_);
            Follower_* next = followers_;
            if (!readBroken_.load(std::memory_order_acquire)) {
                while (next != nullptr && next->latch->published()) next = next->next;
            } else {
                next = nullptr;
            }
            if (next != nullptr) {
                delist_(*next);
                next->promoted = true;
                // Marked under the lock: the follower cannot leave (and free its latch) before it sees
                // the nudge. Woken after it, so that it does not wake into the lock still held.
                toWake = next->latch->markNudged();
            } else {
                reading_.store(false, std::memory_order_release);
                if (fd >= 0 && !watchArmed_ && !readBroken_.load(std::memory_order_acquire)) {
                    watchSocket_(epollFd, fd, true);
                    watchArmed_ = true;
                }
            }
        }
        if (toWake != nullptr) detail::HeldWakes::wakeNow(toWake);
        if (fd >= 0) releaseFd_();
    }

    // ---- The connected descriptor. Threads other than the IO thread use it (caller writes, caller
    // reads), so it is counted while in use and closed only when the last user is done: nobody ever
    // touches a later file that reuses its number.

    bool acquireFd_(int& fd, int& epollFd) {
        boost::lock_guard<boost::mutex> lock(fdMutex_);
        if (fd_ < 0) return false;
        ++fdUsers_;
        fd = fd_;
        epollFd = epollFd_;
        return true;
    }

    void releaseFd_() {
        int fd = -1;
        int epollFd = -1;
        {
            boost::lock_guard<boost::mutex> lock(fdMutex_);
            if (--fdUsers_ == 0) {
                std::swap(fd, laterFd_);
                std::swap(epollFd, laterEpollFd_);
            }
        }
        closeFds_(fd, epollFd);
    }

    // Ends all use of the descriptor: the shutdown wakes a caller reading it, and the close happens now
    // or when its last user is done.
    void forgetFd_() {
        int fd = -1;
        int epollFd = -1;
        {
            boost::lock_guard<boost::mutex> lock(fdMutex_);
            if (fd_ < 0) return;
            ::shutdown(fd_, SHUT_RDWR);
            if (fdUsers_ == 0) {
                fd = fd_;
                epollFd = epollFd_;
            } else {
                laterFd_ = fd_;
                laterEpollFd_ = epollFd_;
            }
            fd_ = -1;
            epollFd_ = -1;
        }
        closeFds_(fd, epollFd);
    }

    static void closeFds_(int fd, int epollFd) {
        if (epollFd >= 0) ::close(epollFd);
        if (fd >= 0) ::close(fd);
    }

    // What the socket accepts of `size` bytes, written on the calling thread without blocking; 0 when the
    // socket is not connected or is closing. Failures are left for the IO thread's write to report.
    std::size_t writeDirect_(const char* data, std::size_t size) {
        int fd = -1;
        int epollFd = -1;
        if (!acquireFd_(fd, epollFd)) return 0;
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        releaseFd_();
        return sent;
    }

    void doClose_() {
        forgetFd_();
        // Nothing queued can be written any more: it goes now rather than with the client, and later
        // sends keep nothing.
        std::vector<char>().swap(inFlight_);
        written_ = 0;
        std::vector<char> dropped;
        {
            boost::lock_guard<boost::mutex> lock(sendMutex_);
            sendClosed_ = true;
            dropped.swap(pending_);
            // What the buffer really holds, so that a close that kept it shows.
            inFlightCapacity_ = inFlight_.capacity();
        }
        boost::system::error_code ignored;
        resolver_.cancel();
        if (socket_.is_open()) {
            socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
        }
        // Both waits end with operation_aborted; nothing is left to keep the IO thread running.
        watch_.close(ignored);
        writeWatch_.close(ignored);
        if (readStarted_) endRead_(boost::asio::error::operation_aborted);
    }

    static void doResolve_(const Ptr& self, const std::string& host, const std::string& service) {
        if (self->isCloseRequested_()) {
            self->setState_(StateFailed);
            self->handler_->onResolveFailed(self, boost::asio::error::operation_aborted);
            return;
        }
        // A numeric address needs no lookup; the resolver would start a thread of its own for it.
        boost::system::error_code notNumeric;
        const boost::asio::ip::address address = boost::asio::ip::make_address(host, notNumeric);
        if (!notNumeric) {
            const boost::asio::ip::tcp::endpoint endpoint(address,
                                                          static_cast<unsigned short>(std::stoi(service)));
            self->onResolved_(boost::system::error_code(),
                              boost::asio::ip::tcp::resolver::results_type::create(endpoint, host, service));
            return;
        }
        self->resolver_.async_resolve(
            host, service, boost::asio::ip::tcp::resolver::all_matching,
            boost::bind(&TcpClient::onResolved_, self, boost::placeholders::_1, boost::placeholders::_2));
    }

    void onResolved_(const boost::system::error_code& ec,
                     const boost::asio::ip::tcp::resolver::results_type& results) {
        Ptr self = this->shared_from_this();
        if (ec) {
            setState_(StateFailed);
            handler_->onResolveFailed(self, ec);
            return;
        }
        if (results.empty()) {
            setState_(StateFailed);
            handler_->onResolveFailed(self, boost::asio::error::host_not_found);
            return;
        }
        results_ = results;
        handler_->onResolved(self, results_.begin(), results_.end());
        {
            boost::lock_guard<boost::mutex> lock(stateMutex_);
            if (!closeRequested_) {
                state_ = StateConnecting;
                current_ = results_.begin();
                doConnect_();
                return;
            }
            state_ = StateFailed;
        }
        handler_->onConnectFailed(self, boost::asio::error::operation_aborted);
    }

    void doConnect_() {
        socket_.async_connect(
            current_->endpoint(),
            boost::bind(&TcpClient::onConnected_, this->shared_from_this(), boost::placeholders::_1));
    }

    void onConnected_(const boost::system::error_code& ec) {
        Ptr self = this->shared_from_this();
        if (ec) {
            boost::system::error_code ignored;
            socket_.close(ignored);
            bool tryNext = false;
            {
                boost::lock_guard<boost::mutex> lock(stateMutex_);
                ++current_;
                tryNext = !closeRequested_ && current_ != results_.end();
                if (tryNext) {
                    doConnect_();
                } else {
                    state_ = StateFailed;
                }
            }
            if (!tryNext) handler_->onConnectFailed(self, ec);
            return;
        }
        if (isCloseRequested_()) {
            doClose_();
            setState_(StateFailed);
            handler_->onConnectFailed(self, boost::asio::error::operation_aborted);
            return;
        }
        // The socket leaves asio's reactor: while a caller reads it, the IO thread must not be woken by
        // its data. The IO thread watches it through an epoll set of its own, armed only while no caller
        // reads (one shot, re-armed after each read).
        const int epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        const int watchFd = epollFd < 0 ? -1 : ::fcntl(epollFd, F_DUPFD_CLOEXEC, 0);
        if (watchFd < 0) {
            const boost::system::error_code failed = errnoCode_(errno);
            if (epollFd >= 0) ::close(epollFd);
            boost::system::error_code ignored;
            socket_.close(ignored);
            setState_(StateFailed);
            handler_->onConnectFailed(self, failed);
            return;
        }
        boost::system::error_code ignored;
        watch_.assign(watchFd, ignored);
        const int fd = socket_.release(ignored);
        // Blocking, so that a reading caller waits in recv itself (one call instead of a poll and a
        // recv); every other send and recv passes MSG_DONTWAIT. The receive timeout bounds each of the
        // caller's waits; the last stretch before its deadline is waited in ppoll.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        timeval slice = {0, static_cast<suseconds_t>(C_READ_SLICE_MS * 1000)};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice));
        epoll_event event = {};
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        event.data.fd = fd;
        ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
        {
            boost::lock_guard<boost::mutex> lock(fdMutex_);
            fd_ = fd;
            epollFd_ = epollFd;
        }
        {
            std::lock_guard<detail::BriefLock> lock(leadMutex_);
            watchArmed_ = true;
        }
        handler_->onConnected(self, current_);
        setState_(StateConnected);
        startReceive_();
    }

    // Arms (or disarms) the one-shot watch of the socket in the IO thread's epoll set.
    static void watchSocket_(int epollFd, int fd, bool armed) {
        epoll_event event = {};
        event.events = EPOLLONESHOT | (armed ? EPOLLIN | EPOLLRDHUP : 0u);
        event.data.fd = fd;
        ::epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event);
    }

    void startReceive_() {
        if (readStarted_) return;
        readStarted_ = true;
        int fd = -1;
        int epollFd = -1;
        if (!acquireFd_(fd, epollFd)) {
            // Closed from within onConnected: the loop still ends with a failure.
            endRead_(boost::asio::error::operation_aborted);
            return;
        }
        releaseFd_();
        waitReadable_();
    }

    void waitReadable_() {
        watch_.async_wait(
            boost::asio::posix::stream_descriptor::wait_read,
            boost::bind(&TcpClient::onReadable_, this->shared_from_this(), boost::placeholders::_1));
    }

    // The IO thread's read: whatever the socket holds, unless a caller is reading it.
    void onReadable_(const boost::system::error_code& ec) {
        if (ec || readEnded_) return;  // closed: doClose_ reports the end
        int fd = -1;
        int epollFd = -1;
        if (!acquireFd_(fd, epollFd)) {
            endRead_(boost::asio::error::operation_aborted);
            return;
        }
        epoll_event event;
        ::epoll_wait(epollFd, &event, 1, 0);  // takes the one-shot event, so the set is quiet until re-armed
        {
            std::lock_guard<detail::BriefLock> lock(leadMutex_);
            watchArmed_ = false;
        }
        boost::system::error_code ended;
        if (!readBroken_.load(std::memory_order_acquire) &&
            !reading_.exchange(true, std::memory_order_acquire)) {
            Ptr self = this->shared_from_this();
            // Bounded, so that a peer that never pauses cannot starve timers and posted work.
            for (int i = 0; i < 16 && !ended; ++i) {
                const ssize_t n = ::recv(fd, receiveBuffer_.data(), receiveBuffer_.size(), MSG_DONTWAIT);
                if (n > 0) {
                    ended = deliver_(self, static_cast<std::size_t>(n));
                } else if (n == 0) {
                    ended = boost::asio::error::eof;
                } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    break;
                } else if (errno != EINTR) {
                    ended = errnoCode_(errno);
                }
            }
            if (ended) readBroken_.store(true, std::memory_order_release);
            // To a waiting caller, else back to the watch.
            passRead_();
        }
        // Otherwise a caller reads; it re-arms the watch when it stops.
        releaseFd_();
        if (ended) {
            endRead_(ended);
            return;
        }
        waitReadable_();
    }

    // A caller's read: until `latch` is published, the deadline passes or the read fails; the read is
    // passed on before it returns. Waits in recv itself (bounded by the socket's receive timeout) while
    // more than one slice is left, then in ppoll.
    bool lead_(int fd, detail::CompletionLatch& latch, std::chrono::steady_clock::time_point deadline) {
        bool passed = false;
        const bool done = leadUntil_(fd, latch, deadline, passed);
        if (!passed) passRead_();
        return done;
    }

    bool leadUntil_(int fd, detail::CompletionLatch& latch, std::chrono::steady_clock::time_point deadline,
                    bool& passed) {
        Ptr self = this->shared_from_this();
        for (;;) {
            if (latch.published()) return true;
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            if (now >= deadline) return false;
            int flags = 0;
            if (deadline - now < std::chrono::milliseconds(C_READ_SLICE_MS)) {
                const std::chrono::nanoseconds left =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
                timespec timeout;
                timeout.tv_sec = static_cast<time_t>(left.count() / 1000000000);
                timeout.tv_nsec = static_cast<long>(left.count() % 1000000000);
                pollfd watched = {fd, POLLIN | POLLRDHUP, 0};
                const int ready = ::ppoll(&watched, 1, &timeout, nullptr);
                if (ready < 0 && errno != EINTR) return breakRead_(errnoCode_(errno));
                if (ready <= 0) continue;
                flags = MSG_DONTWAIT;
            }
            const ssize_t n = ::recv(fd, receiveBuffer_.data(), receiveBuffer_.size(), flags);
            if (n > 0) {
                // The wake-ups of the callers completed by this read wait until the read is passed on.
                detail::HeldWakes::Scope held;
                const boost::system::error_code failed = deliver_(self, static_cast<std::size_t>(n));
                if (failed) return breakRead_(failed);
                if (latch.published()) {
                    passRead_();
                    passed = true;
                    return true;
                }
            } else if (n == 0) {
                return breakRead_(boost::asio::error::eof);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return breakRead_(errnoCode_(errno));
            }
        }
    }

    // A caller's read failed: no caller reads any more, and the IO thread ends the read loop.
    bool breakRead_(const boost::system::error_code& ec) {
        readBroken_.store(true, std::memory_order_release);
        post_(boost::bind(&TcpClient::endReadFor_, boost::placeholders::_1, ec));
        return false;
    }

    static void endReadFor_(const Ptr& self, const boost::system::error_code& ec) { self->endRead_(ec); }

    // On the IO thread: the read loop ends once, with the first cause.
    void endRead_(const boost::system::error_code& ec) {
        if (readEnded_) return;
        readEnded_ = true;
        readBroken_.store(true, std::memory_order_release);
        handler_->onReceiveFailed(this->shared_from_this(), ec);
        stop();
    }

    // Hands `n` received bytes to the handler; an exception there ends the read loop as a failure.
    boost::system::error_code deliver_(const Ptr& self, std::size_t n) {
        try {
            handler_->onDataReceived(self, receiveBuffer_.data(), n);
        } catch (const std::bad_alloc&) {
            return boost::asio::error::no_memory;
        } catch (const std::exception&) {
            return boost::system::errc::make_error_code(boost::system::errc::protocol_error);
        }
        return boost::system::error_code();
    }

    static void beginWrite_(const Ptr& self) { self->beginWriteLocked_(); }

    void beginWriteLocked_() {
        {
            boost::lock_guard<boost::mutex> lock(sendMutex_);
            inFlight_.swap(pending_);
            pending_.clear();
            inFlightCapacity_ = inFlight_.capacity();
            written_ = 0;
        }
        doSendRemaining_();
    }

    // The IO thread's write of what callers could not write themselves; waits for room when the socket
    // is full.
    void doSendRemaining_() {
        Ptr self = this->shared_from_this();
        int fd = -1;
        int epollFd = -1;
        if (!acquireFd_(fd, epollFd)) {
            // Writing on a closed socket would report "Bad file descriptor"; the cause is the close.
            handler_->onSendFailed(self, boost::asio::error::operation_aborted);
            return;
        }
        boost::system::error_code failed;
        bool full = false;
        while (written_ < inFlight_.size()) {
            const ssize_t n = ::send(fd, inFlight_.data() + written_, inFlight_.size() - written_,
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                written_ += static_cast<std::size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                full = true;
                break;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                failed = errnoCode_(n < 0 ? errno : EPIPE);
                break;
            }
        }
        if (full && !writeWatch_.is_open()) {
            // Watched through a copy of the descriptor, in the reactor only while the socket is full.
            const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (copy < 0) {
                failed = errnoCode_(errno);
            } else {
                writeWatch_.assign(copy, failed);
                if (failed) ::close(copy);
            }
        }
        releaseFd_();
        if (failed) {
            // The sending flag stays set: nothing more is written on this connection.
            handler_->onSendFailed(self, failed);
            stop();
            return;
        }
        if (full) {
            writeWatch_.async_wait(boost::asio::posix::stream_descriptor::wait_write,
                                   boost::bind(&TcpClient::onWritable_, self, boost::placeholders::_1));
            return;
        }
        boost::system::error_code ignored;
        writeWatch_.close(ignored);
        emptyKeeping(inFlight_, C_KEPT_SEND_BYTES);  // all written: a large buffer is freed here
        written_ = 0;
        bool more = false;
        {
            boost::lock_guard<boost::mutex> lock(sendMutex_);
            inFlightCapacity_ = inFlight_.capacity();
            more = !pending_.empty();
            if (!more) sending_ = false;
        }
        if (more) {
            beginWriteLocked_();
        } else {
            handler_->onSendCompleted(self);
        }
    }

    void onWritable_(const boost::system::error_code& ec) {
        if (ec) {
            handler_->onSendFailed(this->shared_from_this(), ec);
            stop();
            return;
        }
        doSendRemaining_();
    }

    mutable boost::asio::io_context io_;
    boost::thread ioThread_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::ip::tcp::socket socket_;               // connects; released to fd_ once connected
    boost::asio::posix::stream_descriptor watch_;       // the IO thread's epoll set (a copy of epollFd_)
    boost::asio::posix::stream_descriptor writeWatch_;  // a copy of fd_ while the socket is full
    boost::asio::ip::tcp::resolver::results_type results_;
    EndpointIterator current_;
    mutable boost::mutex stateMutex_;
    int state_;
    bool closeRequested_;
    std::unique_ptr<Handler> handler_;
    mutable boost::mutex sendMutex_;
    bool sending_;
    bool sendClosed_;  // the socket was closed: nothing more is written, so nothing is queued
    // The capacities of directBatch_ and inFlight_, recorded by their writers under sendMutex_.
    std::size_t directCapacity_;
    std::size_t inFlightCapacity_;
    std::size_t callerBatchesWritten_;  // under sendMutex_
    std::vector<char> pending_;
    std::vector<char> directBatch_;  // touched only by the thread that set sending_ for a direct write
    std::vector<char> inFlight_;     // touched only on the IO thread
    std::size_t written_;            // touched only on the IO thread
    boost::mutex fdMutex_;           // guards the descriptors and their users
    int fd_;                         // the connected socket, or -1 before connecting and once closing
    int epollFd_;                    // the IO thread's epoll set holding fd_
    int fdUsers_;
    int laterFd_;  // closed by the last user
    int laterEpollFd_;
    std::atomic<bool> reading_;  // one reader at a time: the IO thread or one waiting caller
    int leadFd_;                 // the descriptors a caller holding reading_ uses
    int leadEpollFd_;
    bool leadHoldsFd_;              // the caller holding reading_ holds leadFd_
    detail::BriefLock leadMutex_;   // guards the line of followers, hand-overs and the watch's state
    Follower_* followers_;          // blocking callers waiting while another thread reads, newest first
    bool watchArmed_;               // the IO thread's one-shot watch of the socket is armed
    std::atomic<bool> readBroken_;  // a read failed or the loop ended: callers no longer read
    bool readEnded_;                // IO thread only
    bool readStarted_;              // IO thread only
    std::array<char, ReceiveBufferSize> receiveBuffer_;  // belongs to whoever holds reading_
};

}  // namespace util
}  // namespace system
}  // namespace kiro
