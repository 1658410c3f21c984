// Measures the record files against plain SQLite queries on the same data in the same run:
// opening, a keyed seek with 16 nexts, 16 previous, get by record number, count and key
// rebuild on a MILEAGE.DAT of city pairs, and seek+16 at a small and the full size.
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
#include "services/record_file.h"
#include "services/record_key_encoding.h"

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

struct Figures {
  double open, seek_next, seek_previous, by_number, count, rebuild;
};

Figures measure_service(const fs::path& folder, int records, bool with_rebuild) {
  RecordFile& mil = data_file(FileId::MILEAGE);
  Figures f{};
  f.open = median_of(20, [&](int) {
    mil.open(folder);
    mil.close();
  });
  mil.open(folder);
  const std::vector<Row> seeks = seek_values(records, 2000);
  auto position = [&](int i) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_CITY, seeks[i % seeks.size()].from);
    mil.buffer().set_text(MIL::TO_CITY, seeks[i % seeks.size()].to);
    mil.set_position_at(MIL::CITY_KEY);
  };
  f.seek_next = median_of(2000, [&](int i) {
    position(i);
    for (int k = 0; k < 17; ++k) mil.next();
  });
  f.seek_previous = median_of(2000, [&](int i) {
    position(i);
    for (int k = 0; k < 17; ++k) mil.previous();
  });
  std::mt19937 random(11);
  f.by_number = median_of(10000, [&](int) { mil.get(1 + random() % records); });
  f.count = median_of(5, [&](int) { mil.count(); });
  if (with_rebuild) f.rebuild = microseconds_of([&] { mil.rebuild_keys(); });
  mil.close();
  return f;
}

Figures measure_plain(const fs::path& path, int records, bool with_rebuild) {
  Figures f{};
  sqlite3* db = nullptr;
  f.open = median_of(20, [&](int) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  const std::string columns =
      "SELECT recno, FROM_CITY, FROM_STATE, FROM_COUNTRY, FROM_ABBR, TO_CITY, TO_STATE, "
      "TO_COUNTRY, TO_ABBR, MILES, SPARE FROM records ";
  sqlite3_stmt* forward = nullptr;
  sqlite3_stmt* back = nullptr;
  sqlite3_stmt* by_number = nullptr;
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, (columns + "WHERE CITY_KEY >= ?1 ORDER BY CITY_KEY").c_str(), -1, &forward,
                     nullptr);
  sqlite3_prepare_v2(db, (columns + "WHERE CITY_KEY <= ?1 ORDER BY CITY_KEY DESC").c_str(), -1,
                     &back, nullptr);
  sqlite3_prepare_v2(db, (columns + "WHERE recno = ?1").c_str(), -1, &by_number, nullptr);
  sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &count, nullptr);
  const std::vector<Row> seeks = seek_values(records, 2000);
  RecordBuffer key_buffer(layout_of(FileId::MILEAGE));
  auto keyed = [&](sqlite3_stmt* stmt, int i, std::uint32_t tail) {
    key_buffer.set_text(MIL::FROM_CITY, seeks[i % seeks.size()].from);
    key_buffer.set_text(MIL::TO_CITY, seeks[i % seeks.size()].to);
    std::string value = key_value(MIL::CITY_KEY, key_buffer);
    append_record_number(value, tail);
    sqlite3_bind_blob(stmt, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    for (int k = 0; k < 17 && sqlite3_step(stmt) == SQLITE_ROW; ++k) {
      // Read the columns as the service does, so that both sides do the same work.
      for (int c = 0; c < 11; ++c) sqlite3_column_text(stmt, c);
    }
    sqlite3_reset(stmt);
  };
  f.seek_next = median_of(2000, [&](int i) { keyed(forward, i, 0); });
  f.seek_previous = median_of(2000, [&](int i) { keyed(back, i, 0xFFFFFFFF); });
  std::mt19937 random(11);
  f.by_number = median_of(10000, [&](int) {
    sqlite3_bind_int64(by_number, 1, 1 + random() % records);
    if (sqlite3_step(by_number) == SQLITE_ROW)
      for (int c = 0; c < 11; ++c) sqlite3_column_text(by_number, c);
    sqlite3_reset(by_number);
  });
  f.count = median_of(5, [&](int) {
    sqlite3_step(count);
    sqlite3_reset(count);
  });
  for (sqlite3_stmt* stmt : {forward, back, by_number, count}) sqlite3_finalize(stmt);
  if (with_rebuild)
    f.rebuild = microseconds_of([&] { sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr); });
  sqlite3_close(db);
  return f;
}

void print_row(const char* what, double service, double plain) {
  std::printf("%-28s %14.1f %14.1f %8.2fx\n", what, service, plain, service / plain);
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

  const Figures plain = measure_plain(folder / "plain.db", records, true);
  const Figures service = measure_service(folder, records, true);
  std::printf("%-28s %14s %14s %9s\n", "operation (median, us)", "record files", "plain SQLite",
              "ratio");
  print_row("open", service.open, plain.open);
  print_row("seek + 16 next", service.seek_next, plain.seek_next);
  print_row("seek + 16 previous", service.seek_previous, plain.seek_previous);
  print_row("get by record number", service.by_number, plain.by_number);
  print_row("count", service.count, plain.count);
  print_row("rebuild keys (one run)", service.rebuild, plain.rebuild);

  const Figures small_figures = measure_service(small_folder, small, false);
  std::printf("\nseek + 16 next: %.1f us at %d records, %.1f us at %d records (ratio %.2f)\n",
              small_figures.seek_next, small, service.seek_next, records,
              service.seek_next / small_figures.seek_next);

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

  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
