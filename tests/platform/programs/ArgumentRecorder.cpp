// Test program: writes every argument after the first into the file named by the first, each
// followed by a NUL byte, so that a test can see exactly what arrived. The file appears
// complete or not at all.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string partial = std::string(argv[1]) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 1;
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    if (std::fclose(out) != 0)
        return 1;
    return std::rename(partial.c_str(), argv[1]) == 0 ? 0 : 1;
}
