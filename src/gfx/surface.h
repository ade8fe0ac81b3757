#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "gfx/cairo_handles.h"

namespace nvq {

// Read access to a surface's pixels, valid until the surface is drawn on again.
class PixelView {
 public:
  PixelView(const unsigned char* data, int stride, int width, int height)
      : data_(data), stride_(stride), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // 0xRRGGBB of a pixel inside the surface.
  std::uint32_t RgbAt(int x, int y) const {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data_ + y * stride_);
    return row[x] & 0xFFFFFF;
  }

 private:
  const unsigned char* data_;
  int stride_;
  int width_;
  int height_;
};

// A raster picture in memory that the graphics layer draws on, one palette colour per pixel
// when drawn by it. A new surface is black.
class Surface {
 public:
  Surface(int width, int height);

  // False when cairo could not create the surface (no memory, absurd size).
  bool Ok() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_surface_t* Cairo() const { return surface_.get(); }

  // Finishes pending drawing; the view stays valid until the next drawing operation.
  PixelView Pixels() const;
  // Palette colour of one pixel; black outside the surface. For single pixels only: each call
  // flushes the surface.
  std::uint8_t ColourAt(int x, int y) const;

  // A copy of the rectangle at (x, y) of width x height; parts outside this surface are black.
  Surface Copy(int x, int y, int width, int height) const;

  // Puts all of source onto this surface with its top-left corner at (x, y).
  void Paste(const Surface& source, int x, int y);

  // The picture in PNG format; false, with bytes incomplete, when encoding fails.
  bool EncodePng(std::string& bytes) const;

 private:
  CairoSurface surface_;
  int width_;
  int height_;
};

}  // namespace nvq
