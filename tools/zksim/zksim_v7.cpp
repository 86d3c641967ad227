/*
 * Builds the images of the subscription, subscription-request, control, callback, status and
 * callback-context structures and of XIDs as zeroed vectors. Each starts with its four-character
 * identifier and version, and its length is taken from the version rows for the process's pointer
 * width. Variable strings are appended after a structure and found through a ZKCHARV offset.
 * RunSubscriber and RunTransaction pass these images, with fixed handle values, through the
 * Connection calls in a set order; each teardown undoes its setup in reverse, and each returns a
 * report line.
 */
#include "zksim_v7.h"

#include <cstring>

#include "zkStructures.h"

namespace zksim {

namespace {

// The identifier fills the first four bytes and the version goes at ZkVersionField, so length must
// reach past both.
Bytes MakeImage(const char* strucId, ZkInt version, std::size_t length) {
    Bytes image(length, 0);
    std::memcpy(image.data(), strucId, 4);
    ZkSetInt32(image.data(), ZkVersionField, version);
    return image;
}

// The length is taken from the last row in array order whose Version the requested version
// reaches, and falls back to row 0 when none does. With rows for versions 1 and 2, for example,
// version 2 gives the second row's length and version 1 the first's.
std::size_t LengthOf(const ZkVersionLength* rows, std::size_t count, ZkInt version) {
    std::size_t length = kZk64Bit ? rows[0].Length64 : rows[0].Length32;
    for (std::size_t i = 0; i < count; ++i) {
        if (version >= rows[i].Version) {
            length = kZk64Bit ? rows[i].Length64 : rows[i].Length32;
        }
    }
    return length;
}

// The row count is deduced from the array, so callers pass only the table.
template <std::size_t N>
std::size_t LengthOf(const ZkVersionLength (&rows)[N], ZkInt version) {
    return LengthOf(rows, N, version);
}

void SetChars(Bytes& image, const ZkField& field, const std::string& text) {
    ZkSetChars(image.data(), field, text.c_str(), field.Length(kZk64Bit));
}

}  // namespace

// ---- structure images ---------------------------------------------------------------------

void SetCharvText(Bytes& image, std::size_t charvOffset, const std::string& text, bool zeroTerminated) {
    // The image is aligned to 8 bytes before the text goes in; a 93-byte image, for example, grows
    // to 96 and the text starts at offset 96. The charv pointer is taken only after the resize and
    // insert, because either can move the buffer.
    image.resize((image.size() + 7) / 8 * 8, 0);
    const auto offset = static_cast<ZkInt>(image.size());
    image.insert(image.end(), text.begin(), text.end());
    if (zeroTerminated) {
        image.push_back(0);
    }
    unsigned char* charv = image.data() + charvOffset;
    // The pointer is left null, so the text is found by its offset from the image start.
    ZkSetPointer(charv, ZkCharv::VSPtr, nullptr);
    ZkSetInt32(charv, ZkCharv::VSOffset, offset);
    ZkSetInt32(charv, ZkCharv::VSBufSize, 0);
    ZkSetInt32(charv, ZkCharv::VSLength, zeroTerminated ? -1 : static_cast<ZkInt>(text.size()));
    ZkSetInt32(charv, ZkCharv::VSCCSID, 1208);
}

Bytes MakeSubDesc(const std::string& objectName, const std::string& objectString, ZkInt options) {
    // A version-1 image, zero apart from the fields set here.
    Bytes sd = MakeImage("SD  ", 1, LengthOf(ZkSd::Lengths, 1));
    ZkSetInt32(sd.data(), ZkSd::Options, options);
    SetChars(sd, ZkSd::ObjectName, objectName);
    SetChars(sd, ZkSd::AlternateUserId, "");
    ZkSetInt32(sd.data(), ZkSd::SubExpiry, -1);  // unlimited
    ZkSetInt32(sd.data(), ZkSd::PubPriority, -3);  // as published
    SetChars(sd, ZkSd::PubApplIdentityData, "");
    ZkSetInt32(sd.data(), ZkSd::SubLevel, 1);
    // An empty topic string leaves the ObjectString charv all zero, with no text appended.
    if (!objectString.empty()) {
        SetCharvText(sd, ZkSd::ObjectString, objectString, true);
    }
    return sd;
}

Bytes MakeSubRqOptions(ZkInt options) {
    Bytes sro = MakeImage("SRO ", 1, LengthOf(ZkSro::Lengths, 1));
    ZkSetInt32(sro.data(), ZkSro::Options, options);
    return sro;
}

Bytes MakeCtlOptions(ZkInt options) {
    Bytes ctlo = MakeImage("CTLO", 1, LengthOf(ZkCtlo::Lengths, 1));
    ZkSetInt32(ctlo.data(), ZkCtlo::Options, options);
    return ctlo;
}

Bytes MakeCallbackDesc(const std::string& callbackName, ZkInt callbackType, ZkInt options, ZkInt maxMsgLength) {
    Bytes cbd = MakeImage("CBD ", 1, LengthOf(ZkCbd::Lengths, 1));
    ZkSetInt32(cbd.data(), ZkCbd::CallbackType, callbackType);
    ZkSetInt32(cbd.data(), ZkCbd::Options, options);
    SetChars(cbd, ZkCbd::CallbackName, callbackName);
    ZkSetInt32(cbd.data(), ZkCbd::MaxMsgLength, maxMsgLength);
    return cbd;
}

Bytes MakeStatus(ZkInt version) {
    return MakeImage("STAT", version, LengthOf(ZkSts::Lengths, version));
}

Bytes MakeCallbackContext(const CallbackCall& call) {
    Bytes cbc = MakeImage("CBC ", call.Version, LengthOf(ZkCbc::Lengths, call.Version));
    unsigned char* image = cbc.data();
    ZkSetInt32(image, ZkCbc::CallType, call.CallType);
    ZkSetInt32(image, ZkCbc::Hobj, call.Hobj);
    ZkSetInt32(image, ZkCbc::CompCode, call.CompCode);
    ZkSetInt32(image, ZkCbc::Reason, call.Reason);
    ZkSetInt32(image, ZkCbc::State, call.State);
    ZkSetInt32(image, ZkCbc::DataLength, call.DataLength);
    ZkSetInt32(image, ZkCbc::BufferLength, call.BufferLength);
    ZkSetInt32(image, ZkCbc::Flags, call.Flags);
    if (call.Version >= 2) {
        ZkSetInt32(image, ZkCbc::ReconnectDelay, call.ReconnectDelay);
    }
    return cbc;
}

Bytes MakeXid(ZkInt formatId, const std::string& gtrid, const std::string& bqual, int longBits) {
    const bool wide = longBits == 64;
    // The 64-bit layout stores each long as 8 raw host-order bytes, the 32-bit one as a 32-bit
    // integer.
    Bytes xid(wide ? ZkXid::Long64::Length : ZkXid::Long32::Length, 0);
    auto putLong = [&](const ZkField& field, std::int64_t value) {
        if (wide) {
            std::memcpy(xid.data() + field.Offset32, &value, 8);
        } else {
            ZkSetInt32(xid.data(), field.Offset32, static_cast<ZkInt>(value));
        }
    };
    putLong(wide ? ZkXid::Long64::FormatId : ZkXid::Long32::FormatId, formatId);
    putLong(wide ? ZkXid::Long64::GtridLength : ZkXid::Long32::GtridLength, static_cast<std::int64_t>(gtrid.size()));
    putLong(wide ? ZkXid::Long64::BqualLength : ZkXid::Long32::BqualLength, static_cast<std::int64_t>(bqual.size()));
    // The combined data is cut to DataLength, but the length fields keep the full sizes. For
    // example, "SAMPLE-TX-0001" and "BR01" give lengths 14 and 4 and 18 data bytes.
    const std::string data = (gtrid + bqual).substr(0, ZkXid::DataLength);
    std::memcpy(xid.data() + (wide ? ZkXid::Long64::Data : ZkXid::Long32::Data).Offset32, data.data(), data.size());
    return xid;
}

// ---- parts of the sample application --------------------------------------------------

namespace {

// Each value below is passed as the handle of one object in the calls that follow, and the values
// are distinct so that each object is told apart.
constexpr ZkInt SubscriptionQueue = 0x0201;  // the managed queue of the subscription
constexpr ZkInt Subscription = 0x0301;
constexpr ZkInt AliasQueue = 0x0102;
constexpr ZkInt TransactionQueue = 0x0103;

constexpr ZkInt SdCreate = 0x2;
constexpr ZkInt SdManaged = 0x20;
constexpr ZkInt SdFailIfQuiescing = 0x2000;
constexpr ZkInt OpenInputShared = 0x2;
constexpr ZkInt OpenOutput = 0x10;
constexpr ZkInt CloseRemoveSub = 0x8;
constexpr ZkInt GmoWait = 0x1;
constexpr ZkInt PmoSyncpoint = 0x2;
constexpr ZkInt ActionPublication = 0x1;
constexpr ZkInt CallStart = 1;
constexpr ZkInt ConsumerMessageType = 1;
constexpr ZkInt ConsumerStartCall = 0x1;

// The status the queue manager reports for the subscription.
Bytes FilledStatus() {
    // A version-2 status whose counts and names are set; RunSubscriber passes it to Stat next to
    // an all-zero one.
    Bytes status = MakeStatus(2);
    ZkSetInt32(status.data(), ZkSts::PutSuccessCount, 3);
    ZkSetInt32(status.data(), ZkSts::ObjectType, 8);  // topic
    SetChars(status, ZkSts::ObjectName, "SPORTS");
    SetChars(status, ZkSts::ObjectQMgrName, "QM1");
    SetChars(status, ZkSts::ResolvedObjectName, "SPORTS");
    SetChars(status, ZkSts::ResolvedQMgrName, "QM1");
    return status;
}

Bytes DeliveredOptions() {
    // GetOptions version 4 with a wait of 5000, plus ResolvedQName set to the queue that Open is
    // told the alias resolves to.
    Bytes gmo = MakeGetOptions(4, GmoWait, 5000);
    ZkSetChars(gmo.data(), ZkGmo::ResolvedQName, "SAMPLE.QUEUE", ZkGmo::ResolvedQName.Length(kZk64Bit));
    return gmo;
}

}  // namespace

std::string RunSubscriber(Connection& connection, int messages) {
    Bytes sd = MakeSubDesc("SPORTS", "/football/results", SdCreate | SdManaged | SdFailIfQuiescing);
    connection.Sub(sd, SubscriptionQueue, Subscription);
    Bytes sro = MakeSubRqOptions();
    connection.Subrq(Subscription, ActionPublication, sro);
    Bytes status = MakeStatus(2);
    const Bytes filled = FilledStatus();
    connection.Stat(0, status, {}, &filled);

    Bytes od = MakeObjectDesc("SAMPLE.ALIAS");
    connection.Open(od, OpenInputShared, AliasQueue, {}, "SAMPLE.QUEUE");
    Bytes cbd = MakeCallbackDesc("SampleConsumer", ConsumerMessageType, ConsumerStartCall);
    Bytes md = MakeMsgDesc();
    Bytes gmo = MakeGetOptions(4, GmoWait, 5000);
    connection.Cb(ZKOP_REGISTER, cbd, AliasQueue, &md, &gmo);
    Bytes ctlo = MakeCtlOptions();
    connection.Ctl(ZKOP_START, ctlo);

    // The start call passes no descriptor, options or message. The loop then adds one callback per
    // message with the default CallType, so 3 messages give 4 callbacks, as the report line
    // counts.
    CallbackCall start;
    start.CallType = CallStart;
    start.Hobj = AliasQueue;
    Bytes startContext = MakeCallbackContext(start);
    connection.Callback(nullptr, nullptr, nullptr, startContext);
    for (int i = 1; i <= messages; ++i) {
        Bytes message = MakeText("Sample message " + std::to_string(i));
        Bytes delivered = MakeMsgDesc();
        Bytes deliveredOptions = DeliveredOptions();
        CallbackCall call;
        call.Hobj = AliasQueue;
        // DataLength equals BufferLength, so each callback delivers the whole message.
        call.DataLength = static_cast<ZkInt>(message.size());
        call.BufferLength = static_cast<ZkInt>(message.size());
        Bytes context = MakeCallbackContext(call);
        connection.Callback(&delivered, &deliveredOptions, &message, context);
    }

    // Teardown reverses the setup: stop, deregister, close the alias, then close the subscription
    // with CloseRemoveSub.
    connection.Ctl(ZKOP_STOP, ctlo);
    connection.Cb(ZKOP_DEREGISTER, cbd, AliasQueue, nullptr, nullptr);
    connection.Close(AliasQueue, 0);
    connection.Close(Subscription, CloseRemoveSub);
    return "subscriber: subscribe, request, status, open, register, start, " + std::to_string(messages + 1) +
           " callbacks, stop, deregister, close, close\n";
}

std::string RunTransaction(Connection& connection) {
    const char* xaInfo = "qmname=QM1,tpm=sample";
    constexpr ZkInt Rmid = 1;
    // Every XA call names the same Rmid and expects XA_OK.
    connection.XaOpenClose(ZKXF_XAOPEN, xaInfo, Rmid, TMNOFLAGS, XA_OK);
    Bytes xid = MakeXid(0x5A4B, "SAMPLE-TX-0001", "BR01");
    connection.XaUow(ZKXF_XASTART, xid, Rmid, TMNOFLAGS, XA_OK);
    Bytes od = MakeObjectDesc("SAMPLE.QUEUE");
    connection.Open(od, OpenOutput, TransactionQueue);
    Bytes md = MakeMsgDesc();
    Bytes pmo = MakePutOptions();
    // The put is under syncpoint, so it belongs to the unit of work between xa_start and
    // xa_commit.
    ZkSetInt32(pmo.data(), ZkPmo::Options, PmoSyncpoint);
    Bytes data = MakeText("Sample message under a transaction manager");
    connection.Put(TransactionQueue, md, pmo, data);
    connection.Close(TransactionQueue, 0);
    connection.XaUow(ZKXF_XAEND, xid, Rmid, TMSUCCESS, XA_OK);
    connection.XaUow(ZKXF_XAPREPARE, xid, Rmid, TMNOFLAGS, XA_OK);
    connection.XaUow(ZKXF_XACOMMIT, xid, Rmid, TMNOFLAGS, XA_OK);
    // The buffer has room for three XIDs of this size, the count passed is 3, and 0 is the result
    // expected. The start and end flags together make it a single scan.
    Bytes recovered(3 * xid.size(), 0);
    connection.XaRecover(recovered, 3, Rmid, TMSTARTRSCAN | TMENDRSCAN, 0);
    connection.XaOpenClose(ZKXF_XACLOSE, xaInfo, Rmid, TMNOFLAGS, XA_OK);
    return "transaction: xa_open, xa_start, open, put, close, xa_end, xa_prepare, xa_commit, xa_recover, "
           "xa_close\n";
}

}  // namespace zksim
