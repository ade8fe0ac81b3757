#include "gfx/svg_document.h"

#include <cairo-svg.h>

#include "gfx/cairo_byte_sink.h"

namespace nvq {

SvgDocument::SvgDocument(int width, int height)
    : surface_(cairo_svg_surface_create_for_stream(AppendToString, &text_, width, height)),
      width_(width),
      height_(height) {
  if (Ok()) cairo_svg_surface_set_document_unit(surface_.get(), CAIRO_SVG_UNIT_PX);
}

SvgDocument::~SvgDocument() {
  // A graphics context may still hold a reference to the surface; finishing here makes sure
  // nothing is written to text_ after it is gone.
  cairo_surface_finish(surface_.get());
}

bool SvgDocument::Ok() const {
  return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
}

bool SvgDocument::Finish(std::string& text) {
  const bool wasOk = Ok();
  cairo_surface_finish(surface_.get());
  text = text_;
  return wasOk && Ok();
}

}  // namespace nvq
