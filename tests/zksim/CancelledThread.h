// An application thread whose cancellation is asked for (deferred, the
// default) just before the queue manager calls one function of the API
// exit: the thread makes a connection and its calls, and after each call
// reaches a cancellation point of its own. The connection is a local of
// the thread, so a cancellation that ends the thread ends the connection
// as it unwinds, as an application's own objects do.
#ifndef CANCELLED_THREAD_H
#define CANCELLED_THREAD_H

#include <functional>
#include <pthread.h>
#include <vector>

#include "zksim.h"

namespace jwtest {

using ConnectionStep = std::function<void(zksim::Connection&)>;

struct CancelledThreadRun {
    bool Cancelled;    // the thread ended by its cancellation
    int StepsReturned;  // the calls that had returned when it ended
};

// Runs the steps on a thread of their own with a connection of the
// identity; the cancellation is asked for when the exit function of the
// exit reason and function is about to be called (an exit reason of 0:
// never).
inline CancelledThreadRun RunCancelledThread(const zksim::ExitLibrary& exit, const zksim::Identity& identity,
                                             ZkInt exitReason, ZkInt function,
                                             const std::vector<ConnectionStep>& steps) {
    struct Run {
        const zksim::ExitLibrary& Exit;
        const zksim::Identity& Identity;
        ZkInt ExitReason;
        ZkInt Function;
        const std::vector<ConnectionStep>& Steps;
        int Returned;
    } run{exit, identity, exitReason, function, steps, 0};
    auto body = [](void* argument) -> void* {
        Run& r = *static_cast<Run*>(argument);
        zksim::Connection connection(r.Exit, r.Identity);
        connection.SetExitCallHook([&r](ZkInt exitReason, ZkInt function) {
            if (exitReason == r.ExitReason && function == r.Function) {
                pthread_cancel(pthread_self());
            }
        });
        connection.Start();
        for (const ConnectionStep& step : r.Steps) {
            step(connection);
            ++r.Returned;
            pthread_testcancel();
        }
        return nullptr;
    };
    pthread_t thread;
    if (pthread_create(&thread, nullptr, body, &run) != 0) {
        return {false, -1};
    }
    void* result = nullptr;
    pthread_join(thread, &result);
    return {result == PTHREAD_CANCELED, run.Returned};
}

}  // namespace jwtest

#endif
