/* A program that needs zlib1.dll: the import check must refuse it. */
#include <zlib.h>

int main(void) { return zlibVersion()[0] == '\0'; }
