// A stand-in compression command for the tests: writes the arguments it
// was given, one per line, to "<last argument>.args", so that a test sees
// exactly what the exit started.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::string record = std::string(argv[argc - 1]) + ".args";
    std::FILE* out = std::fopen(record.c_str(), "wb");
    if (out == nullptr) {
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "%s\n", argv[i]);
    }
    std::fclose(out);
    return 0;
}
