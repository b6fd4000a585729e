#include "platform/devices/JpegCheck.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <memory>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

namespace platform::JpegCheck {

namespace {

struct Check {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool damaged = false;
};

Check& checkOf(j_common_ptr info) {
    return *static_cast<Check*>(info->client_data);
}

[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(checkOf(info).failed, 1);
}

void note(j_common_ptr info, int level) {
    if (level >= 0) // trace messages, not warnings
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:       // the file ends before the picture does
    case JWRN_HIT_MARKER:     // a scan ends before its data does
    case JWRN_NOT_SEQUENTIAL: // scan parameters a baseline picture cannot have
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
        checkOf(info).damaged = true;
        break;
    default: // stray bytes between markers and the like leave every row whole
        break;
    }
}

void quiet(j_common_ptr) {}

} // namespace

bool looksLikeJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xff\xd8\xff");
}

bool decodesWhole(const QByteArray& bytes) {
    // Kept off the stack frame that longjmp returns to, so nothing in it is left indeterminate.
    const auto check = std::make_unique<Check>();
    jpeg_decompress_struct* info = &check->info;
    info->client_data = check.get();
    info->err = jpeg_std_error(&check->errors);
    check->errors.error_exit = fail;
    check->errors.emit_message = note;
    check->errors.output_message = quiet;
    if (setjmp(check->failed)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    // A progressive picture's coefficients are held whole; past this the check fails rather
    // than allocates (a picture under PhotoFile's pixel cap needs less).
    info->mem->max_memory_to_use = 1L << 30;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(info);
        return false;
    }
    // Every coefficient is still read, which is what finds a missing end; only the pixels of
    // an eighth are made.
    info->scale_num = 1;
    info->scale_denom = 8;
    info->dct_method = JDCT_IFAST;
    info->do_fancy_upsampling = FALSE;
    jpeg_start_decompress(info);
    JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                info->output_width * info->output_components, 1);
    while (info->output_scanline < info->output_height && !check->damaged)
        jpeg_read_scanlines(info, row, 1);
    if (!check->damaged)
        jpeg_finish_decompress(info); // reads on to the end marker
    const bool whole = !check->damaged && info->output_scanline == info->output_height;
    jpeg_destroy_decompress(info);
    return whole;
}

} // namespace platform::JpegCheck
