// Stand-in for the queue manager's main library. The linked builds of the
// API exit name it on their link line and call nothing in it.
extern "C" void ZkMainLibraryPresent() {}
