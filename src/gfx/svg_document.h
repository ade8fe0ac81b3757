#pragma once

#include <string>

#include "gfx/cairo_handles.h"

namespace nvq {

// A vector picture of width x height pixels that the graphics layer draws on like on a Surface;
// its text is SVG. Not movable: cairo writes into the document's own buffer.
class SvgDocument {
 public:
  SvgDocument(int width, int height);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  bool Ok() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Ends the document and gives its SVG text; false when cairo reported an error. Drawing
  // after this has no effect.
  bool Finish(std::string& text);

 private:
  friend class Graphics;
  cairo_surface_t* Cairo() const { return surface_.get(); }

  // Declared before the surface: the surface's last words go here while it is finished.
  std::string text_;
  CairoSurface surface_;
  int width_;
  int height_;
};

}  // namespace nvq
