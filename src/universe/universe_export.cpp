/*
 * Turns a universe image into text, either one JSON object or CSV tables of sectors and ports, by
 * appending to a string record by record. Both sector lists pass through the same filter, so they
 * name the same sectors. Sector and port numbers come from a record's position in its vector plus
 * one, so reordering a vector renumbers the output.
 */
#include "universe/universe_export.h"

#include <array>

namespace nvq {
namespace {

// A sector neither explored nor holding a port still counts when one warp slot is filled, so that
// warp reaches the export.
bool Known(const SectorRecord& rec) {
  if (rec.Explored != 0 || rec.HasPort != 0) return true;
  for (std::uint16_t w : CopyOfWarps(rec)) {
    if (w != 0) return true;
  }
  return false;
}

// A JSON string of code page 437 bytes: the printable ASCII ones as they are, every other one
// escaped by its byte value.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += '"';
  for (char c : text) {
    // Where char is signed, a byte from 0x80 up is negative; without the cast the shift below
    // would index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out += '"';
}

// Zeros stand for empty slots and are left out, so 0, 7, 0, 9 gives [7, 9] and a list of zeros
// gives []. The separator therefore depends on what was written, not on the index.
template <typename List>
void AppendNumbers(std::string& out, const List& numbers) {
  out += '[';
  bool first = true;
  for (const auto number : numbers) {
    if (number == 0) continue;
    if (!first) out += ", ";
    first = false;
    out += std::to_string(number);
  }
  out += ']';
}

// A class outside the table gives an empty cell; the lower bound also keeps class 0 from indexing
// before the table.
std::string ClassText(std::uint8_t portClass) {
  return portClass >= 1 && portClass <= kPortClassTexts.size()
             ? std::string(kPortClassTexts[portClass - 1])
             : std::string();
}

}  // namespace

std::string ExportJson(const UniverseImage& image) {
  std::string out = "{\"sectors\": " + std::to_string(image.header.SectorCount) +
                    ", \"max_ports\": " + std::to_string(image.header.MaxPorts) + ", \"sector\": [";
  bool first = true;
  for (std::size_t i = 0; i < image.sectors.size(); ++i) {
    const SectorRecord& rec = image.sectors[i];
    if (!Known(rec)) continue;
    if (!first) out += ", ";
    first = false;
    out += "{\"n\": " + std::to_string(i + 1) +
           ", \"explored\": " + (rec.Explored != 0 ? "true" : "false") +
           ", \"has_port\": " + (rec.HasPort != 0 ? "true" : "false") + ", \"warps\": ";
    AppendNumbers(out, CopyOfWarps(rec));
    out += '}';
  }
  out += "], \"ports\": [";
  for (std::size_t k = 0; k < image.ports.size(); ++k) {
    const PortRecord& port = image.ports[k];
    if (k != 0) out += ", ";
    out += "{\"sector\": " + std::to_string(port.Sector) +
           ", \"class\": " + std::to_string(port.Class) + ", \"amount\": [";
    for (int j = 0; j < 3; ++j) out += (j ? ", " : "") + std::to_string(port.Amount[j]);
    out += "], \"percent\": [";
    for (int j = 0; j < 3; ++j) out += (j ? ", " : "") + std::to_string(port.Percent[j]);
    out += "]}";
  }
  out += "], \"areas\": [";
  for (std::size_t a = 0; a < image.areas.size(); ++a) {
    if (a != 0) out += ", ";
    out += "{\"name\": ";
    AppendJsonString(out, image.areas[a].Name.View());
    out += ", \"sectors\": ";
    AppendNumbers(out, CopyOfMembers(image.areas[a]));
    out += '}';
  }
  out += "]}\n";
  return out;
}

std::string ExportSectorsCsv(const UniverseImage& image) {
  // The six warp columns named here must agree with kWarpSlots, which sets how many cells each row
  // gets.
  std::string out = "n,explored,has_port,warp1,warp2,warp3,warp4,warp5,warp6\n";
  for (std::size_t i = 0; i < image.sectors.size(); ++i) {
    const SectorRecord& rec = image.sectors[i];
    if (!Known(rec)) continue;
    out += std::to_string(i + 1) + ',' + std::to_string(rec.Explored != 0 ? 1 : 0) + ',' +
           std::to_string(rec.HasPort != 0 ? 1 : 0);
    int used = 0;
    for (std::uint16_t w : CopyOfWarps(rec)) {
      if (w == 0) continue;
      out += ',' + std::to_string(w);
      ++used;
    }
    // Pads the row to its full width, as empty slots were skipped above: warps 2 and 3 with six
    // slots end the row in ",2,3,,,,".
    for (; used < kWarpSlots; ++used) out += ',';
    out += '\n';
  }
  return out;
}

std::string ExportPortsCsv(const UniverseImage& image) {
  std::string out =
      "number,sector,class,class_text,fuel_ore,organics,equipment,fuel_ore_percent,"
      "organics_percent,equipment_percent\n";
  for (std::size_t k = 0; k < image.ports.size(); ++k) {
    const PortRecord& port = image.ports[k];
    out += std::to_string(k + 1) + ',' + std::to_string(port.Sector) + ',' +
           std::to_string(port.Class) + ',' + ClassText(port.Class);
    for (int j = 0; j < 3; ++j) out += ',' + std::to_string(port.Amount[j]);
    for (int j = 0; j < 3; ++j) out += ',' + std::to_string(port.Percent[j]);
    out += '\n';
  }
  return out;
}

}  // namespace nvq
