#pragma once

#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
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

#include "kiro/system/util/this_thread.h"

namespace kiro {
namespace system {
namespace util {

/// Single-use asynchronous TCP client with its own io_context and IO thread.
///
/// It resolves a host, connects to the first endpoint that accepts, keeps one read outstanding into a
/// fixed buffer of ReceiveBufferSize bytes, and writes what is handed to send() in call order, coalescing
/// data that arrives while a write is in flight. Every event goes to the Handler (derived from
/// EmptyTcpClientHandler), which the client creates and owns.
///
/// Threads: every socket, resolver and handler operation runs on the IO thread. connect, close and stop
/// may be called from any thread; they only queue work for the IO thread (close acts at once when called
/// on the IO thread). send may be called from any thread: when the connection is open and nothing else is
/// being written, the calling thread writes what the socket accepts at once, without blocking (a hand-off
/// to the IO thread per request costs a thread wake-up); the rest, and any failure, goes to the IO thread.
/// Handler events are raised without any lock of the client held.
///
/// Life cycle: construct (in a boost::shared_ptr) -> connect -> start. The IO thread ends when no
/// operation is pending (connect failed, or the connection ended). The client connects at most once.
/// The destructor closes and joins; released on its own IO thread it detaches instead of joining itself.
template <class Handler, std::size_t ReceiveBufferSize>
class TcpClient : public boost::enable_shared_from_this<TcpClient<Handler, ReceiveBufferSize> >,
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
        /// Raised before the state becomes connected and before the first read.
        virtual void onConnected(const Ptr& client, EndpointIterator endpoint) = 0;
        /// The last endpoint failed, or the attempt was cancelled by close (operation_aborted).
        virtual void onConnectFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        virtual void onSendFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        virtual void onSendCompleted(const Ptr& client) = 0;
        /// The read loop ended: a read failed (end of stream included), the socket was closed between two
        /// reads (operation_aborted) or onDataReceived threw. Raised once per connection; the client
        /// closes the socket afterwards.
        virtual void onReceiveFailed(const Ptr& client, const boost::system::error_code& ec) = 0;
        /// `data` is valid only during the call.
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

    TcpClient()
        : resolver_(io_),
          socket_(io_),
          state_(StateIdle),
          closeRequested_(false),
          handler_(new Handler()),
          sending_(false),
          receiving_(false),
          written_(0),
          directFd_(-1) {}

    virtual ~TcpClient() {
        // No other thread can touch the socket now: every pending operation holds a reference.
        forgetDirectFd_();
        boost::system::error_code ignored;
        resolver_.cancel();
        if (socket_.is_open()) {
            socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
        }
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
        boost::unique_lock<boost::mutex> lock(sendMutex_);
        if (sending_) {
            // Whoever is writing picks these bytes up after its own, so the order holds.
            pending_.insert(pending_.end(), data, data + size);
            return;
        }
        sending_ = true;
        // This thread is now the only writer until it clears sending_ or hands over to the IO thread.
        for (;;) {
            lock.unlock();
            const std::size_t sent = writeDirect_(data, size);
            lock.lock();
            if (sent < size) {
                // The socket is full, closed or failed: the IO thread writes the rest (or reports why it
                // cannot) before anything queued after it.
                pending_.insert(pending_.begin(), data + sent, data + size);
                break;
            }
            if (pending_.empty()) {
                sending_ = false;
                return;
            }
            // Other callers queued bytes meanwhile: write them as well.
            directBatch_.swap(pending_);
            pending_.clear();
            data = directBatch_.data();
            size = directBatch_.size();
        }
        lock.unlock();
        post_(boost::bind(&TcpClient::beginWrite_, boost::placeholders::_1));
    }

    /// Starts the IO thread unless it is running or has run and not been joined.
    void start() {
        boost::lock_guard<boost::mutex> lock(stateMutex_);
        if (ioThread_.joinable()) return;
        boost::weak_ptr<TcpClient> weak = this->shared_from_this();
        ioThread_ = boost::thread(boost::bind(&TcpClient::ioWorker_, weak));
    }

    /// Closes the connection: cancels a resolve or connect in flight (no further endpoint is tried) or
    /// shuts the socket down and closes it. Outstanding operations complete with operation_aborted.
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

    /// The socket; use only on the IO thread (inside handler events).
    boost::asio::ip::tcp::socket& socket() { return socket_; }

    /// The event sink; its own state belongs to the IO thread.
    Handler& handler() { return *handler_; }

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

    // What the socket accepts of `size` bytes, written on the calling thread without blocking; 0 when the
    // socket is not connected or is closing. Failures are left for the IO thread's write to report.
    std::size_t writeDirect_(const char* data, std::size_t size) {
        boost::lock_guard<boost::mutex> lock(fdMutex_);
        if (directFd_ < 0) return 0;
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(directFd_, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        return sent;
    }

    // Before the descriptor is closed: no caller may write to it (or to a later file that reuses its
    // number) from now on.
    void forgetDirectFd_() {
        boost::lock_guard<boost::mutex> lock(fdMutex_);
        directFd_ = -1;
    }

    void doClose_() {
        forgetDirectFd_();
        boost::system::error_code ignored;
        resolver_.cancel();
        if (socket_.is_open()) {
            socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
        }
    }

    static void doResolve_(const Ptr& self, const std::string& host, const std::string& service) {
        if (self->isCloseRequested_()) {
            self->setState_(StateFailed);
            self->handler_->onResolveFailed(self, boost::asio::error::operation_aborted);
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
        {
            boost::lock_guard<boost::mutex> lock(fdMutex_);
            directFd_ = socket_.native_handle();
        }
        handler_->onConnected(self, current_);
        setState_(StateConnected);
        startReceive_();
    }

    void startReceive_() {
        {
            boost::lock_guard<boost::mutex> lock(receiveMutex_);
            if (receiving_) return;
            receiving_ = true;
        }
        doReceive_();
    }

    void doReceive_() {
        if (!socket_.is_open()) {
            // Closed between two reads (a read completed just before a queued close): the loop still ends
            // with a failure, or the owner would never learn that the connection is gone.
            handler_->onReceiveFailed(this->shared_from_this(), boost::asio::error::operation_aborted);
            return;
        }
        socket_.async_read_some(boost::asio::buffer(receiveBuffer_),
                                boost::bind(&TcpClient::onReceived_, this->shared_from_this(),
                                            boost::placeholders::_1, boost::placeholders::_2));
    }

    void onReceived_(const boost::system::error_code& ec, std::size_t n) {
        Ptr self = this->shared_from_this();
        if (ec) {
            handler_->onReceiveFailed(self, ec);
            stop();
            return;
        }
        if (n > 0) {
            // An exception here would end the read loop silently; end it as a failure instead.
            boost::system::error_code failed;
            try {
                handler_->onDataReceived(self, receiveBuffer_.data(), n);
            } catch (const std::bad_alloc&) {
                failed = boost::asio::error::no_memory;
            } catch (const std::exception&) {
                failed = boost::system::errc::make_error_code(boost::system::errc::protocol_error);
            }
            if (failed) {
                handler_->onReceiveFailed(self, failed);
                stop();
                return;
            }
        }
        doReceive_();
    }

    static void beginWrite_(const Ptr& self) { self->beginWriteLocked_(); }

    void beginWriteLocked_() {
        {
            boost::lock_guard<boost::mutex> lock(sendMutex_);
            inFlight_.swap(pending_);
            pending_.clear();
            written_ = 0;
        }
        doSendRemaining_();
    }

    void doSendRemaining_() {
        if (!socket_.is_open()) {
            // Writing on a closed socket would report "Bad file descriptor"; the cause is the close.
            handler_->onSendFailed(this->shared_from_this(), boost::asio::error::operation_aborted);
            return;
        }
        socket_.async_write_some(
            boost::asio::buffer(inFlight_.data() + written_, inFlight_.size() - written_),
            boost::bind(&TcpClient::onSent_, this->shared_from_this(), boost::placeholders::_1,
                        boost::placeholders::_2));
    }

    void onSent_(const boost::system::error_code& ec, std::size_t n) {
        Ptr self = this->shared_from_this();
        if (ec) {
            // The sending flag stays set: nothing more is written on this connection.
            handler_->onSendFailed(self, ec);
            stop();
            return;
        }
        written_ += n;
        if (written_ < inFlight_.size()) {
            doSendRemaining_();
            return;
        }
        bool more = false;
        {
            boost::lock_guard<boost::mutex> lock(sendMutex_);
            more = !pending_.empty();
            if (!more) sending_ = false;
        }
        if (more) {
            beginWriteLocked_();
        } else {
            handler_->onSendCompleted(self);
        }
    }

    mutable boost::asio::io_context io_;
    boost::thread ioThread_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::ip::tcp::resolver::results_type results_;
    EndpointIterator current_;
    mutable boost::mutex stateMutex_;
    int state_;
    bool closeRequested_;
    std::unique_ptr<Handler> handler_;
    boost::mutex sendMutex_;
    bool sending_;
    boost::mutex receiveMutex_;
    bool receiving_;
    std::vector<char> pending_;
    std::vector<char> directBatch_;  // touched only by the thread that set sending_ for a direct write
    std::vector<char> inFlight_;     // touched only on the IO thread
    std::size_t written_;            // touched only on the IO thread
    boost::mutex fdMutex_;           // held while a caller writes to directFd_ and while it is cleared
    int directFd_;  // the connected socket's descriptor, or -1 before connecting and once closing
    std::array<char, ReceiveBufferSize> receiveBuffer_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
