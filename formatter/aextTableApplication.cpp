// Tables that describe the traced program when an exit sets up its trace
// control block: the API caller type, the environment and the application
// type of the exit context, a description by program name, and the channel
// type of the channel exit.
#include "aextFormatterTables.h"

extern const ConstantIntEntry Constant_ApiCallerType[] = {
    {1, "EXTERNAL"},
    {2, "INTERNAL"},
    {TableEndValue, "(Unknown APICallerType)"},
};

extern const ConstantIntEntry Constant_Environment[] = {
    {0, "OTHER"},
    {1, "MCA"},
    {2, "MCA_SVRCONN"},
    {3, "COMMAND_SERVER"},
    {4, "ZKSC"},
    {5, "MCA_CLNTCONN"},
    {TableEndValue, "(Unknown Environment)"},
};

extern const ConstantIntEntry Constant_ApplType[] = {
    {-1, "unknown"},
    {0, "no context"},
    {1, "KORA"},
    {2, "Kestra"},
    {3, "VRN"},
    {4, "Tavor"},
    {5, "DOS"},
    {6, "UNIX"},
    {7, "queue manager"},
    {8, "Brenix"},
    {9, "Windows"},
    {10, "KORA_Dorv"},
    {11, "Windows"},
    {12, "HP OpenVMS"},
    {13, "Compaq NonStop Kernel"},
    {14, "VOS"},
    {19, "VRN bridge"},
    {20, "JRD"},
    {21, "KORA bridge"},
    {22, "Quillet agent"},
    {25, "USER"},
    {26, "BROKER"},  // shown for 26
    {26, "PUBLISH"},  // second name of 26, never shown
    {15, "Open TP1"},
    {18, "QY"},
    {23, "HVG"},
    {28, "JAVA"},
    {29, "DQM"},
    {30, "CHANNEL_INITIATOR"},
    {31, "PGY"},
    {32, "BATCH"},
    {33, "LXV_BATCH"},
    {34, "DWT"},
    {35, "SYSTEM_EXTENSION"},
    {TableEndValue, "(Unknown value)"},
};

// Channel types: named by the channel exit, and the value table of the
// channel-type attributes. Rows stay one per line.
// clang-format off
extern const ConstantIntEntry Constant_Zkcht[] = {
    {1, "SENDER"},
    {2, "SERVER"},
    {3, "RECEIVER"},
    {4, "REQUESTER"},
    {6, "CLNTCONN"},
    {7, "SVRCONN"},
    {8, "CLUSRCVR"},
    {9, "CLUSSDR"},
    {5, "all"},
    {TableEndValue, "(Unknown value)"},
};
// clang-format on

// Program names of the queue manager's own processes and of other known
// programs. A name matches a key as the process filters compare names: case
// does not matter and a "_nd" or ".exe" suffix is ignored. The end row's
// empty key stops the search and describes every other program.
extern const ConstantStringEntry Constant_Module_Name[] = {
    {"azkcrsta", "CZK Receiver (inetd)"},
    {"azkharmn", "CZK Log formatter (linear logs only)"},
    {"azkhasmn", "CZK Logger process"},
    {"azkhasmx", "CZK Logger process"},
    {"azkpcsea", "CZK Command Server"},
    {"azkrcmla", "CZK Module"},
    {"azkrmppa", "CZK Channel process pooling job"},
    {"azkrrmfa", "CZK Repository process (for clusters)"},
    {"azkxssvn", "CZK Shared memory servers"},
    {"azkzdmaa", "CZK Deferred message processor"},
    {"azkzfuma", "CZK Object authority manager (OAM) process"},
    {"azkzlaa0", "CZK LQM agent"},
    {"azkzlsa0", "CZK LQM agent"},
    {"azkzllp0", "CZK Checkpoint process"},
    {"azkzmuc0", "CZK Important process manager"},
    {"azkzmur0", "CZK Restartable process manager"},
    {"azkztrcn", "CZK Trace"},
    {"azkzxma0", "CZK Execution controller"},
    {"mmc", "CZK Explorer"},
    {"runzkchi", "CZK Channel initiator"},
    {"runzkchl", "CZK Sender channel"},
    {"runzklsr", "CZK Listener"},
    {"runzksc", "CZK Command"},
    {"runzktrm", "CZK Trigger monitor"},
    {"strzkm", "CZK Startup"},
    {"endzkm", "CZK Stop"},
    {"javaw", "Java"},
    {"duxservice", "Corvane Message Broker - Service"},
    {"duxbroker", "Corvane Message Broker - Broker"},
    {"duxconfigmgr", "Corvane Message Broker - Configuration Manager"},
    {"Strandhelm", "Corvane Message Broker - Execution Group"},
    {"", "Application program"},
};
