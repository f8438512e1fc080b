/* The floor of a headless picture: a blank 640 x 480 picture of 16 colours written with libpng. */
#include <png.h>
#include <stdio.h>

int main(int argc, char** argv) {
    /* One row of 640 pixels at 4 bits is 320 bytes; being static it is all zeros, so every pixel
       has colour 0. */
    static png_byte row[320];
    png_color palette[16] = {{0, 0, 0}};
    FILE* file = fopen(argc > 1 ? argv[1] : "blank.png", "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    /* libpng reports later errors by jumping back to this setjmp, which then returns nonzero. The
       null tests come first because png_jmpbuf needs a valid png. */
    if (file == NULL || png == NULL || info == NULL || setjmp(png_jmpbuf(png))) {
        return 1;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, 640, 480, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < 480; ++y) {
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    /* Buffered bytes may reach the disk only here, so a failed close counts as a failed write. */
    return fclose(file) == 0 ? 0 : 1;
}
