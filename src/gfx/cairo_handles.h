#pragma once

#include <memory>

// The cairo objects the graphics types own, as opaque types: only the files of gfx/ include
// cairo itself, so no other library needs its headers.
extern "C" {
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_font_options cairo_font_options_t;
}

namespace nvq {

// Owning handles for cairo objects; each releases its one reference.
struct CairoContextRelease {
  void operator()(cairo_t* context) const;
};
struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const;
};
struct CairoPatternRelease {
  void operator()(cairo_pattern_t* pattern) const;
};
struct CairoFontFaceRelease {
  void operator()(cairo_font_face_t* face) const;
};
struct CairoFontOptionsRelease {
  void operator()(cairo_font_options_t* options) const;
};

using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoPatternRelease>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, CairoFontFaceRelease>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, CairoFontOptionsRelease>;

}  // namespace nvq
