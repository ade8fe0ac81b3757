/*
 * Hands each object back to cairo when its owning handle lets go; a surface that a context or
 * pattern still refers to lives on until that reference is dropped too.
 */
#include "gfx/cairo_handles.h"

#include <cairo.h>

namespace nvq {

void CairoContextRelease::operator()(cairo_t* context) const {
  cairo_destroy(context);
}
void CairoSurfaceRelease::operator()(cairo_surface_t* surface) const {
  cairo_surface_destroy(surface);
}
void CairoPatternRelease::operator()(cairo_pattern_t* pattern) const {
  cairo_pattern_destroy(pattern);
}
void CairoFontFaceRelease::operator()(cairo_font_face_t* face) const {
  cairo_font_face_destroy(face);
}
void CairoFontOptionsRelease::operator()(cairo_font_options_t* options) const {
  cairo_font_options_destroy(options);
}

}  // namespace nvq
