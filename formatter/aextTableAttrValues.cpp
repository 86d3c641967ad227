// Names of the values of the integer attributes and PCF parameters, each read
// through the value table of its selector row.
#include "aextFormatterTables.h"

// Rows stay one per line.
// clang-format off

extern const ConstantIntEntry Constant_Zkcdc[] = {
    {0, "no conversion by sender"},
    {1, "conversion by sender"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 and 1 each get a row, and the TableEndValue row comes after them; every table below keeps
// that end row last, so a new row goes above it.
extern const ConstantIntEntry Constant_Zkchids[] = {
    {0, "not indoubt"},
    {1, "indoubt"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 10 to 12 have no row, so a value of 11 matches nothing here, and 14 is listed before 13, so
// the rows are not in key order.
extern const ConstantIntEntry Constant_Zkchs[] = {
    {0, "inactive"},
    {1, "binding"},
    {2, "starting"},
    {3, "running"},
    {4, "stopping"},
    {5, "retrying"},
    {6, "stopped"},
    {7, "requesting"},
    {8, "paused"},
    {9, "disconnected"},
    {14, "switching"},
    {13, "initializing"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkchsr[] = {
    {0, "not requested"},
    {1, "requested"},
    {TableEndValue, "(Unknown value)"},
};

// Keys start at 1, so 0 matches no row.
extern const ConstantIntEntry Constant_Zkchtab[] = {
    {1, "queue manager table"},
    {2, "client connection table"},
    {TableEndValue, "(Unknown value)"},
};

// Only 1 and 2 have rows; 0 matches no row.
extern const ConstantIntEntry Constant_Zkido[] = {
    {1, "commit"},
    {2, "backout"},
    {TableEndValue, "(Unknown value)"},
};

// Only 0 and 3 have rows. Here 3 reads as running, as it does in Constant_Zkchs, but 1 and 2 match
// nothing in this table.
extern const ConstantIntEntry Constant_Zkmcas[] = {
    {0, "stopped"},
    {3, "running"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkmcat[] = {
    {1, "process"},
    {2, "thread"},
    {TableEndValue, "(Unknown value)"},
};

// Two speeds keyed 1 and 2, while Constant_Zknpm keys its two levels as 0 and 10, so the two
// tables are not interchangeable even though both name two levels.
extern const ConstantIntEntry Constant_Zknpms[] = {
    {1, "normal speed"},
    {2, "fast speed"},
    {TableEndValue, "(Unknown value)"},
};

// Keys run 1 to 4 with no 0. Rows 3 and 4 are the Kestra forms of the first two choices.
extern const ConstantIntEntry Constant_Zkpa[] = {
    {1, "default user id"},
    {2, "context user id"},
    {3, "default user id (Kestra)"},
    {4, "ZKMD user id (Kestra)"},
    {TableEndValue, "(Unknown value)"},
};

// Both 5 and 11 read as Windows. Constant_ApplType uses other numbers for some of the same names,
// for example UNIX is 3 here but 6 there and Kestra is 1 here but 2 there, so one table can't
// stand in for the other.
extern const ConstantIntEntry Constant_Zkpl[] = {
    {1, "Kestra"},
    {2, "Tavor"},
    {3, "UNIX"},
    {4, "Brenix"},
    {5, "Windows"},
    {11, "Windows"},
    {12, "HP OpenVMS"},
    {13, "Compaq NonStop Kernel"},  // shown for 13
    {13, "NSS"},                    // second row of 13, never shown
    {15, "Open TP1"},
    {18, "QY"},
    {23, "HVG"},
    {27, "Dorv"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksca[] = {
    {0, "required"},
    {1, "optional"},
    {TableEndValue, "(Unknown value)"},
};

// -1 names the whole set and sits first; keys 0 to 6 follow in order, and 7 or more match no row.
extern const ConstantIntEntry Constant_Zkxpt[] = {
    {-1, "all"},
    {0, "local"},
    {1, "lu 6.2"},
    {2, "tcp"},
    {3, "netbios"},
    {4, "spx"},
    {5, "decnet"},
    {6, "udp"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkmulc[] = {
    {0, "standard"},
    {1, "refined"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkopmode[] = {
    {0, "compat"},
    {1, "new function"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 2 in order; 0 is the off case.
extern const ConstantIntEntry Constant_Zkrecording[] = {
    {0, "disabled"},
    {1, "queue"},
    {2, "message"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0, 1, 2 and 4, listed out of key order. 2 and 4 are single powers of two, and a value such
// as 6 that joins them has no row of its own.
extern const ConstantIntEntry Constant_Zkadopt_check[] = {
    {2, "queue manager name"},
    {4, "network address"},
    {1, "all"},
    {0, "none"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkadopt_type[] = {
    {0, "no"},
    {1, "all"},
    {TableEndValue, "(Unknown value)"},
};

// One row, keyed 1; 0 and every other key match no row.
extern const ConstantIntEntry Constant_Zkait[] = {
    {1, "LDAP"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 6 in order; 4 to 6 each narrow the enabled case to one kind of source.
extern const ConstantIntEntry Constant_Zkevr[] = {
    {0, "disabled"},
    {1, "enabled"},
    {2, "exception"},
    {3, "no display"},
    {4, "api only"},
    {5, "admin only"},
    {6, "user only"},
    {TableEndValue, "(Unknown value)"},
};

// The same 0 no, 1 yes rows as Constant_Zktraxstr, Constant_Zkssl, Constant_Zkmaster and several
// others below. Each is a separate array, so editing one leaves the others as they are.
extern const ConstantIntEntry Constant_Zkcfr[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkchad[] = {
    {0, "disabled"},
    {1, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

// 0 ties the service to both queue manager start and stop, 1 only to start, and 2 to neither.
extern const ConstantIntEntry Constant_Zksvc_control[] = {
    {0, "start/stop at queue manager start/stop"},
    {1, "start at queue manager startup, manual stop"},
    {2, "manual start/stop"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zktraxstr[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 1 to 4. Key 4, queue manager alias, has no counterpart in Constant_Zkqt, where 4 matches no
// row.
extern const ConstantIntEntry Constant_Zkcqt[] = {
    {1, "local queue"},
    {2, "alias queue"},
    {3, "remote queue"},
    {4, "queue manager alias"},
    {TableEndValue, "(Unknown value)"},
};

// 1 is listed before 0, and -3 reads as the queue manager setting; 2 and -1 have no row.
extern const ConstantIntEntry Constant_Zkclwl[] = {
    {1, "remote and local queues"},
    {0, "local queues"},
    {-3, "as defined for queue manager"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkbnd[] = {
    {0, "fixed by ZKOPEN"},
    {1, "not fixed"},
    {TableEndValue, "(Unknown value)"},
};

// Only 4 and 2, both single powers of two; 0 and a joined value such as 6 have no row.
extern const ConstantIntEntry Constant_Zkoo_showpart[] = {
    {4, "exclusive"},
    {2, "shared"},
    {TableEndValue, "(Unknown value)"},
};

// Besides 0 and 1, 2 defers to the definition and -1 to the parent; 3 and up match no row.
extern const ConstantIntEntry Constant_Zkper[] = {
    {1, "persistent"},
    {0, "not persistent"},
    {2, "as defined"},
    {-1, "as parent"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkprt[] = {
    {1, "sync response"},
    {2, "async response"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 4 in order; 2 to 4 name states other than a plain yes or no.
extern const ConstantIntEntry Constant_Zkreada[] = {
    {0, "no"},
    {1, "yes"},
    {2, "disabled"},
    {3, "inhibited"},
    {4, "backlog"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqdt[] = {
    {1, "predefined"},
    {2, "permanent dynamic"},
    {3, "temporary dynamic"},
    {4, "shared dynamic"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdl[] = {
    {1, "supported"},
    {0, "not supported"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdnspgy[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

// Here 1 is allowed and 2 inhibited, the reverse of Constant_Zkta_sub, where 2 is allowed and 1
// inhibited; -1 adds an all row that Constant_Zkta_sub lacks.
extern const ConstantIntEntry Constant_Zksub[] = {
    {0, "as parent"},
    {1, "allowed"},
    {2, "inhibited"},
    {-1, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqa_backout[] = {
    {1, "backout count remembered"},
    {0, "backout count may not be remembered"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkigqpa[] = {
    {1, "default"},
    {2, "context user id"},
    {3, "IGQ user id only"},
    {4, "Alternate user id or IGQ-agent user id"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0, 1, 2, 4 and 5; 3 has no row.
extern const ConstantIntEntry Constant_Zkit[] = {
    {0, "none"},
    {1, "indexed using message id"},
    {2, "indexed using correlation id"},
    {4, "indexed using message token"},
    {5, "indexed using group id"},
    {TableEndValue, "(Unknown value)"},
};

// 1 reads as inhibited and 0 as allowed, as in Constant_Zkqa_put. Constant_Zkta_pub and
// Constant_Zkta_sub key these same two words the other way round.
extern const ConstantIntEntry Constant_Zkqa_get[] = {
    {1, "inhibited"},
    {0, "allowed"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqa_put[] = {
    {1, "inhibited"},
    {0, "allowed"},
    {TableEndValue, "(Unknown value)"},
};

// 0 as parent, 2 allowed, 1 inhibited, the same rows as Constant_Zkta_sub, kept as a separate
// array.
extern const ConstantIntEntry Constant_Zkta_pub[] = {
    {0, "as parent"},
    {2, "allowed"},
    {1, "inhibited"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkta_sub[] = {
    {0, "as parent"},
    {2, "allowed"},
    {1, "inhibited"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkigq[] = {
    {0, "disabled"},
    {1, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

// 0 reads as IPv4 and 1 as IPv6; 2 matches no row.
extern const ConstantIntEntry Constant_Zkipaddr[] = {
    {0, "IPv4"},
    {1, "IPv6"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkmaster[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

// 0 is priority order and 1 is first in first out, listed 1 first.
extern const ConstantIntEntry Constant_Zkmds[] = {
    {1, "first in first out"},
    {0, "priority"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0, 1, 2 and 4 plus 1001 for all; 3 has no row, and 1001 is also the all key of
// Constant_Zkqt.
extern const ConstantIntEntry Constant_Zknt[] = {
    {0, "no particular type"},
    {1, "qeue names"},
    {2, "cluster names"},
    {4, "auth info object names"},
    {1001, "all"},
    {TableEndValue, "(Unknown value)"},
};

// Only 0 and 10 have rows; a value between them, such as 5, matches nothing.
extern const ConstantIntEntry Constant_Zknpm[] = {
    {0, "normal"},
    {10, "high"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdlv[] = {
    {0, "as parent"},
    {1, "all"},
    {2, "all durable subscribers"},
    {3, "all subscribers"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_ProxySub[] = {
    {1, "force"},
    {2, "first use"},
    {TableEndValue, "(Unknown value)"},
};

// 0 reads as all and 4 as queue manager here, while Constant_Zktscope keys queue manager as 1 and
// all as 2.
extern const ConstantIntEntry Constant_Zkscope[] = {
    {0, "all"},
    {1, "as parent"},
    {4, "queue manager"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkpsclus[] = {
    {0, "disabled"},
    {1, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkpsm[] = {
    {0, "disabled"},
    {1, "compatible"},
    {2, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkundelivered[] = {
    {0, "normal"},
    {1, "safe"},
    {2, "discard"},
    {3, "keep"},
    {TableEndValue, "(Unknown value)"},
};

// 0 reads as yes here, unlike the tables where 0 is no; 1 narrows it to persistent messages.
extern const ConstantIntEntry Constant_Zksyncpoint[] = {
    {0, "yes"},
    {1, "if persistent"},
    {TableEndValue, "(Unknown value)"},
};

// 1 and 2 each name one kind of event and 0 none; a value of 3 that joins them has no row.
extern const ConstantIntEntry Constant_Zkqsie[] = {
    {1, "high events enabled"},
    {2, "OK events enabled"},
    {0, "none"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 1, 2, 3, 6 and 7 with 1001 for all, not in key order; 4 and 5 match no row.
extern const ConstantIntEntry Constant_Zkqt[] = {
    {3, "alias"},
    {7, "cluster"},
    {1, "local"},
    {6, "remote"},
    {2, "model"},
    {1001, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkrcvtime[] = {
    {0, "multiply"},
    {1, "add"},
    {2, "equal"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksco[] = {
    {1, "queue manager scope"},
    {2, "cell scope"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkscyc[] = {
    {0, "uppercase"},
    {1, "mixed case"},
    {TableEndValue, "(Unknown value)"},
};

// 0 allows many instances and 1 only one at a time.
extern const ConstantIntEntry Constant_Zksvc_type[] = {
    {0, "multi instances"},
    {1, "only one insatnce at a time"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqa_share[] = {
    {1, "shareable"},
    {0, "not shareable"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksqqm[] = {
    {0, "use"},
    {1, "ignore"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkssl[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksp[] = {
    {1, "available"},
    {0, "not available"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zktcpkeep[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zktcpstack[] = {
    {0, "single"},
    {1, "multiple"},
    {TableEndValue, "(Unknown value)"},
};

// 0 local, 1 cluster, 2 all; this all key differs from the 1001 of Constant_Zkqt and
// Constant_Zknt.
extern const ConstantIntEntry Constant_Zktopt[] = {
    {0, "local"},
    {1, "cluster"},
    {2, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zktc[] = {
    {0, "off"},
    {1, "on"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 3 in order; 0 is the no-trigger case.
extern const ConstantIntEntry Constant_Zktt[] = {
    {0, "none"},
    {1, "first message in a queue"},
    {2, "every messages"},
    {3, "depth threshold"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkus[] = {
    {0, "normal"},
    {1, "transmission"},
    {TableEndValue, "(Unknown value)"},
};

// Keys start at 1, so 0 matches no row.
extern const ConstantIntEntry Constant_Zkta_wildcard[] = {
    {1, "block"},
    {2, "passthru"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdisconnect[] = {
    {0, "normal"},
    {1, "implicit"},
    {2, "queue manager"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkfc[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkrp[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkpo[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 2; 0 is force here, while Constant_ProxySub keys force as 1.
extern const ConstantIntEntry Constant_Zkmode[] = {
    {0, "force"},
    {1, "quiesce"},
    {2, "terminate"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 5 in order; 0 reads as other.
extern const ConstantIntEntry Constant_Zkevo[] = {
    {0, "other"},
    {1, "console"},
    {2, "init"},
    {3, "message"},
    {4, "zkset"},
    {5, "internal"},
    {TableEndValue, "(Unknown value)"},
};

// One row, keyed 1; 0 and every other key match no row.
extern const ConstantIntEntry Constant_Zket[] = {
    {1, "zksc command"},
    {TableEndValue, "(Unknown value)"},
};

// Keys run 1 to 28 in order with no gap; 0 matches no row.
extern const ConstantIntEntry Constant_Zkrq[] = {
    {1, "conn not authorized"},
    {2, "open not authorized"},
    {3, "close not authorized"},
    {4, "cmd not authorized"},
    {5, "queue manager stopping"},
    {6, "queue manager quiescing"},
    {7, "channel stopped OK"},
    {8, "channel stopped error"},
    {9, "channel stopped retry"},
    {10, "channel stopped disabled"},
    {11, "bridge stopped OK"},
    {12, "bridge stopped error"},
    {13, "SSL handshake error"},
    {14, "SSL cipher spec error"},
    {15, "SSL client auth error"},
    {16, "SSL peer name error"},
    {17, "Sub not authorized"},
    {18, "Sub dest not authorized"},
    {19, "SSL unknown revocation"},
    {20, "Sys conn not authorized"},
    {21, "Channel blocked address"},
    {22, "Channel blocked userid"},
    {23, "Channel blocked noaccess"},
    {24, "Max active channels"},
    {25, "Max channels"},
    {26, "SVRCONN inst limit"},
    {27, "Client inst limit"},
    {28, "CAF not installed"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqsot[] = {
    {1, "all"},
    {2, "input"},
    {3, "output"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqsum[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkhstate[] = {
    {0, "inactive"},
    {1, "active"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkbt[] = {
    {1, "JUSK"},
    {TableEndValue, "(Unknown value)"},
};

// The cluster-sender rows are 1, 2 and 4, with 4 the explicit or auto case listed before 3, the
// cluster-receiver row.
extern const ConstantIntEntry Constant_Zkqmdt[] = {
    {1, "cluster-sender channel, explicit definition"},
    {2, "cluster-sender channel, auto definition"},
    {4, "cluster-sender channel, explicit/auto definition"},
    {3, "cluster-receiver channel"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqmt[] = {
    {0, "normal (non-repository) queue manager"},
    {1, "repository queue manager"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 1 to 9 in order; 0 matches no row.
extern const ConstantIntEntry Constant_Zkact[] = {
    {1, "force remove"},
    {2, "advance log"},
    {3, "collect statistics"},
    {4, "pub/sub"},
    {5, "add"},
    {6, "replace"},
    {7, "remove"},
    {8, "remove all"},
    {9, "fail"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksus[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkcfo_refreshrepos[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkcfo_removequeues[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqso_yesno[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkqso_share[] = {
    {0, "no"},
    {1, "shared"},
    {2, "exclusive"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksectype[] = {
    {1, "auth service component"},
    {2, "ssl"},
    {3, "specific resource classes"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 22 each name one authority; the negative keys -1 to -3 name groups of them and are
// listed last.
extern const ConstantIntEntry Constant_Zkauth[] = {
    {0, "none"},
    {1, "alt user authority"},
    {2, "browse"},
    {3, "change"},
    {4, "clear"},
    {5, "connect"},
    {6, "create"},
    {7, "delete"},
    {8, "display"},
    {9, "input"},
    {10, "inquire"},
    {11, "output"},
    {12, "pass all context"},
    {13, "pass identify context"},
    {14, "set"},
    {15, "set all context"},
    {16, "set identfy context"},
    {17, "control"},
    {18, "control extended"},
    {19, "publish"},
    {20, "subscribe"},
    {21, "resume"},
    {22, "system"},
    {-1, "all"},
    {-2, "all admin"},
    {-3, "all zki"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkzaet[] = {
    {0, "none"},
    {1, "principal"},
    {2, "group"},
    {3, "unknown"},
    {TableEndValue, "(Unknown value)"},
};

// -1 names all; keys 0 to 4 follow, and 5 has no row between 4 and 6.
extern const ConstantIntEntry Constant_Zkqsgd[] = {
    {-1, "all"},
    {0, "queue manager"},
    {1, "copy"},
    {2, "shared"},
    {3, "group"},
    {4, "private"},
    {6, "live"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkuowst[] = {
    {0, "none"},
    {1, "active"},
    {2, "prepared"},
    {3, "unresolved"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkuowt[] = {
    {0, "queue manager"},
    {1, "KORA"},
    {2, "LXV"},
    {3, "VRN"},
    {4, "XA"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 1 to 4; 0 matches no row, while Constant_Zksvc_status keys its stopped state as 0.
extern const ConstantIntEntry Constant_Zkqmsta[] = {
    {1, "starting"},
    {2, "running"},
    {3, "quiescing"},
    {4, "standby"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksvc_status[] = {
    {0, "stopped"},
    {1, "starting"},
    {2, "running"},
    {3, "stopping"},
    {4, "retrying"},
    {TableEndValue, "(Unknown value)"},
};

// The keys are not one sequence: 2 to 8192 are single powers of two and 65539 to 65541 are three
// consecutive values. A value joining two powers, such as 10, has no row.
extern const ConstantIntEntry Constant_Zkroute[] = {
    {2, "low"},
    {8, "medium"},
    {32, "high"},
    {256, "all"},
    {512, "if supported"},
    {4096, "yes"},
    {8192, "no"},
    {65539, "none"},
    {65540, "in message"},
    {65541, "accumulate and reply"},
    {TableEndValue, "(Unknown value)"},
};

// Keys 0 to 12 in order; 0 reads as unknown, a named row, not the end row.
extern const ConstantIntEntry Constant_Zkoper[] = {
    {0, "unknown"},
    {1, "browse"},
    {2, "discard"},
    {3, "get"},
    {4, "put"},
    {5, "put reply"},
    {6, "put report"},
    {7, "receive"},
    {8, "send"},
    {9, "transform"},
    {10, "publish"},
    {11, "excluded publish"},
    {12, "discard publish"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkuidsupp[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkpsprop[] = {
    {0, "none"},
    {1, "compat"},
    {2, "rfh2"},
    {3, "msgprop"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdc[] = {
    {1, "managed"},
    {2, "provided"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zktscope[] = {
    {1, "queue manager"},
    {2, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkvu[] = {
    {1, "fixed user"},
    {2, "any user"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkru[] = {
    {1, "publish on request"},
    {2, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkws[] = {
    {0, "default"},
    {1, "char"},
    {2, "topic"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksubtype[] = {
    {1, "api"},
    {2, "admin"},
    {3, "proxy"},
    {-1, "all"},
    {-2, "user"},
    {TableEndValue, "(Unknown value)"},
};

// Keys are 1295 to 1297, not small codes, so 0 and 1 match no row.
extern const ConstantIntEntry Constant_Topicstatus[] = {
    {1295, "topic status"},
    {1296, "topic sub"},
    {1297, "topic pub"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkclrt[] = {
    {1, "retained"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkas[] = {
    {0, "none"},
    {1, "started"},
    {2, "start wait"},
    {3, "stopped"},
    {4, "suspended"},
    {5, "suspended temporary"},
    {6, "active"},
    {7, "inactive"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkom[] = {
    {0, "no"},
    {1, "yes"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkps_status[] = {
    {0, "inactive"},
    {1, "starting"},
    {2, "stopping"},
    {3, "active"},
    {4, "compat"},
    {5, "error"},
    {6, "refused"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkpsst[] = {
    {0, "all"},
    {1, "local"},
    {2, "parent"},
    {3, "child"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkseltype[] = {
    {0, "none"},
    {1, "standard"},
    {2, "extended"},
    {TableEndValue, "(Unknown value)"},
};

// -1 and 0 are the unavailable and none cases. 1, 2, 4 and 8 are single powers of two, so a value
// of 3 that joins 1 and 2 has no row, and 268435455 is the any key.
extern const ConstantIntEntry Constant_Zkcompress[] = {
    {-1, "not available"},
    {0, "none"},
    {1, "run-length encoding"},
    {2, "ZLIB encoding with speed prioritized"},
    {4, "ZLIB encoding with compressoin prioritized"},
    {8, "performed"},
    {268435455, "any"},
    {TableEndValue, "(Unknown value)"},
};

// Only 0 and 3, the same keys Constant_Zkqsgd uses for queue manager and group.
extern const ConstantIntEntry Constant_Zkinbd[] = {
    {0, "queue manager"},
    {3, "group"},
    {TableEndValue, "(Unknown value)"},
};

// Keys step by 100 from 0 to 1800; 1250, between 1200 and 1300, is the only key off the step.
extern const ConstantIntEntry Constant_Zkchsstate[] = {
    {0, "other"},
    {100, "end of batch"},
    {200, "sending"},
    {300, "receiving"},
    {400, "serializing"},
    {500, "resynching"},
    {600, "heartbeating"},
    {700, "security exit"},
    {800, "receive exit"},
    {900, "send exit"},
    {1000, "message exit"},
    {1100, "retry exit"},
    {1200, "channel auto def exit"},
    {1250, "network connect"},
    {1300, "SSL handshaking"},
    {1400, "nameserver request"},
    {1500, "zkput"},
    {1600, "zkget"},
    {1700, "zk api call except zkput/zkget"},
    {1800, "compressing or decompressing"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkcbt[] = {
    {1, "message consumer"},
    {2, "event handler"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zksr[] = {
    {1, "publication"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkext[] = {
    {0, "all"},
    {1, "object"},
    {2, "authority"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkextattrs[] = {
    {0, "all"},
    {1, "nondef"},
    {TableEndValue, "(Unknown value)"},
};

// 0 is yes and 1 is no, the reverse of the 0 no, 1 yes tables such as Constant_Zkom.
extern const ConstantIntEntry Constant_Zksysobj[] = {
    {0, "yes"},
    {1, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkcfconlos[] = {
    {0, "terminate"},
    {1, "tolerate"},
    {2, "based on qmgr attribute"},
    {TableEndValue, "(Unknown value)"},
};

// 3 names the case that joins the settings of 1 and 2; 0 is none.
extern const ConstantIntEntry Constant_Zkcfoffld[] = {
    {0, "none"},
    {1, "Kestra shared message data sets"},
    {2, "KX5"},
    {3, "KX5 and shared message data sets"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkrecauto[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkchla[] = {
    {0, "disabled"},
    {1, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkdse[] = {
    {0, "default"},
    {1, "yes"},
    {2, "no"},
    {TableEndValue, "(Unknown value)"},
};

// 0, enabled, is listed last; 1 and 2 name the two ways access is withheld.
extern const ConstantIntEntry Constant_Zkcfaccess[] = {
    {1, "suspended"},
    {2, "disabled"},
    {0, "enabled"},
    {TableEndValue, "(Unknown value)"},
};

// 0 names all; 1 and 2 block a user or address, and 3 to 6 each map one peer property to MCAUSER.
extern const ConstantIntEntry Constant_Zkcaut[] = {
    {0, "all"},
    {1, "block user"},
    {2, "block IP address"},
    {3, "map SSL DNs to MCAUSER"},
    {4, "map IP addrss to MCAUSER"},
    {5, "map asserted uesr id to MCAUSER"},
    {6, "map remote qmgr name to MCAUSER"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkrar[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

// Listed from 2 down to -2; the negative keys name all and compat.
extern const ConstantIntEntry Constant_Zkmcp[] = {
    {2, "reply"},
    {1, "user"},
    {0, "none"},
    {-1, "all"},
    {-2, "compat"},
    {TableEndValue, "(Unknown value)"},
};

// Only 0 none and -1 all; positive values match no row.
extern const ConstantIntEntry Constant_Zknsh[] = {
    {0, "none"},
    {-1, "all"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkuci[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkusrc[] = {
    {0, "map"},
    {1, "no access"},
    {2, "channel"},
    {TableEndValue, "(Unknown value)"},
};

extern const ConstantIntEntry Constant_Zkwarn[] = {
    {1, "yes"},
    {0, "no"},
    {TableEndValue, "(Unknown value)"},
};

// 0 reads as the shared queue's own name and 1 as individual transmit queues.
extern const ConstantIntEntry Constant_Zkclxq[] = {
    {0, "SYSTEM.CLUSTER.TRANSMIT.QUEUE"},
    {1, "individual transmit queue"},
    {TableEndValue, "(Unknown value)"},
};

// clang-format on
