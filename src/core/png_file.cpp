/*
 * Encodes an RGB image in memory as an 8-bit, non-interlaced PNG through libpng, and writes it to
 * a file atomically. EncodePng checks the size first. A write callback then appends libpng's
 * output to a string, and libpng's errors jump back to one setjmp point, which destroys the
 * structures before throwing. Rows go out top to bottom from the image's packed three-byte pixels.
 */
#include "kelvora/png_file.h"

#include <png.h>

#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/errors.h"

namespace kelvora {

namespace {

// Fixed settings, so that the bytes depend on the pixels alone.
constexpr int CompressionLevel = 6;

void CheckImage(const RgbImage& image) {
  if (image.Width < 1 || image.Height < 1 || image.Width > MaxPictureSide ||
      image.Height > MaxPictureSide) {
    throw KelvoraError("A picture must be 1 to " + std::to_string(MaxPictureSide) +
                       " pixels wide and high, not " + std::to_string(image.Width) + " x " +
                       std::to_string(image.Height));
  }
  // Rows are packed with three bytes per pixel and no padding, so a 2 x 3 picture needs 18 bytes.
  if (image.Rgb.size() != static_cast<std::size_t>(image.Width) * image.Height * 3) {
    throw KelvoraError("The picture's pixels do not match its size");
  }
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp; the encoder turns them into one
// exception after its cleanup.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings are dropped, so they neither print nor stop the encoding.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

std::string EncodePng(const RgbImage& image) {
  CheckImage(image);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) throw KelvoraError("Not enough memory for the picture");
  png_infop info = png_create_info_struct(png);
  // A later libpng error longjmps back here with setjmp returning nonzero, so it shares the
  // cleanup and the throw with a failed info allocation.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw KelvoraError("The picture could not be encoded");
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_compression_level(png, CompressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row y begins y * stride bytes into the pixels.
  const std::size_t stride = static_cast<std::size_t>(image.Width) * 3;
  for (int y = 0; y < image.Height; ++y) {
    // libpng only reads the row, but its interface is not const.
    auto* row = const_cast<png_bytep>(image.Rgb.data() + stride * static_cast<std::size_t>(y));
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void WritePngFile(const std::string& path, const RgbImage& image, LinkPolicy links) {
  WriteFileAtomically(path, EncodePng(image), links);
}

}  // namespace kelvora
