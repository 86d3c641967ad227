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

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zkExit.h"
#include "zkloader.h"

namespace zksim {

using Bytes = std::vector<unsigned char>;

// ---- one connection ---------------------------------------------------------------
struct Identity {
    std::string QMgrName = "QM1";
#if defined(_WIN32)
    std::string ApplName = "C:\\apps\\sampleapp.exe";
    ZkInt ApplType = 11;  // Windows
#else
    std::string ApplName = "/opt/app/bin/sampleapp";
    ZkInt ApplType = 6;  // UNIX
#endif
    // A local application's: neither a channel agent, the command server
    // nor another of the queue manager's own environments (0 "OTHER").
    ZkInt Environment = 0;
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
    bool NullRegistrationSlot = false;  // the table's registration slot is null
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
    // Whether every call checks that the exit left the arguments alone (on
    // by default; the benchmark turns it off to time the exit alone).
    void SetArgumentCheck(bool check) { checkArguments_ = check; }
    // A gate, when given, is held around every call into the exit, as an
    // application that lets one exit call run at a time across its threads
    // does (a process using the single-thread builds must); connections of
    // several threads share it. Null (the default): none.
    void SetCallGate(std::mutex* gate) { gate_ = gate; }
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
    // the data length is the whole message's); messageDesc: the message's
    // descriptor, copied over msgDesc as far as that reaches (none: msgDesc
    // stays as it is).
    void Get(ZkInt hobj, Bytes& msgDesc, Bytes& getOptions, ZkInt bufferLength, const Bytes& message,
             const Result& result = {}, const Bytes* messageDesc = nullptr);
    // intAttrs and charAttrs: what the queue manager returns (here passed
    // in place already, for tests of what the exit shows).
    void Inq(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
             const std::string& charAttrs, const Result& result = {});
    // The queue manager answers this inquire from its table of queue
    // attributes (see QueueAttributes): integer values in the order of the
    // integer selectors, character values one after the other, each as many
    // as the counts make room for; the queue name is that of the open
    // handle. A selector it does not know fails the call with
    // ZKRC_SELECTOR_ERROR and leaves the arrays as passed. The arrays start
    // blank (zero bytes and blanks), as an application passes them.
    void Inq(ZkInt hobj, const std::vector<ZkInt>& selectors, ZkInt intAttrCount, ZkInt charAttrLength,
             const Result& result = {});
    void Set(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
             const std::string& charAttrs, const Result& result = {});
    // filled: what the queue manager writes into the status structure
    // (null: it stays as passed).
    void Stat(ZkInt type, Bytes& status, const Result& result = {}, const Bytes* filled = nullptr);
    void Sub(Bytes& subDesc, ZkInt hobj, ZkInt hsub, const Result& result = {});
    void Subrq(ZkInt hsub, ZkInt action, Bytes& requestOptions, const Result& result = {});
    void Ctl(ZkInt operation, Bytes& controlOptions, const Result& result = {});
    // A null descriptor or get-message options pass a null pointer.
    void Cb(ZkInt operation, Bytes& callbackDesc, ZkInt hobj, Bytes* msgDesc, Bytes* getOptions,
            const Result& result = {});
    // The queue manager calls a registered consumer: null structures pass
    // null pointers (a start or stop call carries no message).
    void Callback(Bytes* msgDesc, Bytes* getOptions, Bytes* buffer, Bytes& context);
    // XA calls: function is the XA function code; the return value is the
    // transaction manager's result. A null xaInfo passes a null string
    // pointer.
    void XaOpenClose(ZkInt function, const char* xaInfo, ZkInt rmid, ZkInt flags, ZkInt returnValue);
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

    // The connection handle the verbs pass (Conn sets it too).
    void SetHconn(ZkInt hconn) { hconn_ = hconn; }
    ZkInt* HconnAddress() { return &hconn_; }

    // Called just before each exit function of a verb, with its exit reason
    // and function: lets a test look at or prepare the exit's state between
    // the steps of one call (say, between a get's before call and its data
    // conversion). Null: none.
    using ExitCallHook = std::function<void(ZkInt exitReason, ZkInt function)>;
    void SetExitCallHook(ExitCallHook hook) { hook_ = std::move(hook); }

    // Called inside each verb between its before and its after function,
    // once the queue manager has done the call's work, with the verb's
    // function: lets a test have the queue manager make calls of its own
    // there, as it calls ax_reg and ax_unreg while an application's call
    // is in progress under dynamic registration. The after function then
    // gets the exit parameters of its own call, as the queue manager
    // passes them. The calls the hook makes do not call it again. Null:
    // none.
    using InCallHook = std::function<void(ZkInt function)>;
    void SetInCallHook(InCallHook hook) { inCallHook_ = std::move(hook); }

    // Calls the before function and then the after function registered for
    // a verb with exactly the arguments given, null addresses and lengths
    // that do not fit the data included, with no work of the queue manager
    // in between: for calls that a real queue manager refuses but whose
    // before and after calls an exit still sees. Fn is the verb's exit
    // function type. Only a change of the exit parameters or the exit
    // context is noted as a violation; the caller checks its own arguments.
    template <typename Fn, typename... Args>
    void CallAsPassed(ZkInt function, Args... args) {
        for (ZkInt exitReason : {ZKXR_BEFORE, ZKXR_AFTER}) {
            ZkExitFunction address = Find(exitReason, function);
            if (address == nullptr) {
                continue;
            }
            SetCall(exitReason, function);
            if (hook_) {
                hook_(exitReason, function);
            }
            const std::vector<unsigned char> axp(axp_, axp_ + sizeof axp_);
            const std::vector<unsigned char> axc(axc_, axc_ + sizeof axc_);
            {
                const std::unique_lock<std::mutex> hold = HoldGate(gate_);
                reinterpret_cast<Fn>(address)(ExitParms(), ExitContext(), args...);
            }
            if (!std::equal(axp.begin(), axp.end(), axp_) || !std::equal(axc.begin(), axc.end(), axc_)) {
                violations_.push_back("function " + std::to_string(function) +
                                      " changed the exit parameters or context");
            }
        }
    }

private:
    class Watch;
    template <typename Fn, typename... Args>
    void CallExit(ZkInt exitReason, ZkInt function, Watch& watch, Args... args);
    // The before function, the queue manager's work, the after function.
    template <typename Fn, typename Work, typename... Args>
    void Drive(ZkInt function, Watch& watch, Work work, Args... args);
    ZkExitFunction Find(ZkInt exitReason, ZkInt function) const;
    void RunInCallHook(ZkInt function);
    void SetCall(ZkInt exitReason, ZkInt function);
    void DriveInqSet(ZkInt function, ZkInt hobj, const std::vector<ZkInt>& selectors,
                     const std::vector<ZkInt>& intAttrs, const std::string& charAttrs, const Result& result,
                     bool answerFromTable = false);
    void DriveXaUow(ZkInt function, Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue);

    const ExitLibrary& exit_;
    Identity identity_;
    Faults faults_;
    int registrationCalls_ = 0;
    bool checkArguments_ = true;
    std::mutex* gate_ = nullptr;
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
    static constexpr ZkInt MaxExitReason = 3;
    static constexpr ZkInt MaxFunction = 35;
    ZkExitFunction dispatch_[MaxExitReason][MaxFunction + 1] = {};
    std::vector<std::string> violations_;
    ExitCallHook hook_;
    InCallHook inCallHook_;
    bool inCallHookRunning_ = false;
    std::vector<std::pair<ZkInt, std::string>> openNames_;  // object name of each open handle
};

// One row of the queue attributes that the simulated queue manager
// answers an inquire with: an integer selector (below 2001) with its
// value, or a character selector with its value and field length.
struct QueueAttribute {
    ZkInt Selector;
    ZkInt IntValue;
    const char* CharValue;
    std::size_t CharLength;
};
extern const QueueAttribute QueueAttributes[];
extern const std::size_t QueueAttributeCount;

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
// the number of violations seen (or -1 when the start-up failed). A gate,
// when given, is held around every call into the exit (see SetCallGate).
int RunSampleApplication(const ExitLibrary& exit, const Identity& identity, int messages, std::string* report,
                         std::mutex* gate = nullptr);

// ---- connect options with what hangs from them ----------------------------------
// A client channel definition of the given version, as long as that
// version's layout, its coded fields set to values the queue manager
// takes, with Password and RemotePassword (version 2 and later)
// blank-padded from the texts given.
Bytes MakeChannelDefinition(ZkInt version, const std::string& password = "", const std::string& remotePassword = "");
// TLS configuration options without authentication information records.
Bytes MakeTlsOptions(ZkInt version);
// An authentication information record (CRL_LDAP) with its LDAPPassword
// blank-padded from the text given.
Bytes MakeAuthInfoRecord(ZkInt version, const std::string& ldapPassword = "");
// Connection security parameters (user id and password) without the user
// id and password they locate.
Bytes MakeSecurityParms(ZkInt version = 1);

struct AuthInfo {
    ZkInt Version = 1;
    std::string LdapPassword;
    std::string LdapUserName;  // none when empty
};

// Each of these appends a structure to the image of the connect options
// (of a version that has the fields) and locates it by its offset field,
// so that one image holds every byte that an exit can read and zksim
// watches all of it.
void AttachChannelDefinition(Bytes& connectOptions, const Bytes& channelDefinition);
// The TLS options, then their records one after the other, then the LDAP
// user names, each located from the start of its record.
void AttachTlsOptions(Bytes& connectOptions, ZkInt version, const std::vector<AuthInfo>& records);
// The security parameters, then the user id and password they locate.
void AttachSecurityParms(Bytes& connectOptions, const std::string& userId, const std::string& password);

}  // namespace zksim

#endif
