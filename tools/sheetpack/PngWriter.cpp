/*
 * Turns a cairo image into a PNG that reaches its target only when complete. write() opens the
 * temporary of an AtomicFile, encode() streams the rows into it through libpng, and the rename
 * follows once the file has closed without error. On an early return the AtomicFile's destructor
 * removes the partial output. A libpng error jumps back into encode(), which turns it into a false
 * result and a message.
 */
#include "PngWriter.h"

#include "AtomicFile.h"
#include "StraightAlpha.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace tools {

namespace {

// Paeth alone compresses flat cartoon art about as well as trying every filter on every row, in half the
// time.
constexpr int compressionLevel = 6;

struct PngFailure {
    std::string message;
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first, because its text may sit in a buffer that the jump abandons.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message;
    std::longjmp(png_jmpbuf(png), 1);
}

void onPngWarning(png_structp, png_const_charp) {}

} // namespace

bool PngWriter::encode(std::FILE* file, cairo_surface_t* image, std::string& error) {
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // One row of four bytes a pixel, reused for the whole image. It is constructed before
    // setjmp(), as is failure, so a jump back skips neither destructor.
    std::vector<unsigned char> row(4 * static_cast<size_t>(width));
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Reached a second time, with a nonzero result, when any libpng call below fails; an image of
    // zero width, for example, is refused at the header and ends here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = failure.message;
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, compressionLevel);
    // Cheap filters: every level loads its sheet on entry, so decoding speed matters more than size.
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows start stride bytes apart, which cairo chooses and which need not equal four times
        // the width. The cast makes the offset a size_t product, so it cannot overflow int on a
        // large sheet.
        StraightAlpha::straightenRow(data + static_cast<size_t>(y) * stride, width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool PngWriter::write(cairo_surface_t* image, const std::filesystem::path& target, std::string& error) {
    // Cairo may still hold pending drawing, and its pixel data may be read directly only after a
    // flush.
    cairo_surface_flush(image);
    AtomicFile output(target);
    std::FILE* file = std::fopen(output.tempPath().c_str(), "wb");
    if (!file) {
        error = "cannot create " + output.tempPath().string();
        return false;
    }
    bool encoded = encode(file, image, error);
    // Closed whether or not encoding succeeded, and before commit(), so that buffered bytes are
    // out before the file gets its final name.
    bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        error = target.string() + ": " + (encoded ? std::string("write failed") : error);
        return false;
    }
    return output.commit(error);
}

} // namespace tools
