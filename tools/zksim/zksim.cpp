/*
 * Simulates the queue manager's side of an API exit for one connection. Connection fills the exit
 * parameter and context structures, then calls the loaded library's entry point at Start so the
 * exit can register functions through the table's registration call. Each verb then calls the
 * registered before function, does the simulated work, runs the optional in-call hook and calls
 * the after function. A Watch wraps every exit call: it snapshots each region the exit can reach
 * and records a violation string for any region the exit changed. Free functions build zeroed
 * structure images, answer inquires from a fixed attribute table, attach channel, TLS and security
 * parts behind connect options at 8-byte boundaries, and run a scripted sample application whose
 * violation count is its result. Start must come before the verbs, and End runs the termination
 * function once, whether from an explicit call or from the destructor.
 */
#include "zksim.h"

#include "zkStructures.h"
#include "zksim_messages.h"
#include "zksim_v7.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <sstream>

namespace zksim {

namespace {

// Writes text into a fixed-width character field of a structure image; it is a thin wrapper over
// ZkSetChars that takes a std::string.
void PutPadded(unsigned char* image, std::size_t offset, const std::string& text, std::size_t width) {
    ZkSetChars(image, offset, text.c_str(), width);
}

// Names the exit reason in violation messages; any value other than before or after is reported as
// "connection".
const char* ReasonName(ZkInt exitReason) {
    switch (exitReason) {
        case ZKXR_BEFORE:
            return "before";
        case ZKXR_AFTER:
            return "after";
        default:
            return "connection";
    }
}

// The registration call as the entry-point table offers it.
void TableXepCall(void* hconfig, ZkInt exitReason, ZkInt function, ZkExitFunction address, void* options,
                  ZkInt* pCompCode, ZkInt* pReason) {
    // The hconfig handed to the exit points at table_.Bytes, so the call recovers the owning
    // Connection through the Owner field that the constructor stores beside it, and forwards the
    // registration there.
    Connection* owner = reinterpret_cast<HostTable*>(hconfig)->Owner;
    owner->Register(exitReason, function, address, options, pCompCode, pReason);
}

}  // namespace

// ---- argument watch ------------------------------------------------------------------------

// Copies of every region an exit function can reach, compared after it
// returns.
class Connection::Watch {
public:
    // Every Watch takes this flag from checkArguments_; when it is false, no region is ever added,
    // so Take and Check do nothing.
    explicit Watch(bool enabled) : enabled_(enabled) {}
    // Regions that are null or empty are skipped. A region with the same address and length as one
    // already watched is ignored, so the first name given to it is the one reported.
    void Add(const char* name, const void* data, std::size_t length) {
        if (!enabled_ || data == nullptr || length == 0) {
            return;
        }
        for (const Region& region : regions_) {
            if (region.Data == data && region.Length == length) {
                return;
            }
        }
        regions_.push_back({name, data, length, {}});
    }
    // Snapshots every region. CallExit runs this just before each exit call, so changes the
    // simulated work makes between the before and after calls are not counted; only the exit's own
    // changes are.
    void Take() {
        for (Region& region : regions_) {
            const auto* bytes = static_cast<const unsigned char*>(region.Data);
            region.Copy.assign(bytes, bytes + region.Length);
        }
    }
    // Watches a single argument variable in place, such as a handle or a length, by its address
    // and size.
    template <typename T>
    void Value(const char* name, const T& value) {
        Add(name, &value, sizeof value);
    }
    // A structure and the pointer to it that the call passes.
    void Image(const char* name, void* const& pointer, const Bytes& image) {
        // Watches both the pointer variable whose address the exit receives and the structure it
        // points to, so the exit is caught whether it redirects the pointer or writes into the
        // structure.
        if (enabled_) {
            // The name is kept in a deque because push_back on a deque leaves earlier elements
            // where they are, so c_str pointers already stored in regions_ stay valid.
            pointerNames_.push_back(std::string(name) + " pointer");
            Add(pointerNames_.back().c_str(), &pointer, sizeof pointer);
            Add(name, image.data(), image.size());
        }
    }
    // A structure that may be missing: its pointer is watched all the same.
    void Image(const char* name, void* const& pointer, const Bytes* image) {
        // With no image, only the pointer variable is watched. The pointer is null then, as DataOf
        // returns, and the exit must leave it null.
        if (image != nullptr) {
            Image(name, pointer, *image);
        } else if (enabled_) {
            pointerNames_.push_back(std::string(name) + " pointer");
            Add(pointerNames_.back().c_str(), &pointer, sizeof pointer);
        }
    }
    // The completion and reason codes are watched too: the exit receives their addresses but may
    // not change them.
    void Results(const ZkInt& compCode, const ZkInt& reason) {
        Value("CompCode", compCode);
        Value("Reason", reason);
    }
    // Compares each live region with its snapshot byte for byte and adds one message per changed
    // region, for example "function 2 (before) changed the exit parameters".
    void Check(const char* function, std::vector<std::string>* violations) const {
        for (const Region& region : regions_) {
            if (std::memcmp(region.Copy.data(), region.Data, region.Length) != 0) {
                violations->push_back(std::string(function) + " changed " + region.Name);
            }
        }
    }
    // Skips building the message prefix when nothing is watched, as is the case whenever argument
    // checking is off.
    void Check(ZkInt exitReason, ZkInt function, std::vector<std::string>* violations) const {
        if (!regions_.empty()) {
            std::string name = "function " + std::to_string(function) + " (" + ReasonName(exitReason) + ")";
            Check(name.c_str(), violations);
        }
    }

private:
    // Name is not owned: it points at a string literal or at an entry of pointerNames_, both of
    // which live at least as long as the Watch.
    struct Region {
        const char* Name;
        const void* Data;
        std::size_t Length;
        Bytes Copy;
    };
    bool enabled_;
    std::vector<Region> regions_;
    std::deque<std::string> pointerNames_;  // stable addresses for Region names
};

// ---- one connection ------------------------------------------------------------------------

Connection::Connection(const ExitLibrary& exit, const Identity& identity, ZkInt axpVersion, const Faults& faults)
    : exit_(exit), identity_(identity), faults_(faults) {
    // Fills the exit parameter block once. SetCall later rewrites only the reason, function and
    // the two responses, so every other field here stays fixed for the life of the connection, and
    // Start checks that the entry point leaves it unchanged.
    std::memcpy(axp_ + ZkAxp::StrucId, "AXP ", 4);
    ZkSetInt32(axp_, ZkAxp::Version, axpVersion);
    ZkSetInt32(axp_, ZkAxp::ExitId, 1);
    ZkSetInt32(axp_, ZkAxp::APICallerType, identity.ApiCallerType);
    PutPadded(axp_, ZkAxp::ExitData, exit.Stanza().Data, ZkAxp::ExitDataLength);
    PutPadded(axp_, ZkAxp::ExitInfoName, exit.Stanza().Name, ZkAxp::ExitInfoNameLength);
    // The problem-determination area is set to 48 blank characters.
    PutPadded(axp_, ZkAxp::ExitPDArea, "", 48);
    PutPadded(axp_, ZkAxp::QMgrName, identity.QMgrName, ZkAxp::QMgrNameLength);

    // The fault switches let a test hand the exit a damaged interface table: a wrong eye-catcher,
    // a null registration slot or a null hconfig in place of the table.
    std::memcpy(table_.Bytes + ZkIep::StrucId, faults.BadTableEyeCatcher ? "XXXX" : "IEP ", 4);
    ZkSetFunction<ZkXepCallFn>(table_.Bytes, ZkIep::XepCall, faults.NullRegistrationSlot ? nullptr : TableXepCall);
    table_.Owner = this;
    ZkSetPointer(axp_, ZkAxp::Hconfig, faults.NullHconfig ? nullptr : table_.Bytes);

    // The context block gets its identity fields here; the process and thread ids are filled in at
    // Start.
    std::memcpy(axc_ + ZkAxc::StrucId, "AXC ", 4);
    ZkSetInt32(axc_, ZkAxc::Version, 2);
    ZkSetInt32(axc_, ZkAxc::Environment, identity.Environment);
    PutPadded(axc_, ZkAxc::UserId, identity.UserId, ZkAxc::UserIdLength);
    PutPadded(axc_, ZkAxc::ConnectionName, identity.ConnectionName, ZkAxc::ConnectionNameLength);
    PutPadded(axc_, ZkAxc::ApplName, identity.ApplName, ZkAxc::ApplNameLength);
    ZkSetInt32(axc_, ZkAxc::ApplType, identity.ApplType);
}

// Runs termination only for a connection that was started and not already ended, so an unstarted
// connection never calls into the exit.
Connection::~Connection() {
    if (started_ && !ended_) {
        End();
    }
}

// Returns the exit's primary response from the initialization call, or failure when the library
// was not loaded. A failed start also runs termination at once.
ZkInt Connection::Start() {
    // An exit library that could not be loaded has no entry point: the
    // connection is refused, as the queue manager refuses one whose exit
    // it cannot load, instead of calling through a null address.
    if (exit_.Entry() == nullptr) {
        violations_.push_back("no exit entry point: the library was not loaded");
        return ZKXCC_FAILED;
    }
    // A zero id in the identity means "use the host's own", so a test can pin the ids while the
    // sample uses real ones.
    std::uint32_t processId = identity_.ProcessId != 0 ? identity_.ProcessId : HostProcessId();
    std::uint32_t threadId = identity_.ThreadId != 0 ? identity_.ThreadId : HostThreadId();
    ZkSetInt32(axc_, ZkAxc::ProcessId, static_cast<ZkInt>(processId));
    ZkSetInt32(axc_, ZkAxc::ThreadId, static_cast<ZkInt>(threadId));
    // The initialization call sets the connection reason and the init function in the parameters
    // before the entry point is called.
    SetCall(ZKXR_CONNECTION, ZKXF_INIT);
    // started_ is set before the call, so the destructor will run termination even if the entry
    // point itself fails.
    started_ = true;
    initCompCode_ = ZKCC_OK;
    initReason_ = ZKRC_NONE;

    // Only the responses and the chain-area pointer may change.
    Watch watch(checkArguments_);
    // The parameter block is compared by hand rather than with a Watch, because the exit may
    // legitimately write its responses and chain-area pointer. Those bytes are copied from the
    // before image into the after image, so only the other bytes can differ.
    unsigned char before[ZkAxp::Length];
    std::memcpy(before, axp_, sizeof before);
    // The context block may not change at all during initialization.
    watch.Add("the exit context", axc_, sizeof axc_);
    watch.Take();
    {
        const std::unique_lock<std::mutex> hold = HoldGate(gate_);
        // The entry point is called directly rather than through Find, since nothing is registered
        // yet; it registers its functions through TableXepCall during this call. The lock from
        // HoldGate is held only for the duration of the call.
        exit_.Entry()(ExitParms(), ExitContext(), &initCompCode_, &initReason_);
    }
    watch.Check(exit_.Stanza().Function.c_str(), &violations_);
    unsigned char after[ZkAxp::Length];
    std::memcpy(after, axp_, sizeof after);
    // Both responses are 4-byte integers.
    for (std::size_t offset : {ZkAxp::ExitResponse, ZkAxp::ExitResponse2}) {
        std::memcpy(after + offset, before + offset, 4);
    }
    std::memcpy(after + ZkAxp::ExitChainAreaPtr, before + ZkAxp::ExitChainAreaPtr, kZkPointerSize);
    if (std::memcmp(before, after, sizeof before) != 0) {
        violations_.push_back(exit_.Stanza().Function + " changed the exit parameters");
    }
    // The responses are read after the masking, so the values the exit actually wrote are what
    // Start returns.
    startResponse_ = ZkGetInt32(axp_, ZkAxp::ExitResponse);
    startResponse2_ = ZkGetInt32(axp_, ZkAxp::ExitResponse2);
    if (startResponse_ == ZKXCC_FAILED) {
        End();
    }
    return startResponse_;
}

// ended_ is set before the termination call, so a second End, or the destructor, does nothing even
// if termination itself is re-entered.
void Connection::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    Watch watch(checkArguments_);
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    // CallExit returns without a call when no termination function is registered.
    CallExit<ZkInitExitFn>(ZKXR_CONNECTION, ZKXF_TERM, watch, &compCode, &reason);
}

void* Connection::ChainArea() const {
    // Reads the chain-area pointer the exit stored in the parameter block.
    return ZkGetPointer(axp_, ZkAxp::ExitChainAreaPtr);
}

// Answers from the dispatch table. A registration with an out-of-range reason or function is kept
// in the list but is never dispatchable, so this returns false for it.
bool Connection::IsRegistered(ZkInt exitReason, ZkInt function) const {
    return Find(exitReason, function) != nullptr;
}

void Connection::Register(ZkInt exitReason, ZkInt function, ZkExitFunction address, void* options, ZkInt* pCompCode,
                          ZkInt* pReason) {
    // Counts every registration call. The one whose count equals FailRegistration is answered with
    // failure and records nothing, which lets a test fail, for example, the third registration.
    ++registrationCalls_;
    if (registrationCalls_ == faults_.FailRegistration) {
        *pCompCode = ZKCC_FAILED;
        *pReason = ZKRC_FUNCTION_ERROR;
        return;
    }
    *pCompCode = ZKCC_OK;
    *pReason = ZKRC_NONE;
    // Registering the same reason and function again replaces the earlier entry, so the list holds
    // at most one entry per pair. A null address clears the dispatch slot, which in effect
    // deregisters the function.
    auto same = [&](const Registration& r) { return r.ExitReason == exitReason && r.Function == function; };
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(), same), registrations_.end());
    registrations_.push_back({exitReason, function, address, options != nullptr});
    // Only pairs that fit the table reach dispatch_; for example, reason 1 with function 0 lands
    // in dispatch_[0][0].
    if (exitReason >= 1 && exitReason <= MaxExitReason && function >= 0 && function <= MaxFunction) {
        dispatch_[exitReason - 1][function] = address;
    }
}

ZkExitFunction Connection::Find(ZkInt exitReason, ZkInt function) const {
    // The queue manager dispatches through a table, not a search.
    if (exitReason < 1 || exitReason > MaxExitReason || function < 0 || function > MaxFunction) {
        // Out-of-range pairs are treated as not registered rather than indexing outside dispatch_.
        return nullptr;
    }
    return dispatch_[exitReason - 1][function];
}

// Each call starts with responses reset to OK and the default continuation, so a response from an
// earlier call never carries over into this one.
void Connection::SetCall(ZkInt exitReason, ZkInt function) {
    ZkSetInt32(axp_, ZkAxp::ExitReason, exitReason);
    ZkSetInt32(axp_, ZkAxp::Function, function);
    ZkSetInt32(axp_, ZkAxp::ExitResponse, ZKXCC_OK);
    ZkSetInt32(axp_, ZkAxp::ExitResponse2, ZKXR2_DEFAULT_CONTINUATION);
}

namespace {

// Copies the scripted completion and reason codes into the variables whose addresses the exit
// receives.
void Answer(const Result& result, ZkInt* compCode, ZkInt* reason) {
    *compCode = result.CompCode;
    *reason = result.Reason;
}

}  // namespace

// The order of one verb: the before function, the simulated work, the in-call hook, then the after
// function. The after function therefore sees the results the work wrote into the same argument
// variables.
template <typename Fn, typename Work, typename... Args>
void Connection::Drive(ZkInt function, Watch& watch, Work work, Args... args) {
    CallExit<Fn>(ZKXR_BEFORE, function, watch, args...);
    work();
    RunInCallHook(function);
    CallExit<Fn>(ZKXR_AFTER, function, watch, args...);
}

void Connection::RunInCallHook(ZkInt function) {
    // The running flag stops recursion: if the hook itself drives a verb on this connection, that
    // nested verb does not run the hook again.
    if (inCallHook_ && !inCallHookRunning_) {
        inCallHookRunning_ = true;
        inCallHook_(function);
        inCallHookRunning_ = false;
    }
}

template <typename Fn, typename... Args>
void Connection::CallExit(ZkInt exitReason, ZkInt function, Watch& watch, Args... args) {
    // An unregistered function is skipped entirely, with no watch snapshot and no hook call.
    ZkExitFunction address = Find(exitReason, function);
    if (address == nullptr) {
        return;
    }
    SetCall(exitReason, function);
    if (exitReason == ZKXR_CONNECTION && function == ZKXF_TERM) {
        // The termination function clears the chain-area pointer.
        constexpr std::size_t after = ZkAxp::ExitChainAreaPtr + kZkPointerSize;
        // For termination, the parameter block is watched as two regions that surround the
        // chain-area pointer, so the exit may clear that pointer but nothing else.
        watch.Add("the exit parameters", axp_, ZkAxp::ExitChainAreaPtr);
        watch.Add("the exit parameters", axp_ + after, sizeof axp_ - after);
    } else {
        watch.Add("the exit parameters", axp_, sizeof axp_);
    }
    watch.Add("the exit context", axc_, sizeof axc_);
    // The hook runs before Take, so whatever it changes in the structures becomes part of the
    // snapshot and is not reported as a violation.
    if (hook_) {
        hook_(exitReason, function);
    }
    watch.Take();
    {
        const std::unique_lock<std::mutex> hold = HoldGate(gate_);
        // address is stored as the generic exit function type and is cast to the verb's own
        // signature Fn, so the argument list passed must match what the exit registered for this
        // function.
        reinterpret_cast<Fn>(address)(ExitParms(), ExitContext(), args...);
    }
    // Checked after the lock is released; the messages go into violations_, which the sample
    // application reports.
    watch.Check(exitReason, function, &violations_);
}

// ---- verbs ----------------------------------------------------------------------------------------

void Connection::Conn(const std::string& qmgrName, Bytes* connectOptions, bool connx, const Result& result,
                      ZkInt hconn) {
    // The queue manager name is passed as a 48-byte padded field, not a C string.
    char name[48];
    ZkSetChars(name, 0, qmgrName.c_str(), sizeof name);
    void* options = connectOptions != nullptr ? connectOptions->data() : nullptr;
    // The handle starts at -1. The work sets it to hconn unless the result fails, and hconn_ keeps
    // that value for every later verb, including -1 after a failed connect.
    ZkInt handle = -1;
    ZkInt* pHandle = &handle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    ZkInt function = connx ? ZKXF_CONNX : ZKXF_CONN;
    Watch watch(checkArguments_);
    watch.Add("QMgrName", name, sizeof name);
    // The exit receives &options and &pHandle, so the pointer variables themselves are watched in
    // addition to what they point at.
    watch.Value("the connect options pointer", options);
    if (connectOptions != nullptr) {
        watch.Add("the connect options", connectOptions->data(), connectOptions->size());
    }
    watch.Value("Hconn", handle);
    watch.Value("the Hconn pointer", pHandle);
    watch.Results(compCode, reason);
    Drive<ZkConnExitFn>(
        function, watch,
        [&] {
            handle = result.CompCode == ZKCC_FAILED ? -1 : hconn;
            compCode = result.CompCode;
            reason = result.Reason;
            hconn_ = handle;
        },
        name, &options, &pHandle, &compCode, &reason);
}

void Connection::Disc(const Result& result) {
    // The exit sees a copy of the connection handle, which the work sets to -1 when the disconnect
    // succeeds; hconn_ itself is left unchanged.
    ZkInt handle = hconn_;
    ZkInt* pHandle = &handle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", handle);
    watch.Value("the Hconn pointer", pHandle);
    watch.Results(compCode, reason);
    Drive<ZkDiscExitFn>(
        ZKXF_DISC, watch,
        [&] {
            compCode = result.CompCode;
            reason = result.Reason;
            if (result.CompCode != ZKCC_FAILED) {
                handle = -1;
            }
        },
        &pHandle, &compCode, &reason);
}

void Connection::Begin(Bytes* beginOptions, const Result& result) {
    // A missing options image is passed as a null pointer, and only the pointer variable is
    // watched then.
    void* options = beginOptions != nullptr ? beginOptions->data() : nullptr;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("the begin options pointer", options);
    if (beginOptions != nullptr) {
        watch.Add("the begin options", beginOptions->data(), beginOptions->size());
    }
    watch.Results(compCode, reason);
    Drive<ZkBeginExitFn>(
        ZKXF_BEGIN, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &options, &compCode, &reason);
}

void Connection::Cmit(const Result& result) {
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Results(compCode, reason);
    Drive<ZkCmitExitFn>(
        ZKXF_CMIT, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &compCode, &reason);
}

void Connection::Back(const Result& result) {
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Results(compCode, reason);
    Drive<ZkBackExitFn>(
        ZKXF_BACK, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &compCode, &reason);
}

void Connection::Open(Bytes& objectDesc, ZkInt options, ZkInt hobj, const Result& result,
                      const std::string& resolvedName) {
    // The exit receives the address of od and may read or change the descriptor through it; only
    // the simulated work may rewrite the object name.
    void* od = objectDesc.data();
    ZkInt handle = -1;
    ZkInt* pHandle = &handle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the object descriptor", od, objectDesc);
    watch.Value("Options", options);
    watch.Value("Hobj", handle);
    watch.Value("the Hobj pointer", pHandle);
    watch.Results(compCode, reason);
    Drive<ZkOpenExitFn>(
        ZKXF_OPEN, watch,
        [&] {
            compCode = result.CompCode;
            reason = result.Reason;
            if (result.CompCode != ZKCC_FAILED) {
                handle = hobj;
                // A non-empty resolvedName replaces the object name before the after call, as a
                // queue manager reports the name it resolved.
                if (!resolvedName.empty()) {
                    ZkSetChars(objectDesc.data(), ZkOd::ObjectName, resolvedName.c_str(), ZkOd::ObjectNameLength);
                }
                // The recorded name stops at the first NUL and drops trailing blanks:
                // "SAMPLE.QUEUE" padded to 48 bytes becomes "SAMPLE.QUEUE". An all-blank name
                // becomes empty, because find_last_not_of returns npos and npos + 1 is 0.
                std::string name(reinterpret_cast<const char*>(objectDesc.data()) + ZkOd::ObjectName,
                                 ZkOd::ObjectNameLength);
                name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
                name.erase(name.find_last_not_of(' ') + 1);
                // The handle and name are recorded for inquires that ask for the queue name.
                // Entries are only ever added, and a later open with the same handle wins the
                // lookup.
                openNames_.emplace_back(hobj, name);
            }
        },
        &hconn_, &od, &options, &pHandle, &compCode, &reason);
}

void Connection::Close(ZkInt hobj, ZkInt options, const Result& result) {
    ZkInt handle = hobj;
    ZkInt* pHandle = &handle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Hobj", handle);
    watch.Value("the Hobj pointer", pHandle);
    watch.Value("Options", options);
    watch.Results(compCode, reason);
    Drive<ZkCloseExitFn>(
        ZKXF_CLOSE, watch,
        [&] {
            compCode = result.CompCode;
            reason = result.Reason;
            if (result.CompCode != ZKCC_FAILED) {
                // A successful close sets the exit's copy of the handle to 0, which the after
                // function sees.
                handle = 0;
            }
        },
        &hconn_, &pHandle, &options, &compCode, &reason);
}

void Connection::Put(ZkInt hobj, Bytes& msgDesc, Bytes& putOptions, Bytes& buffer, const Result& result) {
    void* md = msgDesc.data();
    void* pmo = putOptions.data();
    void* data = buffer.data();
    // The buffer length comes from the image's size, so the exit sees exactly the bytes that are
    // watched.
    ZkInt length = static_cast<ZkInt>(buffer.size());
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Hobj", hobj);
    watch.Image("the message descriptor", md, msgDesc);
    watch.Image("the put options", pmo, putOptions);
    watch.Value("BufferLength", length);
    watch.Image("the buffer", data, buffer);
    watch.Results(compCode, reason);
    Drive<ZkPutExitFn>(
        ZKXF_PUT, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &hobj, &md, &pmo, &length, &data,
        &compCode, &reason);
}

void Connection::Put1(Bytes& objectDesc, Bytes& msgDesc, Bytes& putOptions, Bytes& buffer, const Result& result) {
    void* od = objectDesc.data();
    void* md = msgDesc.data();
    void* pmo = putOptions.data();
    void* data = buffer.data();
    ZkInt length = static_cast<ZkInt>(buffer.size());
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the object descriptor", od, objectDesc);
    watch.Image("the message descriptor", md, msgDesc);
    watch.Image("the put options", pmo, putOptions);
    watch.Value("BufferLength", length);
    watch.Image("the buffer", data, buffer);
    watch.Results(compCode, reason);
    Drive<ZkPut1ExitFn>(
        ZKXF_PUT1, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &od, &md, &pmo, &length, &data,
        &compCode, &reason);
}

void Connection::Get(ZkInt hobj, Bytes& msgDesc, Bytes& getOptions, ZkInt bufferLength, const Bytes& message,
                     const Result& result, const Bytes* messageDesc) {
    // The buffer always has at least one byte, so that data() is a real region the watch can cover
    // even when BufferLength is zero or negative.
    Bytes buffer(static_cast<std::size_t>(std::max<ZkInt>(bufferLength, 1)), 0);
    void* md = msgDesc.data();
    void* gmo = getOptions.data();
    void* data = buffer.data();
    ZkInt length = bufferLength;
    ZkInt dataLength = 0;
    ZkInt* pDataLength = &dataLength;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Hobj", hobj);
    watch.Image("the message descriptor", md, msgDesc);
    watch.Image("the get options", gmo, getOptions);
    watch.Value("BufferLength", length);
    watch.Image("the buffer", data, buffer);
    watch.Value("DataLength", dataLength);
    watch.Value("the DataLength pointer", pDataLength);
    watch.Results(compCode, reason);
    // Get does not use Drive, because the queue manager makes a data-conversion call between the
    // simulated work and the after call.
    CallExit<ZkGetExitFn>(ZKXR_BEFORE, ZKXF_GET, watch, &hconn_, &hobj, &md, &gmo, &length, &data, &pDataLength,
                          &compCode, &reason);
    compCode = result.CompCode;
    reason = result.Reason;
    if (result.CompCode != ZKCC_FAILED) {
        // Copies at most BufferLength bytes, yet DataLength reports the whole message. For
        // example, a 1500-byte message into a 1024-byte buffer copies 1024 bytes and sets
        // DataLength to 1500.
        std::size_t copied = std::min(message.size(), static_cast<std::size_t>(std::max<ZkInt>(bufferLength, 0)));
        std::copy(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(copied), buffer.begin());
        dataLength = static_cast<ZkInt>(message.size());
        if (messageDesc != nullptr) {
            // The delivered descriptor overwrites the caller's one up to the shorter of the two
            // lengths.
            std::copy_n(messageDesc->begin(), std::min(messageDesc->size(), msgDesc.size()), msgDesc.begin());
        }
        // The message got is neither in a group nor a segment.
        if (getOptions.size() >= ZkGmo::SegmentStatus + 1) {
            // Both status bytes are blanked only when the get options are long enough to hold
            // them.
            getOptions[ZkGmo::GroupStatus] = ' ';
            getOptions[ZkGmo::SegmentStatus] = ' ';
        }
    }
    // The hook runs before the conversion call, unlike in Drive, where it runs just before the
    // after call.
    RunInCallHook(ZKXF_GET);
    // The queue manager offers a message it got for data conversion before
    // it completes the get; a failed get has no message to convert.
    if (compCode != ZKCC_FAILED) {
        // The conversion call goes to the function registered for data conversion with the before
        // reason, and receives the same arguments as the get.
        CallExit<ZkGetExitFn>(ZKXR_BEFORE, ZKXF_DATA_CONV_ON_GET, watch, &hconn_, &hobj, &md, &gmo, &length, &data,
                              &pDataLength, &compCode, &reason);
    }
    CallExit<ZkGetExitFn>(ZKXR_AFTER, ZKXF_GET, watch, &hconn_, &hobj, &md, &gmo, &length, &data, &pDataLength,
                          &compCode, &reason);
}

// ---- the queue attributes an inquire is answered with ------------------------------------

constexpr ZkInt QueueNameSelector = 2016;
// Every queue-name answer is padded or cut to this many characters.
constexpr std::size_t QueueNameLength = 48;
// Selectors below this value are integer attributes and take one slot in IntAttrs each; the rest
// are character attributes and take their CharLength in CharAttrs.
constexpr ZkInt FirstCharSelector = 2001;
// The reason given to an inquire whose selectors include one that the table lacks.
constexpr ZkInt SelectorError = 2067;

// Each row holds a selector, its integer value, and its character value with that value's length.
// The queue-name row has an empty value because the name comes from the open handle instead.
const QueueAttribute QueueAttributes[] = {
    {2, 819, nullptr, 0},             // CODED_CHAR_SET_ID
    {3, 0, nullptr, 0},               // CURRENT_Q_DEPTH
    {5, 0, nullptr, 0},               // DEF_PERSISTENCE: not persistent
    {9, 0, nullptr, 0},               // INHIBIT_GET: allowed
    {10, 0, nullptr, 0},              // INHIBIT_PUT: allowed
    {13, 4194304, nullptr, 0},        // MAX_MSG_LENGTH
    {15, 5000, nullptr, 0},           // MAX_Q_DEPTH
    {17, 1, nullptr, 0},              // OPEN_INPUT_COUNT
    {20, 1, nullptr, 0},              // Q_TYPE: local
    {2004, 0, "2026-01-15", 12},      // CREATION_DATE
    {2005, 0, "09.30.00", 8},         // CREATION_TIME
    {2013, 0, "Sample queue of the simulated queue manager", 64},  // Q_DESC
    {QueueNameSelector, 0, "", QueueNameLength},                   // Q_NAME: the open handle's
};
// The row count is computed from the array, so adding a row needs no other change.
const std::size_t QueueAttributeCount = sizeof QueueAttributes / sizeof QueueAttributes[0];

namespace {

// A linear search; the table is small and has one row per selector.
const QueueAttribute* FindQueueAttribute(ZkInt selector) {
    for (std::size_t i = 0; i < QueueAttributeCount; ++i) {
        if (QueueAttributes[i].Selector == selector) {
            return &QueueAttributes[i];
        }
    }
    return nullptr;
}

// Fills the arrays as the queue manager answers an inquire; false when a
// selector is unknown (nothing is filled then).
bool AnswerInquire(const std::vector<ZkInt>& selectors, const std::string& queueName, std::vector<ZkInt>* ints,
                   std::string* chars) {
    // All selectors are checked before anything is written, so an unknown selector leaves both
    // arrays exactly as they were.
    for (ZkInt selector : selectors) {
        if (FindQueueAttribute(selector) == nullptr) {
            return false;
        }
    }
    std::size_t nextInt = 0;
    std::size_t nextChar = 0;
    for (ZkInt selector : selectors) {
        const QueueAttribute& row = *FindQueueAttribute(selector);
        // Integer answers fill slots in selector order; once IntAttrs is full, further integer
        // selectors are answered with nothing.
        if (selector < FirstCharSelector) {
            if (nextInt < ints->size()) {
                (*ints)[nextInt++] = row.IntValue;
            }
            continue;
        }
        // Each character value is padded with blanks or cut to its CharLength and then clipped to
        // the room left. In the sample, Q_NAME and Q_DESC fill 48 + 64 = 112 bytes: the name at
        // offset 0 and the description at offset 48.
        std::string value = selector == QueueNameSelector ? queueName : row.CharValue;
        value.resize(row.CharLength, ' ');
        const std::size_t room = chars->size() > nextChar ? chars->size() - nextChar : 0;
        chars->replace(nextChar, std::min(room, value.size()), value, 0, std::min(room, value.size()));
        nextChar += std::min(room, value.size());
    }
    return true;
}

}  // namespace

void Connection::Inq(ZkInt hobj, const std::vector<ZkInt>& selectors, ZkInt intAttrCount, ZkInt charAttrLength,
                     const Result& result) {
    // Negative counts are clamped to zero. The arrays start zeroed and blank, and answerFromTable
    // is true, so this overload answers from the attribute table.
    DriveInqSet(ZKXF_INQ, hobj, selectors, std::vector<ZkInt>(static_cast<std::size_t>(std::max<ZkInt>(intAttrCount, 0)), 0),
                std::string(static_cast<std::size_t>(std::max<ZkInt>(charAttrLength, 0)), ' '), result, true);
}

void Connection::DriveInqSet(ZkInt function, ZkInt hobj, const std::vector<ZkInt>& selectors,
                             const std::vector<ZkInt>& intAttrs, const std::string& charAttrs, const Result& result,
                             bool answerFromTable) {
    // The arrays are copied, so the exit works on buffers this call owns; empty arrays are passed
    // as null pointers, as an application would pass them.
    std::vector<ZkInt> selectorArray = selectors;
    std::vector<ZkInt> intArray = intAttrs;
    std::string charArray = charAttrs;
    ZkInt selectorCount = static_cast<ZkInt>(selectorArray.size());
    ZkInt intCount = static_cast<ZkInt>(intArray.size());
    ZkInt charLength = static_cast<ZkInt>(charArray.size());
    ZkInt* pSelectors = selectorArray.empty() ? nullptr : selectorArray.data();
    ZkInt* pInts = intArray.empty() ? nullptr : intArray.data();
    char* pChars = charArray.empty() ? nullptr : &charArray[0];
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Hobj", hobj);
    watch.Value("SelectorCount", selectorCount);
    watch.Value("the selectors pointer", pSelectors);
    // The contents of each array are watched beside its count and its pointer variable; the Watch
    // skips an empty array.
    watch.Add("the selectors", selectorArray.data(), selectorArray.size() * sizeof(ZkInt));
    watch.Value("IntAttrCount", intCount);
    watch.Value("the IntAttrs pointer", pInts);
    watch.Add("the IntAttrs", intArray.data(), intArray.size() * sizeof(ZkInt));
    watch.Value("CharAttrLength", charLength);
    watch.Value("the CharAttrs pointer", pChars);
    watch.Add("the CharAttrs", charArray.data(), charArray.size());
    watch.Results(compCode, reason);
    Drive<ZkInqExitFn>(
        function, watch,
        [&] {
            Answer(result, &compCode, &reason);
            if (answerFromTable && compCode != ZKCC_FAILED) {
                std::string queueName;
                // The loop does not stop at the first match, so the last open recorded under this
                // handle gives the name. A handle that was never opened gives an empty name, which
                // is answered as blanks.
                for (const auto& open : openNames_) {
                    if (open.first == hobj) {
                        queueName = open.second;
                    }
                }
                // A selector missing from the table turns the call into a failure with
                // SelectorError, even when the scripted result was OK.
                if (!AnswerInquire(selectorArray, queueName, &intArray, &charArray)) {
                    compCode = ZKCC_FAILED;
                    reason = SelectorError;
                }
            }
        },
        &hconn_, &hobj, &selectorCount, &pSelectors, &intCount, &pInts, &charLength, &pChars, &compCode, &reason);
}

void Connection::Inq(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
                     const std::string& charAttrs, const Result& result) {
    // This overload and Set leave answerFromTable at its declared default and pass the caller's
    // arrays as they are.
    DriveInqSet(ZKXF_INQ, hobj, selectors, intAttrs, charAttrs, result);
}

void Connection::Set(ZkInt hobj, const std::vector<ZkInt>& selectors, const std::vector<ZkInt>& intAttrs,
                     const std::string& charAttrs, const Result& result) {
    DriveInqSet(ZKXF_SET, hobj, selectors, intAttrs, charAttrs, result);
}

// A filled image, when given, is copied over the status structure by the work, so the after
// function sees the status the queue manager returned.
void Connection::Stat(ZkInt type, Bytes& status, const Result& result, const Bytes* filled) {
    void* sts = status.data();
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Type", type);
    watch.Image("the status", sts, status);
    watch.Results(compCode, reason);
    Drive<ZkStatExitFn>(
        ZKXF_STAT, watch,
        [&] {
            Answer(result, &compCode, &reason);
            if (filled != nullptr) {
                std::copy_n(filled->begin(), std::min(filled->size(), status.size()), status.begin());
            }
        },
        &hconn_, &type, &sts, &compCode, &reason);
}

void Connection::Sub(Bytes& subDesc, ZkInt hobj, ZkInt hsub, const Result& result) {
    void* sd = subDesc.data();
    // Both handles start at 0, and the work sets them only when the subscribe succeeds.
    ZkInt objectHandle = 0;
    ZkInt subHandle = 0;
    ZkInt* pObject = &objectHandle;
    ZkInt* pSub = &subHandle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the subscription descriptor", sd, subDesc);
    watch.Value("Hobj", objectHandle);
    watch.Value("the Hobj pointer", pObject);
    watch.Value("Hsub", subHandle);
    watch.Value("the Hsub pointer", pSub);
    watch.Results(compCode, reason);
    Drive<ZkSubExitFn>(
        ZKXF_SUB, watch,
        [&] {
            compCode = result.CompCode;
            reason = result.Reason;
            if (result.CompCode != ZKCC_FAILED) {
                objectHandle = hobj;
                subHandle = hsub;
            }
        },
        &hconn_, &sd, &pObject, &pSub, &compCode, &reason);
}

void Connection::Subrq(ZkInt hsub, ZkInt action, Bytes& requestOptions, const Result& result) {
    void* sro = requestOptions.data();
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Hsub", hsub);
    watch.Value("Action", action);
    watch.Image("the request options", sro, requestOptions);
    watch.Results(compCode, reason);
    Drive<ZkSubrqExitFn>(
        ZKXF_SUBRQ, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &hsub, &action, &sro, &compCode,
        &reason);
}

void Connection::Ctl(ZkInt operation, Bytes& controlOptions, const Result& result) {
    void* ctlo = controlOptions.data();
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Operation", operation);
    watch.Image("the control options", ctlo, controlOptions);
    watch.Results(compCode, reason);
    Drive<ZkCtlExitFn>(
        ZKXF_CTL, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &operation, &ctlo, &compCode, &reason);
}

namespace {

// Turns an optional image into the pointer passed to the exit, null when the image is absent.
void* DataOf(Bytes* image) {
    return image != nullptr ? image->data() : nullptr;
}

}  // namespace

void Connection::Cb(ZkInt operation, Bytes& callbackDesc, ZkInt hobj, Bytes* msgDesc, Bytes* getOptions,
                    const Result& result) {
    void* cbd = callbackDesc.data();
    void* md = DataOf(msgDesc);
    void* gmo = DataOf(getOptions);
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Operation", operation);
    watch.Image("the callback descriptor", cbd, callbackDesc);
    watch.Value("Hobj", hobj);
    watch.Image("the message descriptor", md, msgDesc);
    watch.Image("the get options", gmo, getOptions);
    watch.Results(compCode, reason);
    Drive<ZkCbExitFn>(
        ZKXF_CB, watch, [&] { Answer(result, &compCode, &reason); }, &hconn_, &operation, &cbd, &hobj, &md, &gmo,
        &compCode, &reason);
}

// The callback carries no completion or reason codes, and its work is empty; only the before and
// after functions run, with the hook between them.
void Connection::Callback(Bytes* msgDesc, Bytes* getOptions, Bytes* buffer, Bytes& context) {
    void* md = DataOf(msgDesc);
    void* gmo = DataOf(getOptions);
    void* data = DataOf(buffer);
    void* cbc = context.data();
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the message descriptor", md, msgDesc);
    watch.Image("the get options", gmo, getOptions);
    watch.Image("the buffer", data, buffer);
    watch.Image("the callback context", cbc, context);
    Drive<ZkCallbackExitFn>(
        ZKXF_CALLBACK, watch, [] {}, &hconn_, &md, &gmo, &data, &cbc);
}

void Connection::XaOpenClose(ZkInt function, const char* xaInfo, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    // xa_info is copied into a local string, so the exit gets a writable char* that points at
    // memory this call owns.
    std::string info = xaInfo != nullptr ? xaInfo : "";
    char* pInfo = xaInfo != nullptr ? &info[0] : nullptr;
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("the xa_info pointer", pInfo);
    if (pInfo != nullptr) {
        // The watch covers the terminating NUL too, so an exit that writes past the text into the
        // NUL is caught.
        watch.Add("xa_info", info.c_str(), info.size() + 1);
    }
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    // The XA return value starts at 0 before the before call, and the work sets it to returnValue,
    // so only the after function sees the scripted value.
    Drive<ZkXaOpenCloseExitFn>(
        function, watch, [&] { result = returnValue; }, &hconn_, &pInfo, &rmid, &flags, &result);
}

void Connection::DriveXaUow(ZkInt function, Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    void* pXid = xid.data();
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the XID", pXid, xid);
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    Drive<ZkXaUowExitFn>(
        function, watch, [&] { result = returnValue; }, &hconn_, &pXid, &rmid, &flags, &result);
}

void Connection::XaUow(ZkInt function, Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    // XaUow is a thin wrapper over DriveXaUow, which drives one of the XA unit-of-work functions
    // named by function.
    DriveXaUow(function, xid, rmid, flags, returnValue);
}

void Connection::XaRecover(Bytes& xids, ZkInt count, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    void* pXids = xids.data();
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Image("the XID array", pXids, xids);
    watch.Value("Count", count);
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    Drive<ZkXaRecoverExitFn>(
        ZKXF_XARECOVER, watch, [&] { result = returnValue; }, &hconn_, &pXids, &count, &rmid, &flags, &result);
}

void Connection::XaComplete(ZkInt handle, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    ZkInt completion = 0;
    ZkInt* pHandle = &handle;
    ZkInt* pCompletion = &completion;
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Value("Hconn", hconn_);
    watch.Value("Handle", handle);
    watch.Value("the handle pointer", pHandle);
    watch.Value("Retval", completion);
    watch.Value("the retval pointer", pCompletion);
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    Drive<ZkXaCompleteExitFn>(
        ZKXF_XACOMPLETE, watch, [&] { result = returnValue; }, &hconn_, &pHandle, &pCompletion, &rmid, &flags, &result);
}

// The ax_reg and ax_unreg calls carry no connection handle, so their functions receive only the
// XID, the resource manager id, the flags and the return value.
void Connection::AxReg(Bytes& xid, ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    void* pXid = xid.data();
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Image("the XID", pXid, xid);
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    Drive<ZkAxRegExitFn>(
        ZKXF_AXREG, watch, [&] { result = returnValue; }, &pXid, &rmid, &flags, &result);
}

void Connection::AxUnreg(ZkInt rmid, ZkInt flags, ZkInt returnValue) {
    ZkInt result = 0;
    Watch watch(checkArguments_);
    watch.Value("Rmid", rmid);
    watch.Value("Flags", flags);
    watch.Value("the XA return value", result);
    Drive<ZkAxUnregExitFn>(
        ZKXF_AXUNREG, watch, [&] { result = returnValue; }, &rmid, &flags, &result);
}

// ---- structure images ------------------------------------------------------------------------------------

namespace {

// Builds a zeroed image with the 4-byte eye-catcher at offset 0 and the version at offset 4;
// length must be at least 8 bytes.
Bytes MakeStructure(const char* strucId, ZkInt version, std::size_t length) {
    Bytes image(length, 0);
    std::memcpy(image.data(), strucId, 4);
    ZkSetInt32(image.data(), 4, version);
    return image;
}

}  // namespace

Bytes MakeMsgDesc(ZkInt version, const std::string& format) {
    // Version 1 gets the shorter layout and every other version the longer one. SetMsgDescDefaults
    // fills the defaults before the character set and the format are set over them.
    Bytes md(version == 1 ? 324 : 364, 0);
    SetMsgDescDefaults(md.data(), version);
    ZkSetInt32(md.data(), ZkMd::CodedCharSetId, Utf8Ccsid);
    ZkSetChars(md.data(), ZkMd::Format, format.c_str(), ZkMd::FormatLength);
    return md;
}

Bytes MakePutOptions(ZkInt version) {
    // The lengths depend on the version and, from version 2 on, on kZk64Bit; any version above 2
    // gets the last layout.
    std::size_t length = version == 1 ? 128 : version == 2 ? (kZk64Bit ? 160 : 152) : (kZk64Bit ? 184 : 176);
    return MakeStructure("PMO ", version, length);
}

Bytes MakeGetOptions(ZkInt version, ZkInt options, ZkInt waitInterval) {
    std::size_t length = version == 1 ? 72 : version == 2 ? 80 : version == 3 ? 100 : 112;
    Bytes gmo = MakeStructure("GMO ", version, length);
    ZkSetInt32(gmo.data(), ZkGmo::Options, options);
    ZkSetInt32(gmo.data(), ZkGmo::WaitInterval, waitInterval);
    // Version 1 has no status fields, so they are only blanked from version 2 on.
    if (version >= 2) {
        // Not in a group, not a segment, segmentation inhibited.
        for (const ZkField& status : {ZkGmo::GroupStatus, ZkGmo::SegmentStatus, ZkGmo::Segmentation}) {
            gmo[status] = ' ';
        }
    }
    return gmo;
}

Bytes MakeObjectDesc(const std::string& objectName, ZkInt objectType, ZkInt version) {
    // A version above 3 gets the final layout.
    std::size_t length = version == 1   ? 168
                         : version == 2 ? (kZk64Bit ? 208 : 200)
                         : version == 3 ? (kZk64Bit ? 344 : 336)
                                        : (kZk64Bit ? 424 : 400);
    Bytes od = MakeStructure("OD  ", version, length);
    ZkSetInt32(od.data(), ZkOd::ObjectType, objectType);
    ZkSetChars(od.data(), ZkOd::ObjectName, objectName.c_str(), ZkOd::ObjectNameLength);
    // Blanks the 48-byte field at offset 60 so the descriptor names no remote queue manager.
    ZkSetChars(od.data(), 60, "", 48);  // ObjectQMgrName
    return od;
}

Bytes MakeConnectOptions(ZkInt version) {
    // A version above 4 gets the final layout.
    std::size_t length = version == 1   ? 12
                         : version == 2 ? (kZk64Bit ? 24 : 20)
                         : version == 3 ? (kZk64Bit ? 152 : 148)
                         : version == 4 ? (kZk64Bit ? 164 : 156)
                                        : (kZk64Bit ? 200 : 188);
    return MakeStructure("CNO ", version, length);
}

Bytes MakeBeginOptions() {
    return MakeStructure("BO  ", 1, 12);
}

Bytes MakeText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// ---- the sample application ----------------------------------------------------------------------------------

int RunSampleApplication(const ExitLibrary& exit, const Identity& identity, int messages, std::string* report,
                         std::mutex* gate) {
    std::ostringstream out;
    // The sample uses the default Connection arguments and shares the caller's gate, so that exit
    // calls from several sample threads can be serialized.
    Connection connection(exit, identity);
    connection.SetCallGate(gate);
    ZkInt response = connection.Start();
    out << "start-up: exit response " << response << ", secondary " << connection.ExitResponse2() << ", "
        << connection.Registrations().size() << " functions registered\n";
    // A start that is not OK ends the run at once with -1, and only the start-up line goes into
    // the report.
    if (response != ZKXCC_OK) {
        *report = out.str();
        return -1;
    }
    // The handle the simulated open hands back; the puts, gets, inquire, sets and close all pass
    // this same value.
    constexpr ZkInt QueueHandle = 0x0101;
    Bytes cno = MakeConnectOptions();
    connection.Conn(identity.QMgrName, &cno, true);
    Bytes od = MakeObjectDesc("SAMPLE.QUEUE");
    connection.Open(od, 0x2011, QueueHandle);
    // The messages go round the kinds of content: text, a transmission,
    // a dead letter, a command, XML and an event.
    for (int i = 1; i <= messages; ++i) {
        SampleMessage message = MakeSampleMessage(i);
        Bytes md = MakeMsgDescFor(message);
        Bytes pmo = MakePutOptions();
        connection.Put(QueueHandle, md, pmo, message.Data);
    }
    // Each get starts from a default descriptor, which the queue manager
    // fills with the message's.
    for (int i = 1; i <= messages + 1; ++i) {
        Bytes md = MakeMsgDesc(2, "");
        Bytes gmo = MakeGetOptions(4, 0x1, 1000);
        bool last = i > messages;
        Result result = last ? Result{ZKCC_FAILED, ZKRC_NO_MSG_AVAILABLE} : Result{};
        SampleMessage message = last ? SampleMessage{} : MakeSampleMessage(i);
        Bytes delivered = MakeMsgDescFor(message);
        // Each get is scripted with the same sample message that the matching put sent, so the
        // exit sees the message it saw on the put.
        connection.Get(QueueHandle, md, gmo, 1024, message.Data, result, last ? nullptr : &delivered);
    }
    // The queue's attributes: its name, description, type, depth and
    // maximum message length, then get inhibited and allowed again.
    constexpr ZkInt QNameSelector = 2016;
    constexpr ZkInt QDescSelector = 2013;
    constexpr ZkInt QTypeSelector = 20;
    constexpr ZkInt DepthSelector = 3;
    constexpr ZkInt MaxLengthSelector = 13;
    constexpr ZkInt InhibitGetSelector = 9;
    // Three integer slots match the three integer selectors, and 48 + 64 characters match the name
    // and the description, so every answer fits exactly.
    connection.Inq(QueueHandle, {QNameSelector, QTypeSelector, DepthSelector, QDescSelector, MaxLengthSelector}, 3,
                   48 + 64);
    // InhibitGet is set to 1 and then back to 0 with no character attributes; the Set calls do not
    // answer from the table.
    connection.Set(QueueHandle, {InhibitGetSelector}, {1}, "");
    connection.Set(QueueHandle, {InhibitGetSelector}, {0}, "");
    connection.Close(QueueHandle, 0);
    // A reply put in one call, then a unit of work committed and one
    // backed out.
    constexpr ZkInt PmoSyncpointOption = 0x0002;
    Bytes replyOd = MakeObjectDesc("SAMPLE.REPLY");
    Bytes replyMd = MakeMsgDesc();
    Bytes replyPmo = MakePutOptions();
    Bytes reply = MakeText("Sample reply");
    // Together with the two unit-of-work puts below, this makes the three put1 calls that the
    // report line counts.
    connection.Put1(replyOd, replyMd, replyPmo, reply);
    for (const char* outcome : {"committed", "backed out"}) {
        Bytes uowOd = MakeObjectDesc("SAMPLE.QUEUE");
        Bytes uowMd = MakeMsgDesc();
        Bytes uowPmo = MakePutOptions();
        ZkSetInt32(uowPmo.data(), ZkPmo::Options, PmoSyncpointOption);
        Bytes uowData = MakeText(std::string("Sample message of a unit of work ") + outcome);
        connection.Put1(uowOd, uowMd, uowPmo, uowData);
        if (std::string(outcome) == "committed") {
            connection.Cmit();
        } else {
            connection.Back();
        }
    }
    const std::string subscriber = RunSubscriber(connection, messages);
    const std::string transaction = RunTransaction(connection);
    // End is called here after the disconnect, so the termination function runs before the report
    // is built, and the destructor then does nothing.
    connection.Disc();
    connection.End();
    out << "calls: connect, open, " << messages << " put, " << messages + 1
        << " get, inquire, 2 set, close, 3 put1, commit, back out, disconnect\n";
    out << subscriber << transaction;
    for (const std::string& violation : connection.Violations()) {
        out << "violation: " << violation << "\n";
    }
    *report = out.str();
    // The result is the number of violations, so 0 means the exit changed nothing it was not
    // allowed to change.
    return static_cast<int>(connection.Violations().size());
}

// ---- connect options with what hangs from them ------------------------------------------------------

namespace {

// Picks the 32-bit or the 64-bit value of a length or offset from kZk64Bit.
constexpr std::size_t ByWidth(std::size_t bits32, std::size_t bits64) {
    return kZk64Bit ? bits64 : bits32;
}

std::size_t ChannelDefinitionLength(ZkInt version) {
    static const std::size_t lengths[] = {984,
                                          1312,
                                          1480,
                                          ByWidth(1540, 1568),
                                          ByWidth(1552, 1584),
                                          ByWidth(1648, 1688),
                                          ByWidth(1748, 1792),
                                          ByWidth(1840, 1884),
                                          ByWidth(1864, 1908)};
    // Versions 1 to 9 index the table, and any other version, including 0 or a negative one, gets
    // the final layout; for example, version 4 on a 64-bit build is 1568 bytes.
    return version >= 1 && version <= 9 ? lengths[version - 1] : ByWidth(1876, 1920);
}

// Appends part at the next multiple of 8 and returns its offset.
ZkInt AppendPart(Bytes& image, const Bytes& part) {
    // Pads the image with zeros up to a multiple of 8 before appending. For example, a 188-byte
    // image is padded to 192 and the part starts at offset 192, which is returned.
    image.resize((image.size() + 7) / 8 * 8, 0);
    ZkInt offset = static_cast<ZkInt>(image.size());
    image.insert(image.end(), part.begin(), part.end());
    return offset;
}

}  // namespace

Bytes MakeChannelDefinition(ZkInt version, const std::string& password, const std::string& remotePassword) {
    Bytes cd(ChannelDefinitionLength(version), 0);
    ZkSetChars(cd.data(), 0, "TO.QM1", 20);  // ChannelName
    ZkSetInt32(cd.data(), 20, version);
    ZkSetInt32(cd.data(), 24, 6);  // ChannelType CLNTCONN
    ZkSetInt32(cd.data(), 28, 2);  // TransportType TCP
    ZkSetChars(cd.data(), 96, "QM1", 48);
    ZkSetInt32(cd.data(), ZkCd::PutAuthority, 1);  // DEFAULT
    // Fields beyond the version-1 layout are written only when the image is long enough to hold
    // them, so a version-1 image of 984 bytes gets none of them.
    if (cd.size() >= 1312) {
        ZkSetChars(cd.data(), 984, "appuser", 12);  // UserIdentifier
        ZkSetChars(cd.data(), 996, password.c_str(), 12);
        ZkSetInt32(cd.data(), ZkCd::MCAType, 1);         // PROCESS
        ZkSetChars(cd.data(), 1024, "host(1414)", 264);  // ConnectionName
        ZkSetChars(cd.data(), 1300, remotePassword.c_str(), 12);
    }
    // This field is written only for images that are at least 1540 bytes long.
    if (cd.size() >= 1540) {
        ZkSetInt32(cd.data(), ZkCd::NonPersistentMsgSpeed, 2);  // FAST
    }
    return cd;
}

Bytes MakeTlsOptions(ZkInt version) {
    std::size_t length = version == 1   ? ByWidth(532, 536)
                         : version == 2 ? ByWidth(540, 544)
                         : version == 3 ? ByWidth(556, 560)
                                        : ByWidth(560, 568);
    Bytes sco = MakeStructure("SCO ", version, length);
    // The key repository path and a blank crypto hardware string are set; the other fields stay
    // zero.
    ZkSetChars(sco.data(), 8, "/var/zk/ssl/key", 256);  // KeyRepository
    ZkSetChars(sco.data(), 264, "", 256);               // CryptoHardware
    return sco;
}

Bytes MakeAuthInfoRecord(ZkInt version, const std::string& ldapPassword) {
    // Version 1 gets the shorter record and every later version the longer one; the password
    // field's offset depends on kZk64Bit.
    Bytes air = MakeStructure("AIR ", version, version == 1 ? ByWidth(320, 328) : ByWidth(576, 584));
    ZkSetInt32(air.data(), 8, 1);                         // AuthInfoType CRL_LDAP
    ZkSetChars(air.data(), 12, "ldap.example.com", 264);  // AuthInfoConnName
    ZkSetChars(air.data(), ByWidth(288, 296), ldapPassword.c_str(), 32);
    return air;
}

Bytes MakeSecurityParms(ZkInt version) {
    // Only the authentication type is set here; AttachSecurityParms fills in the offsets and
    // lengths of the user id and password.
    Bytes csp = MakeStructure("CSP ", version, ByWidth(48, 56));
    ZkSetInt32(csp.data(), 8, 1);  // AuthenticationType USER_ID_AND_PWD
    return csp;
}

void AttachChannelDefinition(Bytes& connectOptions, const Bytes& channelDefinition) {
    ZkInt offset = AppendPart(connectOptions, channelDefinition);
    // Records at offset 12 of the connect options where the channel definition starts, counted
    // from the start of the connect options image.
    ZkSetInt32(connectOptions.data(), 12, offset);
}

void AttachTlsOptions(Bytes& connectOptions, ZkInt version, const std::vector<AuthInfo>& records) {
    // The TLS options go first, then every auth-info record, then the user names. Because the
    // record lengths are multiples of 8 and the names come after the records, the records stay
    // contiguous, so the offset of the first record locates them all.
    ZkInt scoStart = AppendPart(connectOptions, MakeTlsOptions(version));
    std::vector<ZkInt> recordStarts;
    for (const AuthInfo& record : records) {
        recordStarts.push_back(AppendPart(connectOptions, MakeAuthInfoRecord(record.Version, record.LdapPassword)));
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A record with no user name keeps its offset and length fields at zero.
        if (records[i].LdapUserName.empty()) {
            continue;
        }
        ZkInt nameStart = AppendPart(connectOptions, MakeText(records[i].LdapUserName));
        unsigned char* record = connectOptions.data() + recordStarts[i];
        // The user-name offset is counted from the start of its own record, not from the start of
        // the connect options.
        ZkSetInt32(record, ByWidth(280, 288), nameStart - recordStarts[i]);
        ZkSetInt32(record, ByWidth(284, 292), static_cast<ZkInt>(records[i].LdapUserName.size()));
    }
    unsigned char* sco = connectOptions.data() + scoStart;
    // The record count and the first record's offset, counted from the TLS options, are stored in
    // the TLS options; with no records, both are 0.
    ZkSetInt32(sco, 520, static_cast<ZkInt>(records.size()));
    ZkSetInt32(sco, 524, records.empty() ? 0 : recordStarts[0] - scoStart);
    ZkSetInt32(connectOptions.data(), ByWidth(152, 160), scoStart);
}

void AttachSecurityParms(Bytes& connectOptions, const std::string& userId, const std::string& password) {
    // The security parameters come first, then the user id and the password, each at the next
    // multiple of 8; their offsets are stored relative to the security parameters.
    ZkInt cspStart = AppendPart(connectOptions, MakeSecurityParms());
    ZkInt userIdStart = AppendPart(connectOptions, MakeText(userId));
    ZkInt passwordStart = AppendPart(connectOptions, MakeText(password));
    unsigned char* csp = connectOptions.data() + cspStart;
    ZkSetInt32(csp, ByWidth(20, 24), userIdStart - cspStart);
    ZkSetInt32(csp, ByWidth(24, 28), static_cast<ZkInt>(userId.size()));
    ZkSetInt32(csp, ByWidth(40, 48), passwordStart - cspStart);
    ZkSetInt32(csp, ByWidth(44, 52), static_cast<ZkInt>(password.size()));
    // The connect options get the offset of the security parameters, counted from the start of the
    // image.
    ZkSetInt32(connectOptions.data(), ByWidth(180, 188), cspStart);
}

}  // namespace zksim
