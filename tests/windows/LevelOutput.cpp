// A stand-in level command that prints the file named by the variable
// JW_LEVEL_OUTPUT byte for byte (nothing when it is unset or empty), for
// the tests of what is read of the level command.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    const char* path = std::getenv("JW_LEVEL_OUTPUT");
    std::FILE* in = path != nullptr && path[0] != '\0' ? std::fopen(path, "rb") : nullptr;
    if (in == nullptr) {
        return 0;
    }
    char piece[4096];
    std::size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, in)) > 0) {
        std::fwrite(piece, 1, got, stdout);
    }
    std::fclose(in);
    return 0;
}
