// jwtrcfmt64 / jwtrcfmt32: the reformat trace utility.
#include "aextReformat.h"

int main(int argc, char** argv) {
    return ReformatMain(argc, argv);
}
