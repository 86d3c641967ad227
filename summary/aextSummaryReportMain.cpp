// jwsumapi: the summary of API-exit traces.
#include "aextSummaryReport.h"

int main(int argc, char** argv) {
    return SummaryApiMain(argc, argv);
}
