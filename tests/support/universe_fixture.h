#pragma once

#include <initializer_list>
#include <memory>

#include <stdexcept>
#include "universe/ems_page_service.h"
#include "universe/new_database.h"

#include "universe/sector_store.h"

namespace nvq::test {

// A field of a packed record, by value: the checks of the test framework bind references, which
// must not be bound to a field at an odd address.
template <typename T>
T Field(T value) {
  return value;
}

// A fresh universe of its own for every test, with helpers to build small fixtures.
class Universe {
 public:
  explicit Universe(int sectors = 5000, int ports = 2000)
      : ems_(true, SectorTable::kMostPages), store_(ems_) {
    if (!store_.StoreInit() || !CreateNewUniverse(store_, sectors, ports).ok()) {
      throw std::runtime_error("the test universe's pages are refused");
    }
  }
  SectorStore& store() { return store_; }
  SectorStore* operator->() { return &store_; }

  // Sets the warps of sector n (slots after the list become 0).
  void Warps(long n, std::initializer_list<std::uint16_t> warps, bool explored = true) {
    SectorRecord rec;
    store_.ReadSectorInto(rec, n);
    int slot = 0;
    for (auto& w : rec.Warps) w = 0;
    for (std::uint16_t w : warps) rec.Warps[slot++] = w;
    rec.Explored = explored ? 1 : 0;
    Put(n, rec);
  }
  // Two-way warp between a and b, appended to both lists.
  void Link(long a, long b) {
    Append(a, b);
    Append(b, a);
  }
  void Append(long from, long to) {
    SectorRecord rec;
    store_.ReadSectorInto(rec, from);
    for (auto& w : rec.Warps) {
      if (w == 0) {
        w = static_cast<std::uint16_t>(to);
        break;
      }
    }
    rec.Explored = 1;
    Put(from, rec);
  }
  // A port of the class in sector n with the given amounts (negative: the port buys).
  std::uint16_t Port(long n, std::uint8_t portClass, int fuel = 0, int organics = 0,
                     int equipment = 0, int percent = 50) {
    const std::uint16_t k = store_.AddPort();
    const PortRecord port{static_cast<std::uint16_t>(n),
                          portClass,
                          {static_cast<std::int16_t>(fuel), static_cast<std::int16_t>(organics),
                           static_cast<std::int16_t>(equipment)},
                          {static_cast<std::uint8_t>(percent), static_cast<std::uint8_t>(percent),
                           static_cast<std::uint8_t>(percent)}};
    store_.WritePortFrom(port, k);
    SectorRecord rec;
    store_.ReadSectorInto(rec, n);
    rec.HasPort = 1;
    rec.Explored = 1;
    Put(n, rec);
    return k;
  }
  SectorRecord Sector(long n) {
    SectorRecord rec;
    store_.ReadSectorInto(rec, n);
    return rec;
  }

 private:
  void Put(long n, const SectorRecord& rec) { store_.WriteSectorFrom(rec, n); }

  EmsPageService ems_;
  SectorStore store_;
};

}  // namespace nvq::test
