/*
 * Builds the text of a small relational database in memory and can load that text into a SQLite
 * file. ShopSql appends the table definitions first, then fills the tables from parents to
 * children, with row ids counted from 1 so that they match positions in the constant arrays. One
 * ShopRandom serves customers and then orders, so a draw added, dropped or moved changes what
 * follows it. Inserts objects append to the shared string and finish their last statement on
 * destruction, so one must end before the next begins. WriteShopDatabase wraps the result in a
 * transaction and runs it.
 */
#include "client/korbench/tools/korproj/sample_shop.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace korvane::sample {

namespace {

// The shop's own generator (splitmix64): the same numbers from the same
// seed on every machine and library, unlike rand().
class ShopRandom {
 public:
  explicit ShopRandom(uint64_t seed) : m_state(seed) {}
  uint64_t Next() {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on; signed integers would
    // make the overflow undefined.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to count - 1.
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint64_t>(count)); }
  // The index drawn by the weights.
  int Weighted(const std::vector<double>& weights) {
    double total = 0;
    for (double weight : weights) total += weight;
    // The top 53 bits fit a double exactly, so the quotient lies from 0 up to but not including 1
    // before it is scaled by the total. With the region weights and a point of 0.60, taking off
    // 0.22 and 0.34 leaves about 0.04, which is below 0.26: index 2, South.
    double at = static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53) * total;
    for (size_t i = 0; i < weights.size(); ++i) {
      if (at < weights[i]) return static_cast<int>(i);
      at -= weights[i];
    }
    // Rounding in the subtractions can carry the point past the last weight, which then takes the
    // draw. An empty list would give -1.
    return static_cast<int>(weights.size()) - 1;
  }

 private:
  uint64_t m_state;
};

constexpr uint64_t kSeed = 20230101;

// The region is a region_id, counted from 1, not an index into kRegions.
struct City {
  const char* name;
  int region;
  double x, y;  // inches on the sample's map
};

// Position plus 1 is the region_id. The weights below follow the same order, and the loop that
// writes the rows expects four names.
constexpr const char* kRegions[] = {"North", "East", "South", "West"};
// How much of the shop's custom each region brings.
constexpr double kRegionWeights[] = {0.22, 0.34, 0.26, 0.18};

// Position plus 1 is the city_id. Each region needs at least one city here, or the draw of a
// customer's city would divide by zero.
constexpr City kCities[] = {
    {"Aldermoor", 1, 3.0, 7.1},    {"Brackenfell", 1, 4.9, 7.5},   {"Corrieburn", 1, 6.6, 7.0},
    {"Dunhallow", 1, 4.3, 6.0},    {"Eastmere", 2, 8.3, 5.6},      {"Fenwick", 2, 9.4, 4.4},
    {"Gullhaven", 2, 8.5, 3.1},    {"Harwick", 2, 7.1, 4.5},       {"Ivybridge", 3, 6.0, 2.0},
    {"Juniper Cross", 3, 4.4, 1.3}, {"Kingsmouth", 3, 7.4, 1.1},   {"Larkfield", 3, 3.1, 2.2},
    {"Millbrook", 4, 1.5, 5.4},    {"Oakhurst", 4, 0.7, 4.0},      {"Pinecombe", 4, 1.9, 3.0},
    {"Quarrington", 4, 2.9, 4.4},
};

struct Product {
  const char* name;
  const char* category;
  // A whole number of quarters, so that every amount and every sum of
  // them is exact in binary: SQLite's sums in doubles and PostgreSQL's in
  // NUMERIC round to the same whole units.
  int priceCents;
};

// Position plus 1 is the product_id, and the position also sets how often a product is ordered, so
// reordering the list changes the orders.
constexpr Product kProducts[] = {
    {"Espresso Beans", "Coffee", 1275}, {"House Blend", "Coffee", 950},     {"Decaf Roast", "Coffee", 1075},
    {"Cold Brew Pack", "Coffee", 1450}, {"Green Tea", "Tea", 650},          {"Earl Grey", "Tea", 575},
    {"Chai Spice", "Tea", 725},         {"Herbal Mix", "Tea", 675},         {"Sourdough Loaf", "Bakery", 475},
    {"Croissants", "Bakery", 750},      {"Rye Bread", "Bakery", 425},       {"Cinnamon Rolls", "Bakery", 875},
    {"Whole Milk", "Dairy", 175},       {"Aged Cheddar", "Dairy", 850},     {"Greek Yoghurt", "Dairy", 350},
    {"Butter", "Dairy", 325},           {"Apples", "Produce", 350},         {"Avocados", "Produce", 475},
    {"Tomatoes", "Produce", 375},       {"Berry Box", "Produce", 625},      {"Olive Oil", "Pantry", 1150},
    {"Pasta", "Pantry", 250},           {"Honey", "Pantry", 825},           {"Dark Chocolate", "Pantry", 450},
};

constexpr const char* kFirstNames[] = {"Ada",  "Ben",   "Cara", "Dan",  "Ella", "Finn",  "Grace", "Hugo",
                                       "Iris", "Jack",  "Kate", "Liam", "Maya", "Noah",  "Olive", "Paul",
                                       "Rosa", "Sam",   "Tess", "Ugo"};
constexpr const char* kLastNames[] = {"Abbott", "Baker",  "Carter", "Dawson", "Ellis",
                                      "Foster", "Graham", "Hughes"};
// 20 first names times 8 last names give exactly 160 different full names; a larger number would
// repeat them.
constexpr int kCustomers = 160;

// February is that of a common year; the order loop adds the leap day of 2024.
constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Text in single quotes, a quote doubled.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
  return quoted + "'";
}

std::string Money(int cents) {
  char text[32];
  // Whole-number arithmetic keeps the cents exact, and the padding keeps their zeros: 300 becomes
  // 3.00.
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}

std::string Inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The rows of one table as INSERT statements of up to 200 rows each.
class Inserts {
 public:
  // Holds a reference to the string, which must outlive this object.
  Inserts(std::string& sql, std::string table) : m_sql(sql), m_table(std::move(table)) {}
  ~Inserts() { Flush(); }
  void Row(const std::string& values) {
    // The first row of a batch opens the statement; later ones continue it after a comma.
    m_sql += (m_rows == 0 ? "INSERT INTO " + m_table + " VALUES\n  (" : ",\n  (") + values + ")";
    if (++m_rows == 200) Flush();
  }

 private:
  void Flush() {
    // With no open statement there is nothing to end. The 5,000 orders fill 25 batches exactly, so
    // the destructor adds nothing after them.
    if (m_rows != 0) m_sql += ";\n";
    m_rows = 0;
  }
  std::string& m_sql;
  std::string m_table;
  int m_rows = 0;
};

}  // namespace

std::string ShopSql() {
  std::string sql =
      "CREATE TABLE regions (region_id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL);\n"
      "CREATE TABLE cities (city_id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL,\n"
      "  region_id INTEGER NOT NULL REFERENCES regions (region_id), x NUMERIC(4,1) NOT NULL, y NUMERIC(4,1) NOT NULL);\n"
      "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, name VARCHAR(60) NOT NULL,\n"
      "  city_id INTEGER NOT NULL REFERENCES cities (city_id));\n"
      "CREATE TABLE products (product_id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL,\n"
      "  category VARCHAR(20) NOT NULL, price NUMERIC(8,2) NOT NULL);\n"
      "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,\n"
      "  customer_id INTEGER NOT NULL REFERENCES customers (customer_id),\n"
      "  product_id INTEGER NOT NULL REFERENCES products (product_id),\n"
      "  order_date VARCHAR(10) NOT NULL, month VARCHAR(7) NOT NULL, month_no INTEGER NOT NULL,\n"
      "  quantity INTEGER NOT NULL, amount NUMERIC(10,2) NOT NULL);\n";
  ShopRandom random(kSeed);
  {
    // The block ends the object's life, and with it the INSERT statement, before the next table's
    // text is appended.
    Inserts rows(sql, "regions");
    for (int i = 0; i < 4; ++i) rows.Row(std::to_string(i + 1) + ", " + Quoted(kRegions[i]));
  }
  {
    Inserts rows(sql, "cities");
    int id = 0;
    for (const City& city : kCities)
      rows.Row(std::to_string(++id) + ", " + Quoted(city.name) + ", " + std::to_string(city.region) + ", " +
               Inches(city.x) + ", " + Inches(city.y));
  }
  // Each customer lives in a city of a region drawn by the regions' weights.
  std::vector<double> regionWeights(std::begin(kRegionWeights), std::end(kRegionWeights));
  // Index id - 1 holds the weight of customer id.
  std::vector<double> customerWeights;
  {
    Inserts rows(sql, "customers");
    for (int id = 1; id <= kCustomers; ++id) {
      const int region = random.Weighted(regionWeights) + 1;
      std::vector<int> cities;
      for (int c = 0; c < static_cast<int>(std::size(kCities)); ++c)
        if (kCities[c].region == region) cities.push_back(c + 1);
      const int city = cities[random.Below(static_cast<int>(cities.size()))];
      // The first name changes with every customer, the last name after every 20: customer 20 is
      // Ugo Abbott, customer 21 Ada Baker.
      const std::string name = std::string(kFirstNames[(id - 1) % std::size(kFirstNames)]) + " " +
                               kLastNames[(id - 1) / std::size(kFirstNames) % std::size(kLastNames)];
      rows.Row(std::to_string(id) + ", " + Quoted(name) + ", " + std::to_string(city));
      // Some customers come far more often than others.
      customerWeights.push_back(1.0 + random.Below(12) * random.Below(4));
    }
  }
  {
    Inserts rows(sql, "products");
    int id = 0;
    for (const Product& product : kProducts)
      rows.Row(std::to_string(++id) + ", " + Quoted(product.name) + ", " + Quoted(product.category) + ", " +
               Money(product.priceCents));
  }
  // The months grow busier over the two years, and each December more so.
  std::vector<double> monthWeights;
  // Month 0 weighs 1.0, December 2023 about 2.06 and December 2024 about 2.56.
  for (int month = 0; month < 24; ++month) monthWeights.push_back(1.0 + month / 24.0 + (month % 12 == 11 ? 0.6 : 0.0));
  std::vector<double> productWeights;
  // Gives the repeating weights 1, 3, 5, 2, 4 without using up a draw.
  for (size_t p = 0; p < std::size(kProducts); ++p) productWeights.push_back(1.0 + (p * 7 % 5));
  // The month counts from 0 (January 2023) to 23; day, customer and product count from 1.
  struct Order {
    int month, day, customer, product, quantity;
  };
  std::vector<Order> orders;
  for (int i = 0; i < kShopOrders; ++i) {
    Order order{};
    order.month = random.Weighted(monthWeights);
    // Month 13 is February 2024, so its days run from 1 to 29.
    order.day = random.Below(kDaysInMonth[order.month % 12] + (order.month == 13 ? 1 : 0)) + 1;
    order.customer = random.Weighted(customerWeights) + 1;
    order.product = random.Weighted(productWeights) + 1;
    // Gives 1 to 6, with 3 and 4 the likeliest.
    order.quantity = 1 + random.Below(3) + random.Below(4);
    orders.push_back(order);
  }
  // Numbered in the order of their dates.
  std::stable_sort(orders.begin(), orders.end(), [](const Order& a, const Order& b) {
    // Orders of the same day compare equal and keep the sequence they were drawn in, which the
    // stable sort guarantees. Ids given afterwards rise with the date, so the CityOrders query can
    // take the highest order_id as the latest.
    return a.month != b.month ? a.month < b.month : a.day < b.day;
  });
  {
    Inserts rows(sql, "orders");
    int id = 0;
    for (const Order& order : orders) {
      char date[40], month[32];
      // Month 13 gives year 2023 + 1 and month 1 + 1, so day 29 is written 2024-02-29.
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2023 + order.month / 12, order.month % 12 + 1, order.day);
      std::snprintf(month, sizeof month, "%04d-%02d", 2023 + order.month / 12, order.month % 12 + 1);
      // Three packs at 1275 cents make 3825, written as 38.25.
      const int cents = order.quantity * kProducts[order.product - 1].priceCents;
      rows.Row(std::to_string(++id) + ", " + std::to_string(order.customer) + ", " + std::to_string(order.product) +
               ", " + Quoted(date) + ", " + Quoted(month) + ", " + std::to_string(order.month + 1) + ", " +
               std::to_string(order.quantity) + ", " + Money(cents));
    }
  }
  return sql;
}

bool WriteShopDatabase(const std::string& path, std::string& error) {
  std::error_code ignored;
  // Tables left from an earlier file would make CREATE TABLE fail. A file that does not exist is
  // no error here.
  std::filesystem::remove(path, ignored);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and must be closed;
    // it is null when SQLite could not allocate it. The message is copied before the close.
    error = "cannot make " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return false;
  }
  // One transaction spares a commit for each statement, and if a statement fails, closing the
  // connection rolls back what ran before it.
  const std::string sql = "BEGIN;\n" + ShopSql() + "COMMIT;\n";
  char* message = nullptr;
  const bool written = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!written) error = "cannot write " + path + ": " + (message != nullptr ? message : "unknown error");
  // SQLite allocated the message, so SQLite frees it, after the text has been copied into the
  // error; null is allowed.
  sqlite3_free(message);
  sqlite3_close(db);
  return written;
}

}  // namespace korvane::sample
