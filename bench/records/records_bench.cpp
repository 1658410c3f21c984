// Measures the record files against plain SQLite queries on the same data in the same run:
// opening, a keyed seek with 16 nexts, 16 previous, get by record number, count and key
// rebuild on a MILEAGE.DAT of city pairs, and seek+16 at a small and the full size. The plain
// side opens as a program that keeps the file to itself must (lock, stamps, schema) and reads
// with the same cache and memory map as the record files. Last, a flight saved with its
// programme's credit as one change against the two separate saves it replaces.
// Usage: records_bench [--records N]   (default 1,000,000; --records 100000 for a quick run)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_key_encoding.h"

namespace {

using namespace zt;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double microseconds_of(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median_of(int runs, const std::function<void(int)>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(microseconds_of([&] { work(i); }));
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[runs / 2];
}

std::string city_name(int i) {
  return "City " + std::to_string(i * 7919 % 100003);
}
std::string abbreviation(int i) {
  std::string a(3, 'A');
  a[0] += i / 676 % 26;
  a[1] += i / 26 % 26;
  a[2] += i % 26;
  return a;
}

// Fills MILEAGE.DAT in `folder` with `records` city pairs in one transaction.
void build_mileage(const fs::path& folder, int records) {
  RecordFile& mil = data_file(FileId::MILEAGE);
  if (mil.create(folder) != 0) {
    std::fprintf(stderr, "cannot create: %s\n", mil.error_text().data());
    std::exit(1);
  }
  int cities = 1;
  while (cities * cities < records) ++cities;
  int n = 0;
  mil.add_all([&](RecordBuffer& b) {
    if (n == records) return false;
    const int from = n / cities, to = n % cities;
    b.clear();
    b.set_text(MIL::FROM_CITY, city_name(from));
    b.set_text(MIL::TO_CITY, city_name(to));
    b.set_text(MIL::FROM_ABBR, abbreviation(from));
    b.set_text(MIL::TO_ABBR, abbreviation(to));
    b.set_number(MIL::MILES, (from * 31 + to * 17) % 99999);
    ++n;
    return true;
  });
  mil.close();
}

struct Row {
  std::string from, to;
};

// Starting values for seeks, taken from the file's own pairs.
std::vector<Row> seek_values(int records, int count) {
  int cities = 1;
  while (cities * cities < records) ++cities;
  std::mt19937 random(7);
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    const int n = random() % records;
    rows.push_back({city_name(n / cities), city_name(n % cities)});
  }
  return rows;
}

// Both sides of one operation, sampled alternately so that a busy machine slows both alike.
struct Pair {
  double service, plain;
};
Pair paired_medians(int runs, const std::function<void(int)>& service,
                    const std::function<void(int)>& plain) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(microseconds_of([&] { service(i); }));
    b.push_back(microseconds_of([&] { plain(i); }));
  }
  std::nth_element(a.begin(), a.begin() + runs / 2, a.end());
  std::nth_element(b.begin(), b.begin() + runs / 2, b.end());
  return {a[runs / 2], b[runs / 2]};
}

// Plain SQLite on a copy of the same file: the queries a direct program would run.
class PlainFile {
 public:
  explicit PlainFile(const fs::path& path) : path_(path) {}
  ~PlainFile() { close(); }
  // What any program must do before it can trust and use the file alone: open it, take the
  // lock for the whole run, read the stamps in the header and (with `schema`) load the schema
  // that every first statement needs.
  void open(bool schema = true) {
    sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                 nullptr);
    value("PRAGMA application_id");
    value("PRAGMA user_version");
    if (schema) value("SELECT count(*) FROM sqlite_master");
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Reads tuned as the record files tune theirs: the same page cache and memory map.
  void prepare() {
    sqlite3_exec(db_, "PRAGMA cache_size = -16384; PRAGMA mmap_size = 1073741824", nullptr, nullptr,
                 nullptr);
    const std::string columns =
        "SELECT recno, FROM_CITY, FROM_STATE, FROM_COUNTRY, FROM_ABBR, TO_CITY, TO_STATE, "
        "TO_COUNTRY, TO_ABBR, MILES, SPARE FROM records ";
    sqlite3_prepare_v2(db_, (columns + "WHERE CITY_KEY >= ?1 ORDER BY CITY_KEY").c_str(), -1,
                       &forward_, nullptr);
    sqlite3_prepare_v2(db_, (columns + "WHERE CITY_KEY <= ?1 ORDER BY CITY_KEY DESC").c_str(), -1,
                       &back_, nullptr);
    sqlite3_prepare_v2(db_, (columns + "WHERE recno = ?1").c_str(), -1, &by_number_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM records", -1, &count_, nullptr);
  }
  void close() {
    for (sqlite3_stmt** stmt : {&forward_, &back_, &by_number_, &count_}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
  }
  // A seek and 17 rows read as a program would: text as text, numbers as numbers.
  void seek(bool forward, const std::string& key) {
    sqlite3_stmt* stmt = forward ? forward_ : back_;
    sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    for (int k = 0; k < 17 && sqlite3_step(stmt) == SQLITE_ROW; ++k) read_row(stmt);
    sqlite3_reset(stmt);
  }
  void get(std::int64_t record_number) {
    sqlite3_bind_int64(by_number_, 1, record_number);
    if (sqlite3_step(by_number_) == SQLITE_ROW) read_row(by_number_);
    sqlite3_reset(by_number_);
  }
  std::int64_t count() {
    sqlite3_step(count_);
    const std::int64_t n = sqlite3_column_int64(count_, 0);
    sqlite3_reset(count_);
    return n;
  }
  void reindex() { sqlite3_exec(db_, "REINDEX", nullptr, nullptr, nullptr); }

 private:
  std::int64_t value(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    const std::int64_t result =
        sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return result;
  }
  static void read_row(sqlite3_stmt* stmt) {
    for (int c = 0; c < 11; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
        sqlite3_column_text(stmt, c);
      else
        sqlite3_column_int64(stmt, c);
    }
  }
  fs::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *forward_ = nullptr, *back_ = nullptr, *by_number_ = nullptr, *count_ = nullptr;
};

struct Figures {
  Pair open, open_without_schema, seek_next, seek_next_again, seek_previous, by_number, count,
      rebuild;
};

Figures measure(const fs::path& folder, const fs::path& plain_path, int records, bool rebuild) {
  RecordFile& mil = data_file(FileId::MILEAGE);
  PlainFile plain(plain_path);
  Figures f{};
  f.open = paired_medians(
      200,
      [&](int) {
        mil.open(folder);
        mil.close();
      },
      [&](int) {
        plain.open();
        plain.close();
      });
  f.open_without_schema = paired_medians(
      200,
      [&](int) {
        mil.open(folder);
        mil.close();
      },
      [&](int) {
        plain.open(false);
        plain.close();
      });
  mil.open(folder);
  plain.open();
  plain.prepare();
  const std::vector<Row> seeks = seek_values(records, 2000);
  std::vector<std::string> low_keys, high_keys;
  RecordBuffer key_buffer(layout_of(FileId::MILEAGE));
  for (const Row& row : seeks) {
    key_buffer.set_text(MIL::FROM_CITY, row.from);
    key_buffer.set_text(MIL::TO_CITY, row.to);
    low_keys.push_back(key_value(MIL::CITY_KEY, key_buffer));
    high_keys.push_back(low_keys.back());
    append_record_number(low_keys.back(), 0);
    append_record_number(high_keys.back(), 0xFFFFFFFF);
  }
  auto position = [&](int i) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_CITY, seeks[i].from);
    mil.buffer().set_text(MIL::TO_CITY, seeks[i].to);
    mil.set_position_at(MIL::CITY_KEY);
  };
  auto seek_next = [&] {
    return paired_medians(
        2000,
        [&](int i) {
          position(i);
          for (int k = 0; k < 17; ++k) mil.next();
        },
        [&](int i) { plain.seek(true, low_keys[i]); });
  };
  f.seek_next = seek_next();
  // The same seeks again, their pages now in memory: what is left of the growth with size is
  // the deeper trees and the larger memory they spread over.
  f.seek_next_again = seek_next();
  f.seek_previous = paired_medians(
      2000,
      [&](int i) {
        position(i);
        for (int k = 0; k < 17; ++k) mil.previous();
      },
      [&](int i) { plain.seek(false, high_keys[i]); });
  std::mt19937 random(11);
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < 10000; ++i) numbers.push_back(1 + random() % records);
  f.by_number = paired_medians(
      10000, [&](int i) { mil.get(numbers[i]); }, [&](int i) { plain.get(numbers[i]); });
  f.count = paired_medians(
      7, [&](int) { mil.count(); }, [&](int) { plain.count(); });
  if (rebuild)
    f.rebuild = paired_medians(
        3, [&](int) { mil.rebuild_keys(); }, [&](int) { plain.reindex(); });
  mil.close();
  return f;
}

// A flight saved with its programme's new balance: one change across LOG.DAT and
// FFCLUBS.DAT against the two separate saves it replaces (the flight, then the programme).
Pair flight_saves(const fs::path& folder) {
  RecordFile& log = data_file(FileId::LOG);
  RecordFile& ffc = data_file(FileId::FFCLUBS);
  if (ffc.create(folder) != 0 || log.create(folder) != 0) {
    std::fprintf(stderr, "cannot create: %s %s\n", ffc.error_text().data(),
                 log.error_text().data());
    std::exit(1);
  }
  ffc.clear();
  ffc.buffer().set_text(FFC::DESC, "Delta");
  ffc.add();
  auto prepare = [&](int i) {
    ffc.get(1);
    ffc.buffer().set_number(FFC::BALANCE, 1000.0 + i);
    log.clear();
    log.buffer().set_text(LOG::AIRLINE, "Delta");
    log.buffer().set_number(LOG::MILES, 750);
    log.buffer().set_number(LOG::POINTS, 1000.0 + i);
  };
  const Pair pair = paired_medians(
      300,
      [&](int i) {
        prepare(i);
        log.add_with(ffc);
      },
      [&](int i) {
        prepare(i);
        log.add();
        ffc.put();
      });
  ffc.close();
  log.close();
  return pair;
}

void print_row(const char* what, Pair pair) {
  std::printf("%-28s %14.1f %14.1f %8.2fx\n", what, pair.service, pair.plain,
              pair.service / pair.plain);
}

}  // namespace

int main(int argc, char** argv) {
  int records = 1'000'000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--records") == 0) records = std::atoi(argv[i + 1]);
  const int small = std::min(records, 10'000);

  std::string pattern = (fs::temp_directory_path() / "zt-records-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const fs::path small_folder = folder / "small";
  fs::create_directory(small_folder);

  const double build = microseconds_of([&] { build_mileage(folder, records); });
  build_mileage(small_folder, small);
  fs::copy_file(folder / "MILEAGE.DAT", folder / "plain.db");
  std::printf("MILEAGE.DAT of %d city pairs built in %.1f s (one transaction)\n\n", records,
              build / 1e6);

  const Figures full = measure(folder, folder / "plain.db", records, true);
  std::printf("%-28s %14s %14s %9s\n", "operation (median, us)", "record files", "plain SQLite",
              "ratio");
  print_row("open", full.open);
  print_row("open (plain: no schema load)", full.open_without_schema);
  print_row("seek + 16 next", full.seek_next);
  print_row("seek + 16 previous", full.seek_previous);
  print_row("get by record number", full.by_number);
  print_row("count", full.count);
  print_row("rebuild keys (median of 3)", full.rebuild);

  fs::copy_file(small_folder / "MILEAGE.DAT", small_folder / "plain.db");
  const Figures few = measure(small_folder, small_folder / "plain.db", small, false);
  std::printf(
      "\nseek + 16 next from %d to %d records: record files %.1f -> %.1f us (%.2fx), "
      "plain SQLite %.1f -> %.1f us (%.2fx)\n",
      small, records, few.seek_next.service, full.seek_next.service,
      full.seek_next.service / few.seek_next.service, few.seek_next.plain, full.seek_next.plain,
      full.seek_next.plain / few.seek_next.plain);
  std::printf(
      "the same seeks again, in memory: record files %.1f -> %.1f us (%.2fx), "
      "plain SQLite %.1f -> %.1f us (%.2fx)\n",
      few.seek_next_again.service, full.seek_next_again.service,
      full.seek_next_again.service / few.seek_next_again.service, few.seek_next_again.plain,
      full.seek_next_again.plain, full.seek_next_again.plain / few.seek_next_again.plain);

  // Start-up opens all ten files; here the large MILEAGE.DAT and nine empty ones.
  for (int i = 0; i < kFileCount; ++i) {
    RecordFile& file = data_file(static_cast<FileId>(i));
    if (file.id() != FileId::MILEAGE) {
      file.create(folder);
      file.close();
    }
  }
  const double all_ten = median_of(10, [&](int) {
    for (FileId id : kOpeningOrder) data_file(id).open(folder);
    close_all_data_files();
  });
  std::printf("opening all ten files: %.1f ms\n", all_ten / 1000);

  const fs::path saves_folder = folder / "saves";
  fs::create_directory(saves_folder);
  const Pair saves = flight_saves(saves_folder);
  std::printf(
      "flight with its credit, one change: %.1f us; two separate saves: %.1f us; %.2fx "
      "(goal: within 1.5x)\n",
      saves.service, saves.plain, saves.service / saves.plain);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
