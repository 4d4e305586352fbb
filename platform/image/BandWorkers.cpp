#include "platform/image/BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::bandWorkers {

namespace {

struct Task {
    const std::function<void(int)>* work;
    int count;
    std::atomic<int> next{0};
    int done = 0;  // under the pool's mutex
};

class Pool final {
public:
    void run(int count, const std::function<void(int)>& work) {
        if (count <= 0) return;
        if (count == 1) {
            work(0);
            return;
        }
        auto task = std::make_shared<Task>();
        task->work = &work;
        task->count = count;
        if (threads() > 0) {
            std::lock_guard lock(_mutex);
            // Started at the first call that splits, so a process that never has a large picture costs nothing.
            if (_threads.empty())
                for (int i = 0; i < threads(); ++i) _threads.emplace_back([this] { serve(); });
            _tasks.push_back(task);
            _wake.notify_all();
        }
        int finished = 0;
        for (int i; (i = task->next.fetch_add(1)) < count; ++finished) work(i);
        std::unique_lock lock(_mutex);
        task->done += finished;
        _finished.wait(lock, [&] { return task->done == count; });
        std::erase(_tasks, task);
    }

private:
    void serve() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return !_tasks.empty(); });
            std::shared_ptr<Task> task = _tasks.front();
            const int i = task->next.fetch_add(1);
            if (i >= task->count) {
                // Every piece is taken; the caller removes the task once the last one ends.
                if (!_tasks.empty() && _tasks.front() == task) _tasks.pop_front();
                continue;
            }
            lock.unlock();
            (*task->work)(i);
            lock.lock();
            if (++task->done == task->count) _finished.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _finished;
    std::deque<std::shared_ptr<Task>> _tasks;
    std::vector<std::thread> _threads;
};

// Never destroyed: a decoder thread may still be at work while the process's statics are torn down, and the
// pool's threads only ever wait between pieces.
Pool& pool() {
    static Pool* shared = new Pool;
    return *shared;
}

}  // namespace

int threads() {
    static const int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 0, 4);
    return count;
}

void run(int count, const std::function<void(int)>& work) { pool().run(count, work); }

}  // namespace platform::bandWorkers
