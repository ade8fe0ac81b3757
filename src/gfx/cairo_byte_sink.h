#pragma once

#include <cairo.h>

#include <string>

namespace nvq {

// A cairo write function that appends what cairo writes to the std::string closure points to.
inline cairo_status_t AppendToString(void* closure, const unsigned char* data,
                                     unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace nvq
