// The sample world's data: a small shop's database (regions, cities placed
// on a map, customers, products in categories and 5,000 orders over 2023
// and 2024), made from a fixed seed so that every machine gets the same
// rows. The rows are written once as SQL text that both SQLite and
// PostgreSQL run (the tables, then INSERT statements), which is also what
// makes the SQLite file; the queries of the sample read the same answers
// from either.
#pragma once

#include <string>

namespace korvane::sample {

// The number of orders the shop holds.
constexpr int kShopOrders = 5000;

// The tables and rows as SQL statements, each ending with ";\n": CREATE
// TABLE regions, cities, customers, products and orders, then their rows.
std::string ShopSql();

// Writes the shop into a new SQLite file at the path (one there before is
// replaced); false with the reason in `error` when it cannot.
bool WriteShopDatabase(const std::string& path, std::string& error);

}  // namespace korvane::sample
