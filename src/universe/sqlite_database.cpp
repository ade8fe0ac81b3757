/*
 * Reads a universe from an SQLite file into an image and writes an image back, either as changes
 * to an existing database or as a new file. Reading checks the kind of file first, then the
 * universe row, whose counts size the arrays that later rows are checked against. Writing compares
 * the image with a base and touches only what differs, in one transaction. The generation number
 * rises by one with each update, and an update is refused when the file's number is no longer that
 * of its base.
 */
#include "universe/sqlite_database.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace nvq {
namespace {

// "NVQD": marks the file as NVQ's among SQLite files.
constexpr std::int32_t kApplicationId = 0x4E565144;
// How long SQLite keeps retrying a lock held by another connection before the call fails as busy.
constexpr int kBusyMilliseconds = 3000;
constexpr std::size_t kSqliteHeaderBytes = 100;
// The length is spelled out because the mark includes its closing zero byte, which a plain C
// string conversion would drop.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// Slots and record numbers count from 1. Empty warp and member slots have no row, nor does a
// sector whose record is blank, so the reader takes a missing row there as blank. Ports are
// different: each number up to port_count needs its row. The CHECK on id holds the universe table
// to one row.
constexpr const char* kSchema = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
CREATE TABLE universe (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  sector_count INTEGER NOT NULL,
  max_ports INTEGER NOT NULL,
  port_count INTEGER NOT NULL,
  centered_resume INTEGER NOT NULL,
  dead_end_resume INTEGER NOT NULL,
  generation INTEGER NOT NULL
);
CREATE TABLE sectors (
  n INTEGER PRIMARY KEY,
  explored INTEGER NOT NULL,
  has_port INTEGER NOT NULL
);
CREATE TABLE warps (
  sector INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  to_sector INTEGER NOT NULL,
  PRIMARY KEY (sector, slot)
) WITHOUT ROWID;
CREATE TABLE ports (
  number INTEGER PRIMARY KEY,
  sector INTEGER NOT NULL,
  class INTEGER NOT NULL,
  fuel_ore INTEGER NOT NULL,
  organics INTEGER NOT NULL,
  equipment INTEGER NOT NULL,
  fuel_ore_percent INTEGER NOT NULL,
  organics_percent INTEGER NOT NULL,
  equipment_percent INTEGER NOT NULL,
  learned INTEGER
);
CREATE INDEX ports_by_sector ON ports (sector);
CREATE TABLE areas (
  number INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE area_sectors (
  area INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  sector INTEGER NOT NULL,
  PRIMARY KEY (area, slot)
) WITHOUT ROWID;
)sql";

// The v2 close accepts a connection that still has open statements and finishes closing when the
// last is finalized, so the destruction order of the two wrappers cannot make it fail.
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// A prepared statement; the bind and column calls number from 1 and 0 as SQLite does.
class Statement {
 public:
  // A failed prepare throws nothing; it is kept in the status and shows through ok() or the next
  // Step. This is how the reader finds out that a table or column is missing.
  Statement(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    status_ = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement_.reset(raw);
  }
  bool ok() const { return status_ == SQLITE_OK && statement_ != nullptr; }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return ok() ? sqlite3_step(statement_.get()) : status_; }
  // Runs a statement that yields no rows, then readies it for the next values.
  bool Run() {
    // The outcome is taken before the reset. Clearing the bindings turns the parameters back to
    // null, so a value from one row cannot slip into the next.
    const bool done = Step() == SQLITE_DONE;
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    return done;
  }
  void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_.get(), index, value); }
  void BindNull(int index) { sqlite3_bind_null(statement_.get(), index); }
  void BindText(int index, std::string_view text) {
    // SQLite copies the text during the call, so the view need not outlive it.
    sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  bool IsInteger(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_INTEGER;
  }
  bool IsNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
  }
  std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }
  std::string_view Text(int column) const {
    // The text is fetched before its size because fetching may convert the value and change its
    // byte count. The view holds only until the statement steps again, is reset or is finalized.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    const int size = sqlite3_column_bytes(statement_.get(), column);
    return text == nullptr ? std::string_view{} : std::string_view(text, size);
  }

 private:
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement_;
  int status_ = SQLITE_ERROR;
};

DatabaseResult Invalid(std::string reason) {
  return DatabaseResult{DatabaseStatus::kInvalid, std::move(reason)};
}
DatabaseResult WriteFailed(std::string reason) {
  return DatabaseResult{DatabaseStatus::kWriteFailed, std::move(reason)};
}
// Describes the connection's most recent failure, so it must be called before another statement,
// even a ROLLBACK, replaces the message.
std::string Why(sqlite3* db) {
  return db == nullptr ? std::string("out of memory") : std::string(sqlite3_errmsg(db));
}

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Connection Open(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails; owning it before the status is
  // tested gets it closed on that path too.
  Connection db(raw);
  if (status != SQLITE_OK) return Connection{};
  sqlite3_busy_timeout(db.get(), kBusyMilliseconds);
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

// A whole number read from a column, within [low, high].
bool InRange(const Statement& row, int column, std::int64_t low, std::int64_t high,
             std::int64_t& value) {
  // SQLite columns may hold values of another type than declared, and reading text as an integer
  // would quietly give 0. The type is therefore tested first.
  if (!row.IsInteger(column)) return false;
  value = row.Integer(column);
  return value >= low && value <= high;
}

constexpr std::int64_t kMaxWord = std::numeric_limits<std::uint16_t>::max();
constexpr std::int64_t kMaxByte = std::numeric_limits<std::uint8_t>::max();

// Whether the file begins as an SQLite file does; an empty or short file does not.
bool LooksLikeSqlite(FileSystem& fs, const std::string& path, bool& opened) {
  std::unique_ptr<ByteSource> source = fs.OpenForReading(path);
  opened = source != nullptr;
  if (!source) return false;
  std::array<char, kSqliteHeaderBytes> header{};
  std::size_t have = 0;
  // A read may return fewer bytes than asked for, so it repeats until the header is full or the
  // source ends. A file of 60 bytes stops at 60 and is turned down by the length test.
  while (have < header.size()) {
    const std::ptrdiff_t got = source->Read(header.data() + have, header.size() - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  return have == header.size() &&
         std::string_view(header.data(), kSqliteMagic.size()) == kSqliteMagic;
}

std::optional<std::int64_t> PragmaNumber(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  if (statement.Step() != SQLITE_ROW || !statement.IsInteger(0)) return std::nullopt;
  return statement.Integer(0);
}

// Fills an image in a fixed order. ReadUniverse must come before the other tables because it sizes
// the sector and port arrays, and their row numbers are checked against those sizes before being
// used as indexes. The first failure ends the read and may leave the image partly filled;
// ReadSqliteDatabase then empties it.
class Reader {
 public:
  explicit Reader(sqlite3* db) : db_(db) {}

  DatabaseResult Read(SqliteReadResult& out) {
    if (DatabaseResult r = CheckKind(); !r.ok()) return r;
    if (DatabaseResult r = ReadUniverse(out); !r.ok()) return r;
    if (DatabaseResult r = ReadSectors(out.image); !r.ok()) return r;
    if (DatabaseResult r = ReadWarps(out.image); !r.ok()) return r;
    if (DatabaseResult r = ReadPorts(out.image); !r.ok()) return r;
    return ReadAreas(out.image);
  }

 private:
  // For a step that ended in an error: the message comes from the connection, so nothing else may
  // run on it first.
  DatabaseResult Damaged() { return Invalid("damaged (" + Why(db_) + ")"); }
  static DatabaseResult Bad(const std::string& what) {
    return Invalid("not a valid NVQ database (" + what + ")");
  }

  DatabaseResult CheckKind() {
    const std::optional<std::int64_t> id = PragmaNumber(db_, "PRAGMA application_id");
    if (!id) return Damaged();
    if (*id != kApplicationId)
      return Invalid("not an NVQ database (an SQLite file of another program)");
    // The argument 1 stops the check at the first problem. A sound file yields a single row
    // reading "ok"; otherwise the row describes the damage.
    Statement check(db_, "PRAGMA quick_check(1)");
    if (check.Step() != SQLITE_ROW) return Damaged();
    if (check.Text(0) != "ok") return Invalid("damaged (" + std::string(check.Text(0)) + ")");
    Statement version(db_, "SELECT version FROM schema_version");
    if (!version.ok()) return Bad("no schema version");
    if (version.Step() != SQLITE_ROW || !version.IsInteger(0)) return Bad("no schema version");
    const std::int64_t v = version.Integer(0);
    // The version is copied out before this step, since stepping on ends access to the row.
    // Anything but the end here, a second row included, is refused.
    if (version.Step() != SQLITE_DONE) return Bad("more than one schema version");
    // A higher version is told apart from other mismatches so that the message can say a newer
    // program made the file.
    if (v > kSqliteSchemaVersion) {
      return Invalid("made by a newer NVQ (schema version " + std::to_string(v) +
                     "; this one reads version " + std::to_string(kSqliteSchemaVersion) + ")");
    }
    if (v != kSqliteSchemaVersion) return Bad("unknown schema version " + std::to_string(v));
    return {};
  }

  DatabaseResult ReadUniverse(SqliteReadResult& out) {
    Statement row(db_,
                  "SELECT sector_count, max_ports, port_count, centered_resume, dead_end_resume,"
                  " generation FROM universe");
    if (!row.ok()) return Bad("no universe table");
    if (row.Step() != SQLITE_ROW) return Bad("no universe values");
    std::int64_t sectors = 0, maxPorts = 0, ports = 0, centered = 0, deadEnd = 0;
    if (!InRange(row, 0, 1, kMaxWord, sectors)) return Bad("sector count");
    if (!InRange(row, 1, 1, kMaxWord, maxPorts)) return Bad("port capacity");
    // The upper bound is the capacity read just above, so the order of these two checks matters.
    // With a capacity of 500, a port count of 501 is refused.
    if (!InRange(row, 2, 0, maxPorts, ports)) return Bad("port count");
    if (!InRange(row, 3, 0, kMaxWord, centered) || !InRange(row, 4, 0, kMaxWord, deadEnd)) {
      return Bad("resume sectors");
    }
    if (!row.IsInteger(5)) return Bad("generation");
    out.generation = row.Integer(5);
    if (row.Step() != SQLITE_DONE) return Bad("more than one universe");
    UniverseImage& image = out.image;
    image.header =
        UniverseHeader{static_cast<std::uint16_t>(sectors), static_cast<std::uint16_t>(maxPorts),
                       static_cast<std::uint16_t>(centered), static_cast<std::uint16_t>(deadEnd)};
    // Everything starts blank, which stands for sectors without a row and ports without a learned
    // time. The counts have passed their checks, so the sizes stay within 65535.
    image.sectors.assign(static_cast<std::size_t>(sectors), SectorRecord{});
    image.ports.assign(static_cast<std::size_t>(ports), PortRecord{});
    image.learned.assign(static_cast<std::size_t>(ports), 0);
    return {};
  }

  DatabaseResult ReadSectors(UniverseImage& image) {
    Statement row(db_, "SELECT n, explored, has_port FROM sectors");
    const auto count = static_cast<std::int64_t>(image.sectors.size());
    int status = SQLITE_ROW;
    while ((status = row.Step()) == SQLITE_ROW) {
      std::int64_t n = 0, explored = 0, hasPort = 0;
      if (!InRange(row, 0, 1, count, n)) return Bad("sector number");
      if (!InRange(row, 1, 0, kMaxByte, explored) || !InRange(row, 2, 0, kMaxByte, hasPort)) {
        return Bad("sector " + std::to_string(n));
      }
      SectorRecord& rec = image.sectors[static_cast<std::size_t>(n - 1)];
      rec.Explored = static_cast<std::uint8_t>(explored);
      rec.HasPort = static_cast<std::uint8_t>(hasPort);
    }
    return status == SQLITE_DONE ? DatabaseResult{} : Damaged();
  }

  DatabaseResult ReadWarps(UniverseImage& image) {
    Statement row(db_, "SELECT sector, slot, to_sector FROM warps");
    const auto count = static_cast<std::int64_t>(image.sectors.size());
    int status = SQLITE_ROW;
    while ((status = row.Step()) == SQLITE_ROW) {
      std::int64_t n = 0, slot = 0, to = 0;
      if (!InRange(row, 0, 1, count, n) || !InRange(row, 1, 1, kWarpSlots, slot) ||
          !InRange(row, 2, 1, kMaxWord, to)) {
        return Bad("warp");
      }
      // Slot 1 of the table is element 0 of the array. A destination beyond the sector count is
      // accepted here, as long as it fits 16 bits; a destination of 0 is not, since empty slots
      // have no rows.
      image.sectors[static_cast<std::size_t>(n - 1)].Warps[slot - 1] =
          static_cast<std::uint16_t>(to);
    }
    return status == SQLITE_DONE ? DatabaseResult{} : Damaged();
  }

  DatabaseResult ReadPorts(UniverseImage& image) {
    Statement row(db_,
                  "SELECT number, sector, class, fuel_ore, organics, equipment, fuel_ore_percent,"
                  " organics_percent, equipment_percent, learned FROM ports");
    const auto count = static_cast<std::int64_t>(image.ports.size());
    std::int64_t seen = 0;
    int status = SQLITE_ROW;
    while ((status = row.Step()) == SQLITE_ROW) {
      std::int64_t k = 0, sector = 0, portClass = 0;
      if (!InRange(row, 0, 1, count, k)) return Bad("port number");
      const std::string which = "port " + std::to_string(k);
      if (!InRange(row, 1, 0, kMaxWord, sector) || !InRange(row, 2, 0, kMaxByte, portClass)) {
        return Bad(which);
      }
      PortRecord& port = image.ports[static_cast<std::size_t>(k - 1)];
      port.Sector = static_cast<std::uint16_t>(sector);
      port.Class = static_cast<std::uint8_t>(portClass);
      for (int j = 0; j < 3; ++j) {
        std::int64_t amount = 0, percent = 0;
        // The three amounts are columns 3 to 5 and the percentages 6 to 8, in the same order of
        // goods. For j = 1 this reads organics from column 4 and organics_percent from column 7.
        if (!InRange(row, 3 + j, std::numeric_limits<std::int16_t>::min(),
                     std::numeric_limits<std::int16_t>::max(), amount) ||
            !InRange(row, 6 + j, 0, kMaxByte, percent)) {
          return Bad(which);
        }
        port.Amount[j] = static_cast<std::int16_t>(amount);
        port.Percent[j] = static_cast<std::uint8_t>(percent);
      }
      // A null leaves the 0 set by ReadUniverse, which stands for no known time; WritePorts turns
      // 0 back into null.
      if (!row.IsNull(9)) {
        if (!row.IsInteger(9)) return Bad(which);
        image.learned[static_cast<std::size_t>(k - 1)] = row.Integer(9);
      }
      ++seen;
    }
    if (status != SQLITE_DONE) return Damaged();
    // Numbers are unique, so as many rows as the count means every port is there.
    if (seen != count) return Bad("missing ports");
    return {};
  }

  DatabaseResult ReadAreas(UniverseImage& image) {
    Statement row(db_, "SELECT number, name FROM areas ORDER BY number");
    int status = SQLITE_ROW;
    // Like the .dtb, only the first kMaxAreas areas are taken.
    while (image.areas.size() < static_cast<std::size_t>(kMaxAreas) &&
           (status = row.Step()) == SQLITE_ROW) {
      // Area numbers must run from 1 without gaps, because members find their area by number minus
      // one. Rows 1, 2, 4 fail at the third, where 3 is expected.
      if (!row.IsInteger(0) ||
          row.Integer(0) != static_cast<std::int64_t>(image.areas.size()) + 1) {
        return Bad("area numbers");
      }
      const std::string_view name = row.Text(1);
      if (name.size() > static_cast<std::size_t>(kAreaNameLength)) {
        return Bad("area " + std::to_string(image.areas.size() + 1) + " name");
      }
      AreaRecord area;
      area.Name.Set(name);
      image.areas.push_back(area);
    }
    // SQLITE_ROW is no error here: it means the loop ended because the area limit was reached, not
    // because the rows ran out.
    if (status != SQLITE_ROW && status != SQLITE_DONE) return Damaged();
    Statement member(db_, "SELECT area, slot, sector FROM area_sectors");
    while ((status = member.Step()) == SQLITE_ROW) {
      std::int64_t area = 0, slot = 0, sector = 0;
      if (!InRange(member, 0, 1, kMaxWord, area) || !InRange(member, 1, 1, kAreaMembers, slot) ||
          !InRange(member, 2, 1, kMaxWord, sector)) {
        return Bad("area member");
      }
      if (area > static_cast<std::int64_t>(image.areas.size())) continue;  // an area not taken
      // Members go to their stored slot rather than being appended, so gaps between them survive
      // and the order of rows does not matter.
      image.areas[static_cast<std::size_t>(area - 1)].Sectors[slot - 1] =
          static_cast<std::uint16_t>(sector);
    }
    return status == SQLITE_DONE ? DatabaseResult{} : Damaged();
  }

  sqlite3* db_;
};

// Writes the records of an image that differ from the base image (all of them against an empty
// base), inside the caller's transaction.
class Writer {
 public:
  // The statements are prepared once and run again for each record. Preparing needs the tables to
  // exist, so a new database must have its schema before a Writer is made.
  explicit Writer(sqlite3* db)
      : db_(db),
        putSector_(db, "INSERT OR REPLACE INTO sectors (n, explored, has_port) VALUES (?, ?, ?)"),
        dropSector_(db, "DELETE FROM sectors WHERE n = ?"),
        dropWarps_(db, "DELETE FROM warps WHERE sector = ?"),
        putWarp_(db, "INSERT INTO warps (sector, slot, to_sector) VALUES (?, ?, ?)"),
        putPort_(db,
                 "INSERT OR REPLACE INTO ports (number, sector, class, fuel_ore, organics,"
                 " equipment, fuel_ore_percent, organics_percent, equipment_percent, learned)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        dropPortsFrom_(db, "DELETE FROM ports WHERE number >= ?"),
        putArea_(db, "INSERT INTO areas (number, name) VALUES (?, ?)"),
        putMember_(db, "INSERT INTO area_sectors (area, slot, sector) VALUES (?, ?, ?)") {}

  // The constructor cannot report a failed prepare, so this must be asked before Write.
  bool Ready() const {
    return putSector_.ok() && dropSector_.ok() && dropWarps_.ok() && putWarp_.ok() &&
           putPort_.ok() && dropPortsFrom_.ok() && putArea_.ok() && putMember_.ok();
  }

  bool Write(const UniverseImage& base, const UniverseImage& image, std::int64_t generation) {
    // Stops at the first failure and may leave earlier tables changed; undoing them is left to the
    // caller, by rolling back or dropping the connection.
    return WriteUniverse(image, generation) && WriteSectors(base, image) &&
           WritePorts(base, image) && WriteAreas(base, image);
  }

 private:
  bool WriteUniverse(const UniverseImage& image, std::int64_t generation) {
    // The fixed id 1 makes this replace the existing row. It runs even when no record differs,
    // because the generation must change with each save.
    Statement put(db_,
                  "INSERT OR REPLACE INTO universe (id, sector_count, max_ports, port_count,"
                  " centered_resume, dead_end_resume, generation) VALUES (1, ?, ?, ?, ?, ?, ?)");
    put.Bind(1, image.header.SectorCount);
    put.Bind(2, image.header.MaxPorts);
    put.Bind(3, static_cast<std::int64_t>(image.ports.size()));
    put.Bind(4, image.header.CenteredResume);
    put.Bind(5, image.header.DeadEndResume);
    put.Bind(6, generation);
    return put.Run();
  }

  bool WriteSectors(const UniverseImage& base, const UniverseImage& image) {
    // Running to the larger count with missing sectors taken as blank covers growth and shrinkage
    // alike. Going from 5 sectors to 3 compares 4 and 5 with a blank record and deletes their
    // rows.
    const std::size_t count = std::max(base.sectors.size(), image.sectors.size());
    const SectorRecord blank{};
    for (std::size_t i = 0; i < count; ++i) {
      const SectorRecord& before = i < base.sectors.size() ? base.sectors[i] : blank;
      const SectorRecord& after = i < image.sectors.size() ? image.sectors[i] : blank;
      if (SameSector(before, after)) continue;
      const auto n = static_cast<std::int64_t>(i + 1);
      // The old warps go first: the plain INSERT below would collide with a row for the same slot,
      // and a slot that is now empty would keep its old destination.
      dropWarps_.Bind(1, n);
      if (!dropWarps_.Run()) return false;
      if (SameSector(after, blank)) {
        dropSector_.Bind(1, n);
        if (!dropSector_.Run()) return false;
        continue;
      }
      putSector_.Bind(1, n);
      putSector_.Bind(2, after.Explored);
      putSector_.Bind(3, after.HasPort);
      if (!putSector_.Run()) return false;
      for (int slot = 0; slot < kWarpSlots; ++slot) {
        const std::uint16_t to = after.Warps[slot];
        if (to == 0) continue;
        putWarp_.Bind(1, n);
        putWarp_.Bind(2, slot + 1);
        putWarp_.Bind(3, to);
        if (!putWarp_.Run()) return false;
      }
    }
    return true;
  }

  bool WritePorts(const UniverseImage& base, const UniverseImage& image) {
    for (std::size_t i = 0; i < image.ports.size(); ++i) {
      const PortRecord& port = image.ports[i];
      // A changed learned time alone is enough to rewrite a port. A port past the base's end is
      // written even if blank, since the reader expects a row for each port.
      if (i < base.ports.size() && SamePort(base.ports[i], port) &&
          base.LearnedAt(i) == image.LearnedAt(i)) {
        continue;
      }
      putPort_.Bind(1, static_cast<std::int64_t>(i + 1));
      putPort_.Bind(2, port.Sector);
      putPort_.Bind(3, port.Class);
      for (int j = 0; j < 3; ++j) {
        // Parameters 4 to 6 take the amounts and 7 to 9 the percentages, so j = 2 binds equipment
        // at 6 and equipment_percent at 9.
        putPort_.Bind(4 + j, port.Amount[j]);
        putPort_.Bind(7 + j, port.Percent[j]);
      }
      if (image.LearnedAt(i) != 0) {
        putPort_.Bind(10, image.LearnedAt(i));
      } else {
        putPort_.BindNull(10);
      }
      if (!putPort_.Run()) return false;
    }
    if (base.ports.size() > image.ports.size()) {
      // Shrinking from 10 ports to 7 deletes from number 8 on. Left behind, those rows would lie
      // outside the new port count and make the next read fail.
      dropPortsFrom_.Bind(1, static_cast<std::int64_t>(image.ports.size() + 1));
      if (!dropPortsFrom_.Run()) return false;
    }
    return true;
  }

  bool WriteAreas(const UniverseImage& base, const UniverseImage& image) {
    bool same = base.areas.size() == image.areas.size();
    // Differing sizes end the loop before it starts, so the base is not indexed past its end.
    for (std::size_t i = 0; same && i < image.areas.size(); ++i) {
      same = SameArea(base.areas[i], image.areas[i]);
    }
    if (same) return true;
    // At most 75 small records: rewritten whole.
    if (!Execute(db_, "DELETE FROM area_sectors; DELETE FROM areas;")) return false;
    for (std::size_t i = 0; i < image.areas.size(); ++i) {
      const AreaRecord& area = image.areas[i];
      const auto number = static_cast<std::int64_t>(i + 1);
      putArea_.Bind(1, number);
      putArea_.BindText(2, area.Name.View());
      if (!putArea_.Run()) return false;
      for (int slot = 0; slot < kAreaMembers; ++slot) {
        const std::uint16_t sector = area.Sectors[slot];
        // Empty member slots are skipped but the others keep their slot numbers, so each member
        // returns to the same place when read.
        if (sector == 0) continue;
        putMember_.Bind(1, number);
        putMember_.Bind(2, slot + 1);
        putMember_.Bind(3, sector);
        if (!putMember_.Run()) return false;
      }
    }
    return true;
  }

  sqlite3* db_;
  Statement putSector_, dropSector_, dropWarps_, putWarp_, putPort_, dropPortsFrom_, putArea_,
      putMember_;
};

// Changes an NVQ database in place: one transaction, which either commits whole or leaves the
// file as it was.
DatabaseResult Update(const std::string& path, const SavedDatabase& base,
                      const UniverseImage& image, std::int64_t& generation) {
  Connection db = Open(path, SQLITE_OPEN_READWRITE);
  if (!db) return WriteFailed("cannot be opened for writing");
  // The journal mode is set before the transaction because SQLite cannot switch to write-ahead
  // logging inside one. BEGIN IMMEDIATE takes the write lock at once, so no other connection can
  // commit between the generation check below and the COMMIT.
  if (!Execute(db.get(), "PRAGMA journal_mode = WAL") ||
      !Execute(db.get(), "PRAGMA synchronous = FULL") || !Execute(db.get(), "BEGIN IMMEDIATE")) {
    return WriteFailed(Why(db.get()));
  }
  const std::optional<std::int64_t> now = PragmaNumber(db.get(), "SELECT generation FROM universe");
  if (!now) {
    // The message is saved first, as the ROLLBACK would replace it.
    const std::string why = Why(db.get());
    Execute(db.get(), "ROLLBACK");
    return WriteFailed(why);
  }
  // The changes were worked out against the base, so applying them to other contents would mix two
  // universes. With a base at generation 7, a file at 7 is written as 8, while a file already at 8
  // is refused.
  if (*now != base.generation) {
    Execute(db.get(), "ROLLBACK");
    return WriteFailed("another program changed it since it was opened");
  }
  Writer writer(db.get());
  if (!writer.Ready() || !writer.Write(base.image, image, *now + 1) ||
      !Execute(db.get(), "COMMIT")) {
    const std::string why = Why(db.get());
    // A COMMIT that fails, for instance because the database is busy, can leave the transaction
    // open, so this path rolls back as well.
    Execute(db.get(), "ROLLBACK");
    return WriteFailed(why);
  }
  // The caller's number changes only after the commit, so a failed save leaves it matching the
  // base still held.
  generation = *now + 1;
  // Closing (the last connection) folds the journal into the file; should that fail, the
  // committed journal stays beside the file and is read with it.
  return {};
}

// A whole new database, built in memory and put in place as one file by the file system's safe
// save.
DatabaseResult Create(FileSystem& fs, const std::string& path, const UniverseImage& image,
                      std::int64_t& generation) {
  Connection db = Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) return WriteFailed("out of memory");
  const std::string setup = "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  if (!Execute(db.get(), setup.c_str()) || !Execute(db.get(), "BEGIN") ||
      !Execute(db.get(), kSchema)) {
    return WriteFailed(Why(db.get()));
  }
  Statement version(db.get(), "INSERT INTO schema_version (version) VALUES (?)");
  version.Bind(1, kSqliteSchemaVersion);
  constexpr std::int64_t kFirstGeneration = 1;
  bool written = version.Run();
  if (written) {
    Writer writer(db.get());
    // Against an empty base each port and each sector that is not blank counts as changed, so the
    // same comparison code writes the full universe.
    written = writer.Ready() && writer.Write(UniverseImage{}, image, kFirstGeneration);
  }
  if (!written || !Execute(db.get(), "COMMIT")) return WriteFailed(Why(db.get()));
  sqlite3_int64 size = 0;
  unsigned char* raw = sqlite3_serialize(db.get(), "main", &size, 0);
  if (raw == nullptr) return WriteFailed("out of memory");
  // The serialized bytes belong to SQLite's allocator; they are copied so the buffer can be given
  // back with sqlite3_free right away.
  std::string bytes(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(size));
  sqlite3_free(raw);
  // The file format's read and write versions 2: the file opens in write-ahead-log mode.
  constexpr std::size_t kWriteVersionAt = 18;
  if (bytes.size() < kSqliteHeaderBytes) return WriteFailed("out of memory");
  bytes[kWriteVersionAt] = 2;
  bytes[kWriteVersionAt + 1] = 2;
  std::string error;
  if (!fs.WriteWholeAtomic(path, bytes, error)) return WriteFailed(error);
  generation = kFirstGeneration;
  return {};
}

}  // namespace

SqliteReadResult ReadSqliteDatabase(FileSystem& fs, const std::string& path) {
  SqliteReadResult out;
  bool opened = false;
  // The header is tested before SQLite sees the file because SQLite accepts an empty file as an
  // empty database and often reports a foreign file only at the first query. The flag separates a
  // file that cannot be opened from one with other contents.
  if (!LooksLikeSqlite(fs, path, opened)) {
    if (!opened) {
      out.status = DatabaseStatus::kCannotOpen;
      out.reason = fs.WhyCannotOpen(path);
    } else {
      out.status = DatabaseStatus::kInvalid;
      out.reason = "not an NVQ database (not an SQLite file)";
    }
    return out;
  }
  // Read-write is tried first even for reading, since a database in write-ahead-log mode may need
  // its shared-memory file created beside it. Read-only is the fallback.
  Connection db = Open(path, SQLITE_OPEN_READWRITE);
  if (!db) db = Open(path, SQLITE_OPEN_READONLY);
  if (!db) {
    out.status = DatabaseStatus::kInvalid;
    out.reason = "cannot be read as an SQLite file";
    return out;
  }
  // One read transaction: the values hang together even while another program commits.
  if (!Execute(db.get(), "BEGIN")) {
    out.status = DatabaseStatus::kInvalid;
    out.reason = "damaged (" + Why(db.get()) + ")";
    return out;
  }
  Reader reader(db.get());
  const DatabaseResult result = reader.Read(out);
  Execute(db.get(), "COMMIT");
  out.status = result.status;
  out.reason = result.reason;
  // A read that failed midway may have filled some tables, so no partial universe is handed out.
  if (!out.ok()) out.image = UniverseImage{};
  return out;
}

DatabaseResult WriteSqliteDatabase(FileSystem& fs, const std::string& path,
                                   const UniverseImage& image, const SavedDatabase* base,
                                   std::int64_t& generation) {
  if (base != nullptr) return Update(path, *base, image, generation);
  // Without a base the target itself is read. If it is a valid database, its contents serve as the
  // base, so it is updated in place, its generation continues, and a commit by another program
  // after this read is still caught by Update.
  SqliteReadResult current = ReadSqliteDatabase(fs, path);
  if (current.ok()) {
    const SavedDatabase onDisk{path, std::move(current.image), current.generation};
    return Update(path, onDisk, image, generation);
  }
  // A journal beside a file that is not NVQ's would be read into the new file.
  if (current.status == DatabaseStatus::kInvalid && fs.FileSize(path + "-wal").value_or(0) > 0) {
    return WriteFailed(path + "-wal lies beside it, the journal of another SQLite file");
  }
  // Reached when the target cannot be opened, such as a path with no file yet, or when it was
  // judged invalid and has no journal with contents beside it.
  return Create(fs, path, image, generation);
}

// Reads just the generation, without the checks of a full read, so a caller can cheaply see
// whether the file has moved on. A file that cannot be opened or has no such table gives nullopt.
// The answer holds for that moment only; Update compares again under its lock.
std::optional<std::int64_t> SqliteGeneration(const std::string& path) {
  Connection db = Open(path, SQLITE_OPEN_READWRITE);
  if (!db) db = Open(path, SQLITE_OPEN_READONLY);
  if (!db) return std::nullopt;
  return PragmaNumber(db.get(), "SELECT generation FROM universe");
}

}  // namespace nvq
