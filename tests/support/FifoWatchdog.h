#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dtk::testing {

// Makes a FIFO for a test that must not wait on it, and guards the test against a reader that
// blocks anyway: once `limit` has passed, a writer opens and closes each FIFO again and again,
// which wakes a reader stuck in open() or read() with end of file. fired() then tells the test
// that the code under test blocked, so a regression fails instead of hanging for good.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::vector<std::string> fifos,
                          std::chrono::milliseconds limit = std::chrono::seconds(10))
        : fifos_(std::move(fifos)) {
        for (const std::string& fifo : fifos_) {
            made_ = ::mkfifo(fifo.c_str(), 0600) == 0 && made_;
        }
        thread_ = std::thread([this, limit] { guard(limit); });
    }
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Whether every FIFO was made.
    bool made() const { return made_; }
    // Whether a reader had to be released.
    bool fired() const { return fired_; }

  private:
    void guard(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return stop_; })) {
            return;
        }
        while (!stop_) {
            for (const std::string& fifo : fifos_) {
                // Succeeds only while a reader has the FIFO open (or is opening it).
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    fired_ = true;
                    ::close(fd);
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
        }
    }

    std::vector<std::string> fifos_;
    bool made_ = true;
    std::atomic<bool> fired_{false};
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

} // namespace dtk::testing
