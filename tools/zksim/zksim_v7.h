// zksim: the structures of the publish/subscribe, status and asynchronous
// consumption calls and the transaction identifiers of the XA calls, and
// the parts of the sample application that use them: a subscriber with a
// message consumer, and a unit of work under a transaction manager.
#ifndef ZKSIM_V7_H
#define ZKSIM_V7_H

#include <string>

#include "zksim.h"

namespace zksim {

// ---- structure images ---------------------------------------------------------------
// A subscription descriptor on the topic object objectName and the topic
// string objectString (zero-terminated, VSLength -1), the string placed
// after the structure and located by its VSOffset.
Bytes MakeSubDesc(const std::string& objectName, const std::string& objectString, ZkInt options = 0);
// Sets a ZKCHARV of an image to a text appended to the image (located by
// VSOffset); VSLength is the text's length, or -1 with a terminating zero.
void SetCharvText(Bytes& image, std::size_t charvOffset, const std::string& text, bool zeroTerminated);
Bytes MakeSubRqOptions(ZkInt options = 0);
Bytes MakeCtlOptions(ZkInt options = 0);
Bytes MakeCallbackDesc(const std::string& callbackName, ZkInt callbackType = 1, ZkInt options = 0,
                       ZkInt maxMsgLength = -1);
// A status structure of the version's length, all fields zero.
Bytes MakeStatus(ZkInt version = 2);

// The callback context of one call of a consumer.
struct CallbackCall {
    ZkInt Version = 2;
    ZkInt CallType = 6;  // MSG_REMOVED
    ZkInt Hobj = 0;
    ZkInt CompCode = ZKCC_OK;
    ZkInt Reason = ZKRC_NONE;
    ZkInt State = 0;
    ZkInt DataLength = 0;
    ZkInt BufferLength = 0;
    ZkInt Flags = 0;
    ZkInt ReconnectDelay = 0;
};
Bytes MakeCallbackContext(const CallbackCall& call);

// An XID in the layout of long integers of longBits bits (the calling
// process's own by default).
Bytes MakeXid(ZkInt formatId, const std::string& gtrid, const std::string& bqual,
              int longBits = static_cast<int>(sizeof(long) * 8));

// ---- parts of the sample application ----------------------------------------------
// Subscribes to a topic and asks for its retained publication, asks for
// the connection's status, opens an alias queue, registers a message
// consumer on it, starts consumption, delivers the messages to the
// consumer (after a start call without a message), stops, deregisters and
// closes. Returns a line for the report.
std::string RunSubscriber(Connection& connection, int messages);
// One unit of work under a transaction manager: xa_open, xa_start, a put
// under syncpoint, xa_end, xa_prepare, xa_commit, an empty xa_recover scan
// and xa_close. Returns a line for the report.
std::string RunTransaction(Connection& connection);

}  // namespace zksim

#endif
