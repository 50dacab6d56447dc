/* The floor of one pass over a file's bytes: read the whole file into one
 * buffer and count its "{" with memchr. What any converter of the file must
 * at least do; bench/compare times it beside the conversions. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (file == NULL || fseek(file, 0, SEEK_END) != 0) {
        perror(argv[1]);
        return 1;
    }
    const long size = ftell(file);
    if (size < 0 || fseek(file, 0, SEEK_SET) != 0) {
        perror(argv[1]);
        return 1;
    }
    char* text = malloc((size_t)size + 1);
    if (text == NULL || fread(text, 1, (size_t)size, file) != (size_t)size) {
        fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    fclose(file);

    size_t braces = 0;
    const char* at = text;
    const char* end = text + size;
    while ((at = memchr(at, '{', (size_t)(end - at))) != NULL) {
        ++braces;
        ++at;
    }
    printf("%zu\n", braces);
    free(text);
    return 0;
}
