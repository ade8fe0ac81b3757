#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/file_system.h"
#include "universe/database_status.h"
#include "universe/universe_image.h"

namespace nvq {

// The SQLite database file (".nvqdb"). This module is the only one that talks to SQLite; the
// schema is described in docs/database.md.

inline constexpr int kSqliteSchemaVersion = 1;

struct [[nodiscard]] SqliteReadResult : DatabaseResult {
  UniverseImage image;  // with the learned times of the ports
  std::int64_t generation = 0;
};

// Reads and checks the whole file: a file that is not an SQLite file, one of another program,
// one of another or a newer schema version, a damaged one or one whose values are out of range
// is refused (kInvalid) with the reason.
SqliteReadResult ReadSqliteDatabase(FileSystem& fs, const std::string& path);

// Makes the file at path hold image, so that whenever the program stops it holds the old or the
// new content. A file that holds an NVQ SQLite database is changed in place in one transaction
// that writes only the records that differ from base (the file's content as last read or
// written; read afresh when base is null). Any other file, or none, is replaced by a new one.
// The ports' times are written as image.learned gives them. On success generation is the file's
// new save counter.
DatabaseResult WriteSqliteDatabase(FileSystem& fs, const std::string& path,
                                   const UniverseImage& image, const SavedDatabase* base,
                                   std::int64_t& generation);

// The save counter of the NVQ SQLite database at path; none when it cannot be read.
std::optional<std::int64_t> SqliteGeneration(const std::string& path);

}  // namespace nvq
