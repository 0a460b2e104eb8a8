// Drives a graph's locators through the passes that the run-time world runs
// over a batch of data rows: initialisation (the current item and its
// elevation per row, the info objects a row completes handed to the active
// locator, the list items made for rows that have none), creation (a plain
// item for a row without one, the item's transform pushed with the row,
// rows the drawing locator does not show at 100 / the item's elevation
// skipped, the create method's object attached to the item) and update,
// then clearing and the end of data processing. A tree locator's forest is
// built from key and parent-key columns of the rows.
//
// Rows are tables of numbers; the initialisation, create and update methods
// are callbacks run while their row is pushed on the context.
#pragma once

#include <functional>
#include <vector>

#include "gpk/axes/drawing_locator.h"
#include "gpk/props/property_context.h"

class KcBoundedObj;
class KcGraphicObj;
class KcInfoObj;

namespace gpk_test {

struct DriverRow {
  std::vector<double> values;
  KcItem* item = nullptr;  // the row's reference
};

class LocatorPassDriver {
 public:
  // The row's index, the row; runs while the row is pushed.
  using InitMethod = std::function<void(int, DriverRow&)>;
  // The row's index, the row: the bounded object made for it (with the
  // creation reference), or null.
  using CreateMethod = std::function<KcBoundedObj*(int, DriverRow&)>;
  // The row's index, the row, its current object: a replacing bounded
  // object (with the creation reference), or null to keep the object.
  using UpdateMethod = std::function<KcBoundedObj*(int, DriverRow&, KcGraphicObj*)>;

  LocatorPassDriver(KcPropertyContext& context, double viewElevation);
  LocatorPassDriver(const LocatorPassDriver&) = delete;
  LocatorPassDriver& operator=(const LocatorPassDriver&) = delete;
  // Releases the rows' items; the locators are the caller's.
  ~LocatorPassDriver();

  // The graph's drawing locator (at most one), and its other locators.
  void SetDrawingLocator(KcDrawingLocator* locator);
  void AddLocator(KcLocator* locator) { m_locators.push_back(locator); }
  void AddRows(const std::vector<std::vector<double>>& rows);
  // With a tree locator, initialisation builds the forest from two columns
  // of the rows: the row's key and its parent's key (each written as a
  // whole number; a negative parent value means none).
  void SetTreeColumns(size_t keyColumn, size_t parentColumn);

  // The passes over the rows added since the last initialisation.
  void RunInit(const InitMethod& method);
  void RunCreate(const CreateMethod& method);
  void RunUpdate(const UpdateMethod& method);
  // Every locator drops its items; so do the rows.
  void Clear();
  // The graph's data processing has ended.
  void DataProcessed();
  // What a statement that completes an info object does: the active
  // locator receives it, and the context forgets it.
  void HandInfoObj(KcInfoObj* info);

  std::vector<DriverRow>& Rows() { return m_rows; }
  double CurrentElevation() const { return m_elevation; }
  KcPropertyContext& Context() { return m_context; }
  void SetViewElevation(double elevation) { m_viewElevation = elevation; }

  // Wraps the object in a bounded object over every elevation, taking over
  // the object's creation reference.
  static KcBoundedObj* Bound(KcGraphicObj* object);

 private:
  void PushRow(const DriverRow& row);
  void PopRow(const DriverRow& row);
  // The drawing locator's current item and elevation for the row; whether
  // the row is shown.
  bool EnterRow(DriverRow& row);
  std::vector<KcLocator*> AllLocators() const;

  KcPropertyContext& m_context;
  double m_viewElevation;
  double m_elevation;
  KcDrawingLocator* m_drawing = nullptr;
  std::vector<KcLocator*> m_locators;
  KcLocator* m_active = nullptr;
  std::vector<DriverRow> m_rows;
  size_t m_firstNewRow = 0;
  size_t m_keyColumn = 0;
  size_t m_parentColumn = 1;
};

}  // namespace gpk_test
