/*
 * Wraps a cairo image surface: pixel reads go through a PixelView over cairo's own memory, while
 * copying and pasting draw with a short-lived cairo context. A surface in an error state is
 * tolerated throughout: reads give black, Paste does nothing and EncodePng returns false.
 */
#include "gfx/surface.h"

#include "gfx/palette.h"

namespace nvq {
namespace {

// Called by cairo for each piece of the PNG; closure is the std::string given to EncodePng, and
// the pieces are joined in the order they arrive.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Surface::Surface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      width_(width),
      height_(height) {}

bool Surface::Ok() const {
  return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
}

PixelView Surface::Pixels() const {
  // An empty view contains no point, so callers that test Contains never touch the null data.
  if (!Ok()) return PixelView(nullptr, 0, 0, 0);
  // Cairo may hold back drawing; without the flush the memory could lack the latest strokes.
  cairo_surface_flush(surface_.get());
  return PixelView(cairo_image_surface_get_data(surface_.get()),
                   cairo_image_surface_get_stride(surface_.get()), width_, height_);
}

std::uint8_t Surface::ColourAt(int x, int y) const {
  const PixelView view = Pixels();
  if (!view.Contains(x, y)) return colour::kBlack;
  return PaletteIndexOf(view.RgbAt(x, y));
}

Surface Surface::Copy(int x, int y, int width, int height) const {
  Surface copy(width, height);
  if (!copy.Ok() || !Ok()) return copy;
  CairoContext context(cairo_create(copy.Cairo()));
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  // The negative offset puts this surface's pixel (x, y) at (0, 0) of the copy.
  cairo_set_source_surface(context.get(), surface_.get(), -x, -y);
  cairo_paint(context.get());
  return copy;
}

void Surface::Paste(const Surface& source, int x, int y) {
  if (!Ok() || !source.Ok()) return;
  cairo_surface_flush(source.Cairo());
  CairoContext context(cairo_create(surface_.get()));
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(context.get(), source.Cairo(), x, y);
  // The fill is limited to source's own area: with the SOURCE operator, painting everything would
  // also overwrite the pixels around it.
  cairo_rectangle(context.get(), x, y, source.Width(), source.Height());
  cairo_fill(context.get());
  cairo_surface_mark_dirty(surface_.get());
}

bool Surface::EncodePng(std::string& bytes) const {
  bytes.clear();
  if (!Ok()) return false;
  return cairo_surface_write_to_png_stream(surface_.get(), AppendToString, &bytes) ==
         CAIRO_STATUS_SUCCESS;
}

}  // namespace nvq
