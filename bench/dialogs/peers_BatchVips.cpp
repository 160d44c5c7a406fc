// The chain of scripts/bench-batch.sh in libvips: every file named is
// decoded, blurred (Gaussian, sigma 3), inverted, given +10 brightness and
// +10 % contrast, and written as a JPEG at quality 90 into the output folder
// under its own name. The script runs it once for all files and once per
// file, and times it from outside.
//   peers_BatchVips OUTPUT_FOLDER FILE...
#include <vips/vips.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0])) vips_error_exit(nullptr);
    if (argc < 3) {
        std::fprintf(stderr, "usage: peers_BatchVips OUTPUT_FOLDER FILE...\n");
        return 2;
    }
    const std::string Out = argv[1];
    int Failed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string In = argv[i];
        const std::string Name = In.substr(In.find_last_of('/') + 1);
        VipsImage *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
        // Contrast about the middle grey, then brightness: 1.1 x - 12.8 + 10.
        const double Mul[3] = {1.1, 1.1, 1.1}, Add[3] = {-2.8, -2.8, -2.8};
        const bool Ok = !vips_jpegload(In.c_str(), &A, "access", VIPS_ACCESS_SEQUENTIAL, nullptr) &&
                        !vips_gaussblur(A, &B, 3.0, nullptr) && !vips_invert(B, &C, nullptr) &&
                        !vips_linear(C, &D, Mul, Add, 3, "uchar", TRUE, nullptr) &&
                        !vips_cast_uchar(D, &E, nullptr) &&
                        !vips_jpegsave(E, (Out + "/" + Name).c_str(), "Q", 90, nullptr);
        if (!Ok) {
            ++Failed;
            std::fprintf(stderr, "%s: %s\n", In.c_str(), vips_error_buffer());
            vips_error_clear();
        }
        for (VipsImage* I : {A, B, C, D, E})
            if (I) g_object_unref(I);
    }
    vips_shutdown();
    return Failed ? 1 : 0;
}
