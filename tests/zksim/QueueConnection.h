// The connection that several host tests run through the API exit: it
// starts, connects to QM1 and opens APP.QUEUE as handle 0x0101, puts, and
// closes the queue, disconnects and ends.
#ifndef QUEUE_CONNECTION_H
#define QUEUE_CONNECTION_H

#include <string>

#include "zksim.h"

namespace jwtest {

constexpr ZkInt QueueHandle = 0x0101;

inline void StartAndOpenQueue(zksim::Connection& c) {
    c.Start();
    zksim::Bytes options = zksim::MakeConnectOptions();
    c.Conn("QM1", &options, true);
    zksim::Bytes od = zksim::MakeObjectDesc("APP.QUEUE");
    c.Open(od, 0x2010, QueueHandle);
}

// A put of the text, with a message descriptor and put options of their own.
inline void PutText(zksim::Connection& c, const std::string& text) {
    zksim::Bytes md = zksim::MakeMsgDesc();
    zksim::Bytes pmo = zksim::MakePutOptions();
    zksim::Bytes data = zksim::MakeText(text);
    c.Put(QueueHandle, md, pmo, data);
}

inline void CloseQueueAndEnd(zksim::Connection& c) {
    c.Close(QueueHandle, 0);
    c.Disc();
    c.End();
}

}  // namespace jwtest

#endif
