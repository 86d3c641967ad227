// zksim: a simulated queue manager that loads an API exit library the way
// the queue manager does (by file name and entry-point name, from an
// ApiExitLocal stanza), lets the exit register its functions, and drives
// application calls through them.
//
// Every call checks that the exit changed none of the application's
// arguments: the exit parameters, the exit context and every value or
// structure passed (only the start-up may set its responses and the
// chain-area pointer).
#ifndef ZKSIM_H
#define ZKSIM_H

#include <cstdint>
#include <string>
#include <vector>

#include "zkExit.h"

namespace zksim {

using Bytes = std::vector<unsigned char>;

// ---- configuration -----------------------------------------------------------
struct ExitStanza {
    std::string Name;
    std::string Function;
    std::string Module;
    std::string Data;
};

// Reads the first ApiExitLocal stanza of a "qm.ini"-style file. Refuses a
// stanza without Function or Module, and a Data value longer than the 32
// characters of the exit data.
bool ReadApiExitLocal(const std::string& path, ExitStanza* stanza, std::string* error);
bool ParseApiExitLocal(const std::string& text, ExitStanza* stanza, std::string* error);

// ---- the loaded exit ------------------------------------------------------------
class ExitLibrary {
public:
    ExitLibrary() = default;
    ~ExitLibrary();
    ExitLibrary(const ExitLibrary&) = delete;
    ExitLibrary& operator=(const ExitLibrary&) = delete;

    // dlopen of the stanza's Module and lookup of its Function.
    bool Load(const ExitStanza& stanza, std::string* error);
    const ExitStanza& Stanza() const { return stanza_; }
    ZkInitExitFn Entry() const { return entry_; }

private:
    ExitStanza stanza_;
    void* handle_ = nullptr;
    ZkInitExitFn entry_ = nullptr;
};

// ---- one connection ---------------------------------------------------------------
struct Identity {
    std::string QMgrName = "QM1";
    std::string ApplName = "/opt/app/bin/sampleapp";
    ZkInt ApplType = 6;
    ZkInt Environment = 1;
    ZkInt ApiCallerType = 1;
    std::string UserId = "appuser";
    std::string ConnectionName;
    std::uint32_t ProcessId = 0;  // 0: the real process id
    std::uint32_t ThreadId = 0;   // 0: the real thread id at Start
};

struct Faults {
    int FailRegistration = 0;         // the Nth registration call (from 1) fails
    bool BadTableEyeCatcher = false;  // the entry-point table lacks "IEP "
    bool NullHconfig = false;
};

struct Registration {
    ZkInt ExitReason;
    ZkInt Function;
    ZkExitFunction Address;
    bool WithOptions;
};

// What the simulated queue manager answers for a call.
struct Result {
    ZkInt CompCode = ZKCC_OK;
    ZkInt Reason = ZKRC_NONE;
};

class Connection;

// The entry-point table that Hconfig points to, followed by its owner (the
// table is the first member, so Hconfig is also the record's address).
struct HostTable {
    alignas(8) unsigned char Bytes[ZkIep::Length];
    Connection* Owner;
};

class Connection {
public:
    Connection(const ExitLibrary& exit, const Identity& identity, ZkInt axpVersion = 2, const Faults& faults = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The initialization call. Returns the exit response. A failed
    // start-up ends the connection: the termination function, when one was
    // registered, is called at once.
    ZkInt Start();
    // The termination call (once; the destructor calls it when needed).
    void End();

    // The responses of the initialization call.
    ZkInt ExitResponse() const { return startResponse_; }
    ZkInt ExitResponse2() const { return startResponse2_; }
    void* ChainArea() const;
    ZkInt InitCompCode() const { return initCompCode_; }
    ZkInt InitReason() const { return initReason_; }
    const std::vector<Registration>& Registrations() const { return registrations_; }
    bool IsRegistered(ZkInt exitReason, ZkInt function) const;
    // Arguments that an exit function changed, one text per change.
    const std::vector<std::string>& Violations() const { return violations_; }

    // ---- verbs: before function, the queue manager's work, after function.
    void Conn(const std::string& qmgrName, Bytes* connectOptions, bool connx, const Result& result = {},
              ZkInt hconn = 0x01000001);
    void Disc(const Result& result = {});
    void Begin(Bytes* beginOptions, const Result& result = {});
    void Cmit(const Result& result = {});
    void Back(const Result& result = {});
    // resolvedName: the object name that the queue manager returns in the
    // object descriptor (empty: unchanged).
    void Open(Bytes& objectDesc, ZkInt options, ZkInt hobj, const Result& result = {},
              const std::string& resolvedName = "");
    void Close(ZkInt hobj, ZkInt options, const Result& result = {});
    void Put(ZkInt hobj, Bytes& msgDesc, Bytes& putOptions, Bytes& buffer, const Result& result = {});
    void Put1(Bytes& objectDesc, Bytes& msgDesc, Bytes& putOptions, Bytes& buffer, const Result& result = {});
    // message: the data the queue manager delivers (cut to bufferLength;
    // the data length is the whole message's).
    void Get(ZkInt hobj, Bytes& msgDesc, Bytes& getOptions, ZkInt bufferLength, const Bytes& message,
             const Result& result = {});
    void Inq(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
             const std::string& charAttrs, const Result& result = {});
    void Set(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
             const std::string& charAttrs, const Result& result = {});
    void Stat(ZkInt type, Bytes& status, const Result& result = {});
    void Sub(Bytes& subDesc, ZkInt hobj, ZkInt hsub, const Result& result = {});
    void Subrq(ZkInt hsub, ZkInt action, Bytes& requestOptions, const Result& result = {});
    void Ctl(ZkInt operation, Bytes& controlOptions, const Result& result = {});
    void Cb(ZkInt operation, Bytes& callbackDesc, ZkInt hobj, Bytes& msgDesc, Bytes& getOptions,
            const Result& result = {});
    void Callback(Bytes& msgDesc, Bytes& getOptions, Bytes& buffer, Bytes& context);
    // XA calls: function is the XA function code; the return value is the
    // transaction manager's result.
    void XaOpenClose(ZkInt function, const std::string& xaInfo, ZkInt rmid, ZkInt flags, ZkInt returnValue);
    void XaUow(ZkInt function, Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue);
    void XaRecover(Bytes& xids, ZkInt count, ZkInt rmid, ZkInt flags, ZkInt returnValue);
    void XaComplete(ZkInt handle, ZkInt rmid, ZkInt flags, ZkInt returnValue);
    void AxReg(Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue);
    void AxUnreg(ZkInt rmid, ZkInt flags, ZkInt returnValue);

    // The registration call, reached through the entry-point table.
    void Register(ZkInt exitReason, ZkInt function, ZkExitFunction address, void* options, ZkInt* pCompCode,
                  ZkInt* pReason);

    ZKAXP* ExitParms() { return reinterpret_cast<ZKAXP*>(axp_); }
    ZKAXC* ExitContext() { return reinterpret_cast<ZKAXC*>(axc_); }

private:
    class Watch;
    template <typename Fn, typename... Args>
    void CallExit(ZkInt exitReason, ZkInt function, Watch& watch, Args... args);
    ZkExitFunction Find(ZkInt exitReason, ZkInt function) const;
    void SetCall(ZkInt exitReason, ZkInt function);
    void DriveInqSet(ZkInt function, ZkInt hobj, const std::vector<ZkInt>& selectors,
                     const std::vector<ZkInt>& intAttrs, const std::string& charAttrs, const Result& result);
    void DriveXaUow(ZkInt function, Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue);

    const ExitLibrary& exit_;
    Identity identity_;
    Faults faults_;
    int registrationCalls_ = 0;
    bool started_ = false;
    bool ended_ = false;
    ZkInt hconn_ = 0;
    ZkInt initCompCode_ = 0;
    ZkInt startResponse_ = 0;
    ZkInt startResponse2_ = 0;
    ZkInt initReason_ = 0;
    alignas(8) unsigned char axp_[ZkAxp::Length] = {};
    alignas(8) unsigned char axc_[ZkAxc::Length] = {};
    HostTable table_ = {};
    std::vector<Registration> registrations_;
    std::vector<std::string> violations_;
};

// ---- structure images for the verbs ------------------------------------------------
Bytes MakeMsgDesc(ZkInt version = 2, const std::string& format = "ZKSTR   ");
Bytes MakePutOptions(ZkInt version = 3);
Bytes MakeGetOptions(ZkInt version = 4, ZkInt options = 0, ZkInt waitInterval = 0);
Bytes MakeObjectDesc(const std::string& objectName, ZkInt objectType = 1, ZkInt version = 4);
Bytes MakeConnectOptions(ZkInt version = 5);
Bytes MakeBeginOptions();
Bytes MakeText(const std::string& text);

// ---- the built-in sample application ----------------------------------------------
// Connect, open, put, get, close, disconnect, on one connection; returns
// the number of violations seen (or -1 when the start-up failed).
int RunSampleApplication(const ExitLibrary& exit, const Identity& identity, int messages, std::string* report);

}  // namespace zksim

#endif
