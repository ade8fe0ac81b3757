#include "gfx/font_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace nvq {
namespace {

struct FcPatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternRelease>;
struct FcConfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using FcConfigHandle = std::unique_ptr<FcConfig, FcConfigRelease>;

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return {};
  }
  return reinterpret_cast<const char*>(value);
}

}  // namespace

// The lookup loads a configuration of its own instead of using fontconfig's process-wide
// default, which would stay allocated until the program ends. The matched pattern names the
// font file, so the face does not need the configuration afterwards.
FontFace::FontFace(const std::string& family) {
  const FcConfigHandle config(FcInitLoadConfigAndFonts());
  if (!config) return;
  FcPatternHandle wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!wanted) return;
  // Set before substitution so that no configuration turns antialiasing back on.
  FcPatternAddBool(wanted.get(), FC_ANTIALIAS, FcFalse);
  FcPatternAddBool(wanted.get(), FC_HINTING, FcTrue);
  FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());

  FcResult result = FcResultNoMatch;
  FcPatternHandle match(FcFontMatch(config.get(), wanted.get(), &result));
  if (!match || result != FcResultMatch) return;
  file_ = PatternString(match.get(), FC_FILE);
  if (file_.empty()) return;

  CairoFontFace face(cairo_ft_font_face_create_for_pattern(match.get()));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
    file_.clear();
    return;
  }
  family_ = PatternString(match.get(), FC_FAMILY);
  face_ = std::move(face);
}

}  // namespace nvq
