// Builds the game's binary data files from their text sources under data/.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kajuta_mkdata COMMAND ...\n");
        return 2;
    }
    std::fprintf(stderr, "kajuta_mkdata: unknown command %s\n", argv[1]);
    return 2;
}
