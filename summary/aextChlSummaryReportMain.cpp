// jwsumchl: the flow-by-flow listing of a channel-exit trace.
#include "aextChlSummaryReport.h"

int main(int argc, char** argv) {
    return ChlSummaryMain(argc, argv);
}
