// The message catalogue and the table of system error names.
//
// Every failure and notice of the package is a numbered message of
// MessageTableMonitorTool; its placeholders are filled by the message writer
// (aextCommonMessage.cpp). MessageTable names the system error that a
// message reports: each row carries the number the running system gives
// that name, so rows whose name this system does not define are left out,
// and where two names share a number the earlier row is found first.
#include <cerrno>

#include "aextRuntimeTables.h"

// Numbered message texts, each row holding its number, a severity letter ('I', 'W' or 'E') and a
// text whose placeholders the message writer fills. The rows run in ascending number order. Rows 1
// and 2 pass one or two texts through unchanged, and row 0 is a single blank. Placeholders marked
// 0 sit beside the system error that a message reports. The closing row pairs
// MessageTableEndNumber with an empty text and ends the catalogue.
extern const MessageEntry MessageTableMonitorTool[] = {
    {0, 'I', " "},
    {1, 'I', "[$1s]"},
    {2, 'I', "[$1s][$2s]"},
    {1001, 'E', "File I/O error. \n  File      : [$1s]\n  Operation : [$2s]\n  Result    : [$0s] ([$0d])."},
    {1002, 'E', "System call error.  Function : [$1s]   Result : [$0s] ([$0d])."},
    {1006, 'E', "File rename error. \n  From : [$1s]\n  To   : [$2s]  [$0s] ([$0d])"},
    {1010, 'E', "No more memory is available.  [$0s] ([$0d])"},
    {1021, 'E', "ZK API error. Function:[$1s] CompCode:[$2d] Reason:[$3d] ([$4s])  Parms: [$5s] [$6s] [$7s]"},
    {2006, 'E', "Invalid record in input file.  (File [$1s], Line [$2d], Data \"[$3s]\")"},
    {2008, 'W',
     "Invalid parameter was found in [$1s] file.  (This message might be put to a message file in another "
     "directory.)"},
    {2009, 'W', "  Line : [$1d]   Parameter : [$2s]"},
    {2010, 'W', "Too many [$1s] parameters.  Maximum count allowed is [$2d]"},
    {2011, 'W', "Invalid parameter \"[$1s]\""},
    {2101, 'E', "Path name must be specified as Data attribute of ApiExitLocal stanza in qm.ini file."},
    {2102, 'E', "Path name must be specified as exit user data of channel exit definition."},
    {3028, 'E', "Trace file compression error.  Compress command string : [$1s]   Result : [$0s] ([$0d])."},
    {3100, 'E', "Unknown API structure : [$1s] version [$2u]"},
    {3101, 'E', "Unknown API attribute : [$1s] value [$2x]"},
    {4005, 'I', "Process end. [$t]\n"},
    {4015, 'I', "Locale      : [$1s]   CCSID : [$2d]"},
    {4016, 'I', "Output file : [$1s]"},
    {4017, 'W',
     "Current program is running on [$1s].  Input trace data is from [$2s].  Reformatted integer values might "
     "be incorrect."},
    {4018, 'E',
     "Current program is running in [$1s]-bit mode.  Input trace data is in [$2s]-bit mode.  Process "
     "terminated."},
    {4019, 'I', "Max rec len : [$1d]"},
    {4020, 'I', "Input file  : [$1s]"},
    {MessageTableEndNumber, 'I', ""},
};

// Each row pairs a printable error name with the number this system gives it. The first row,
// NO_ERROR, stands for 0 on every system. For example, EWOULDBLOCK comes after EAGAIN, so where
// both have the same number a search from the top stops at the EAGAIN row. The EWOULDBLOCK and
// ENOTEMPTY rows carry the bare name with no description. The last row, with an empty name and
// MessageTableEndNumber, closes the table.
extern const ErrnoMessageEntry MessageTable[] = {
    {"NO_ERROR", 0},
#ifdef EPERM
    {"EPERM - Operation not permitted", EPERM},
#endif
#ifdef ENOENT
    {"ENOENT - No such file or directory", ENOENT},
#endif
#ifdef ESRCH
    {"ESRCH - No such process", ESRCH},
#endif
#ifdef EINTR
    {"EINTR - Interrupted system call", EINTR},
#endif
#ifdef EIO
    {"EIO - I/O error", EIO},
#endif
#ifdef ENXIO
    {"ENXIO - No such device or address", ENXIO},
#endif
#ifdef E2BIG
    {"E2BIG - Argument list too long", E2BIG},
#endif
#ifdef ENOEXEC
    {"ENOEXEC - Exec format error", ENOEXEC},
#endif
#ifdef EBADF
    {"EBADF - Bad file number", EBADF},
#endif
#ifdef ECHILD
    {"ECHILD - No child processes", ECHILD},
#endif
#ifdef EAGAIN
    {"EAGAIN - Resource temporarily unavailable", EAGAIN},
#endif
#ifdef ENOMEM
    {"ENOMEM - Not enough memory", ENOMEM},
#endif
#ifdef EACCES
    {"EACCES - Permission denied", EACCES},
#endif
#ifdef EFAULT
    {"EFAULT - Bad address", EFAULT},
#endif
#ifdef ENOTBLK
    {"ENOTBLK - Block device required", ENOTBLK},
#endif
#ifdef EBUSY
    {"EBUSY - Device or resource busy", EBUSY},
#endif
#ifdef EEXIST
    {"EEXIST- File exists", EEXIST},
#endif
#ifdef EXDEV
    {"EXDEV - Cross-device link", EXDEV},
#endif
#ifdef ENODEV
    {"ENODEV - No such device", ENODEV},
#endif
#ifdef ENOTDIR
    {"ENOTDIR - Not a directory", ENOTDIR},
#endif
#ifdef EISDIR
    {"EISDIR - Is a directory", EISDIR},
#endif
#ifdef EINVAL
    {"EINVAL - Invalid argument", EINVAL},
#endif
#ifdef ENFILE
    {"ENFILE - Too many open files in system", ENFILE},
#endif
#ifdef EMFILE
    {"EMFILE - Too many open files", EMFILE},
#endif
#ifdef ENOTTY
    {"ENOTTY - Inappropriate I/O control operation", ENOTTY},
#endif
#ifdef ETXTBSY
    {"ETXTBSY - Text file busy", ETXTBSY},
#endif
#ifdef EFBIG
    {"EFBIG - File too large", EFBIG},
#endif
#ifdef ENOSPC
    {"ENOSPC - No space left on device", ENOSPC},
#endif
#ifdef ESPIPE
    {"ESPIPE - Invalid seek", ESPIPE},
#endif
#ifdef EROFS
    {"EROFS - Read-only file system", EROFS},
#endif
#ifdef EMLINK
    {"EMLINK - Too many links", EMLINK},
#endif
#ifdef EPIPE
    {"EPIPE - Broken pipe", EPIPE},
#endif
#ifdef EDOM
    {"EDOM - Argument out of domain", EDOM},
#endif
#ifdef ERANGE
    {"ERANGE - Result out of range", ERANGE},
#endif
#ifdef ENOMSG
    {"ENOMSG - No message of desired type", ENOMSG},
#endif
#ifdef EIDRM
    {"EIDRM - Identifier removed", EIDRM},
#endif
#ifdef ECHRNG
    {"ECHRNG - Channel number out of range", ECHRNG},
#endif
#ifdef EL2NSYNC
    {"EL2NSYNC - Level 2 not synchronized", EL2NSYNC},
#endif
#ifdef EL3HLT
    {"EL3HLT - Level 3 halted", EL3HLT},
#endif
#ifdef EL3RST
    {"EL3RST - Level 3 reset", EL3RST},
#endif
#ifdef ELNRNG
    {"ELNRNG - Link number out of range", ELNRNG},
#endif
#ifdef EUNATCH
    {"EUNATCH - Protocol driver not attached", EUNATCH},
#endif
#ifdef ENOCSI
    {"ENOCSI - No CSI structure available", ENOCSI},
#endif
#ifdef EL2HLT
    {"EL2HLT - Level 2 halted", EL2HLT},
#endif
#ifdef EDEADLK
    {"EDEADLK - Resource deadlock avoided", EDEADLK},
#endif
#ifdef ENOTREADY
    {"ENOTREADY - Device not ready", ENOTREADY},
#endif
#ifdef EWRPROTECT
    {"EWRPROTECT - Write-protected media", EWRPROTECT},
#endif
#ifdef EFORMAT
    {"EFORMAT - Unformatted media", EFORMAT},
#endif
#ifdef ENOLCK
    {"ENOLCK - No locks available", ENOLCK},
#endif
#ifdef ENOCONNECT
    {"ENOCONNECT - No connection", ENOCONNECT},
#endif
#ifdef ESTALE
    {"ESTALE - Stale file handle", ESTALE},
#endif
#ifdef EDIST
    {"EDIST - Disconnected", EDIST},
#endif
#ifdef EWOULDBLOCK
    {"EWOULDBLOCK", EWOULDBLOCK},
#endif
#ifdef EINPROGRESS
    {"EINPROGRESS - Operation now in progress", EINPROGRESS},
#endif
#ifdef EALREADY
    {"EALREADY - Operation already in progress", EALREADY},
#endif
#ifdef ENOTSOCK
    {"ENOTSOCK - Socket operation on non-socket", ENOTSOCK},
#endif
#ifdef EDESTADDRREQ
    {"EDESTADDRREQ - Destination address required", EDESTADDRREQ},
#endif
#ifdef EMSGSIZE
    {"EMSGSIZE - Message too long", EMSGSIZE},
#endif
#ifdef EPROTOTYPE
    {"EPROTOTYPE - Protocol wrong type for socket", EPROTOTYPE},
#endif
#ifdef ENOPROTOOPT
    {"ENOPROTOOPT - Protocol not available", ENOPROTOOPT},
#endif
#ifdef EPROTONOSUPPORT
    {"EPROTONOSUPPORT - Protocol not supported", EPROTONOSUPPORT},
#endif
#ifdef ESOCKTNOSUPPORT
    {"ESOCKTNOSUPPORT - Socket type not supported", ESOCKTNOSUPPORT},
#endif
#ifdef EOPNOTSUPP
    {"EOPNOTSUPP - Operation not supported on socket", EOPNOTSUPP},
#endif
#ifdef EPFNOSUPPORT
    {"EPFNOSUPPORT - Protocol family not supported", EPFNOSUPPORT},
#endif
#ifdef EAFNOSUPPORT
    {"EAFNOSUPPORT - Address family not supported", EAFNOSUPPORT},
#endif
#ifdef EADDRINUSE
    {"EADDRINUSE - Address already in use", EADDRINUSE},
#endif
#ifdef EADDRNOTAVAIL
    {"EADDRNOTAVAIL - Cannot assign requested address", EADDRNOTAVAIL},
#endif
#ifdef ENETDOWN
    {"ENETDOWN - Network is down", ENETDOWN},
#endif
#ifdef ENETUNREACH
    {"ENETUNREACH - Network is unreachable", ENETUNREACH},
#endif
#ifdef ENETRESET
    {"ENETRESET - Network dropped connection on reset", ENETRESET},
#endif
#ifdef ECONNABORTED
    {"ECONNABORTED - Connection aborted", ECONNABORTED},
#endif
#ifdef ECONNRESET
    {"ECONNRESET - Connection reset by peer", ECONNRESET},
#endif
#ifdef ENOBUFS
    {"ENOBUFS - No buffer space available", ENOBUFS},
#endif
#ifdef EISCONN
    {"EISCONN - Socket is already connected", EISCONN},
#endif
#ifdef ENOTCONN
    {"ENOTCONN - Socket is not connected", ENOTCONN},
#endif
#ifdef ESHUTDOWN
    {"ESHUTDOWN - Cannot send after socket shutdown", ESHUTDOWN},
#endif
#ifdef ETIMEDOUT
    {"ETIMEDOUT - Connection timed out", ETIMEDOUT},
#endif
#ifdef ECONNREFUSED
    {"ECONNREFUSED - Connection refused", ECONNREFUSED},
#endif
#ifdef EHOSTDOWN
    {"EHOSTDOWN - Host is down", EHOSTDOWN},
#endif
#ifdef EHOSTUNREACH
    {"EHOSTUNREACH - No route to host", EHOSTUNREACH},
#endif
#ifdef ERESTART
    {"ERESTART - Interrupted system call should be restarted", ERESTART},
#endif
#ifdef EPROCLIM
    {"EPROCLIM - Too many processes", EPROCLIM},
#endif
#ifdef EUSERS
    {"EUSERS - Too many users", EUSERS},
#endif
#ifdef ELOOP
    {"ELOOP - Too many levels of symbolic links", ELOOP},
#endif
#ifdef ENAMETOOLONG
    {"ENAMETOOLONG - File name too long", ENAMETOOLONG},
#endif
#ifdef ENOTEMPTY
    {"ENOTEMPTY", ENOTEMPTY},
#endif
#ifdef EDQUOT
    {"EDQUOT - Disk quota exceeded", EDQUOT},
#endif
#ifdef ECORRUPT
    {"ECORRUPT - Corrupted file system data", ECORRUPT},
#endif
#ifdef EREMOTE
    {"EREMOTE - Object is remote", EREMOTE},
#endif
#ifdef ENOSYS
    {"ENOSYS - Function not implemented", ENOSYS},
#endif
#ifdef EMEDIA
    {"EMEDIA - Media surface error", EMEDIA},
#endif
#ifdef ESOFT
    {"ESOFT - I/O completed, relocation needed", ESOFT},
#endif
#ifdef ENOATTR
    {"ENOATTR - No such attribute", ENOATTR},
#endif
#ifdef ESAD
    {"ESAD - Security authentication denied", ESAD},
#endif
#ifdef ENOTRUST
    {"ENOTRUST - Not a trusted program", ENOTRUST},
#endif
#ifdef ETOOMANYREFS
    {"ETOOMANYREFS - Too many references", ETOOMANYREFS},
#endif
#ifdef EILSEQ
    {"EILSEQ - Invalid or incomplete multibyte character", EILSEQ},
#endif
#ifdef ECANCELED
    {"ECANCELED - Operation canceled", ECANCELED},
#endif
#ifdef ENOSR
    {"ENOSR - Out of streams resources", ENOSR},
#endif
#ifdef ETIME
    {"ETIME - Timer expired", ETIME},
#endif
#ifdef EBADMSG
    {"EBADMSG - Bad message", EBADMSG},
#endif
#ifdef EPROTO
    {"EPROTO - Protocol error", EPROTO},
#endif
#ifdef ENODATA
    {"ENODATA - No data available", ENODATA},
#endif
#ifdef ENOSTR
    {"ENOSTR - Device not a stream", ENOSTR},
#endif
#ifdef ENOTSUP
    {"ENOTSUP - Operation not supported", ENOTSUP},
#endif
#ifdef EMULTIHOP
    {"EMULTIHOP - Multihop attempted", EMULTIHOP},
#endif
#ifdef ENOLINK
    {"ENOLINK - Link has been severed", ENOLINK},
#endif
#ifdef EOVERFLOW
    {"EOVERFLOW - Value too large for defined data type", EOVERFLOW},
#endif
    {"", MessageTableEndNumber},
};
