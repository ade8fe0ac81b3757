#pragma once

#include <string>

#include "gfx/cairo_handles.h"

namespace nvq {

// The face the graphics layer writes text with, found through fontconfig and set up for crisp
// text: no antialiasing, so that every text pixel has the drawing colour.
class FontFace {
 public:
  // Looks family up; fontconfig substitutes its best match when the family is not installed.
  explicit FontFace(const std::string& family = "DejaVu Sans");

  // False when fontconfig found no font at all; text is then not drawn.
  bool Found() const { return face_ != nullptr; }
  // Family and file of the font in use; empty when none was found.
  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }

 private:
  friend class Graphics;
  cairo_font_face_t* Cairo() const { return face_.get(); }

  CairoFontFace face_;
  std::string family_;
  std::string file_;
};

}  // namespace nvq
