/*
 * Takes a table of rows through the locators' initialisation, creation and update passes and keeps
 * one item reference per row for the later passes to build on. A pass tells the locators that it
 * begins, runs the callback for a row between PushRow and PopRow, and then tells them that it is
 * complete. RunInit belongs first, because it gives the rows of list and tree locators their
 * items; RunCreate and RunUpdate then go over all rows, not just the new ones. The current
 * elevation follows the row in hand and is back at the view's elevation before a pass completes.
 */
#include "gpk/tests/locator_pass_driver.h"

#include "gpk/axes/list_locator.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/graphic_obj.h"

namespace gpk_test {

LocatorPassDriver::LocatorPassDriver(KcPropertyContext& context, double viewElevation)
    : m_context(context), m_viewElevation(viewElevation), m_elevation(viewElevation) {}

LocatorPassDriver::~LocatorPassDriver() {
  for (DriverRow& row : m_rows)
    if (row.item != nullptr) row.item->Release();
}

void LocatorPassDriver::SetTreeColumns(size_t keyColumn, size_t parentColumn) {
  m_keyColumn = keyColumn;
  m_parentColumn = parentColumn;
}

void LocatorPassDriver::SetDrawingLocator(KcDrawingLocator* locator) { m_drawing = locator; }

// Growing m_rows can move the rows, so a callback must not add rows while it still uses the
// DriverRow reference it was given.
void LocatorPassDriver::AddRows(const std::vector<std::vector<double>>& rows) {
  m_rows.reserve(m_rows.size() + rows.size());
  for (const std::vector<double>& values : rows) m_rows.push_back({values, nullptr});
}

std::vector<KcLocator*> LocatorPassDriver::AllLocators() const {
  std::vector<KcLocator*> all;
  if (m_drawing != nullptr) all.push_back(m_drawing);
  all.insert(all.end(), m_locators.begin(), m_locators.end());
  return all;
}

// PushRow and PopRow test the same condition, so the transforms balance only if the row's item and
// its transform stay as they are in between.
void LocatorPassDriver::PushRow(const DriverRow& row) {
  if (row.item != nullptr && row.item->GetTransform() != nullptr)
    m_context.PushTransform(row.item->GetTransform());
}

void LocatorPassDriver::PopRow(const DriverRow& row) {
  if (row.item != nullptr && row.item->GetTransform() != nullptr) m_context.PopTransform();
}

KcBoundedObj* LocatorPassDriver::Bound(KcGraphicObj* object) {
  if (object == nullptr) return nullptr;
  auto* bounded = new KcBoundedObj(object, 0.0, 1e300, 0);
  object->Release();
  return bounded;
}

void LocatorPassDriver::HandInfoObj(KcInfoObj* info) {
  if (m_active != nullptr) m_active->OnNewInfoObj(info, &m_context);
}

// With a drawing locator the method runs once for each new row and the other locators take no
// part. Without one it runs once per new row for each locator, so two locators and three rows make
// six calls.
void LocatorPassDriver::RunInit(const InitMethod& method) {
  const size_t first = m_firstNewRow;
  m_firstNewRow = m_rows.size();
  if (m_drawing != nullptr) {
    m_active = m_drawing;
    m_drawing->OnBeginInit();
    if (method) {
      for (size_t i = first; i < m_rows.size(); ++i) {
        DriverRow& row = m_rows[i];
        m_drawing->SetCurrentItem(row.item);
        if (row.item != nullptr) m_elevation = row.item->GetItemElevation(m_viewElevation);
        PushRow(row);
        method(static_cast<int>(i), row);
        PopRow(row);
        // Takes over an item that the method set on the locator. This waits until after PopRow,
        // which could otherwise pop a transform that PushRow never pushed.
        if (row.item == nullptr && m_drawing->GetCurrentItem() != nullptr) {
          row.item = m_drawing->GetCurrentItem();
          row.item->AddRef();
        }
      }
      m_elevation = m_viewElevation;
    }
    // Tree locators get their forest here; list locators append an item
    // for every row that has none.
    if (auto* tree = dynamic_cast<KcTreeLocator*>(m_drawing)) {
      auto text = [](double value) {
        CString key;
        if (value >= 0) key.Format("%.0f", value);
        return key;
      };
      std::vector<KcTreeRowKeys> keys;
      for (size_t i = first; i < m_rows.size(); ++i)
        keys.push_back({text(m_rows[i].values.at(m_keyColumn)), text(m_rows[i].values.at(m_parentColumn))});
      // The items are matched to the keys by position, so with first at 3 items[0] goes to row 3.
      // The row keeps the item without an AddRef and releases it later.
      std::vector<KcTLItem*> items = tree->BuildForest(keys, m_viewElevation);
      for (size_t i = first; i < m_rows.size(); ++i) {
        if (m_rows[i].item != nullptr) m_rows[i].item->Release();
        m_rows[i].item = items[i - first];
      }
    } else if (m_drawing->IsListLocator()) {
      auto* list = static_cast<KcListLocator*>(m_drawing);
      for (size_t i = first; i < m_rows.size(); ++i) {
        DriverRow& row = m_rows[i];
        if (row.item != nullptr) continue;
        row.item = m_drawing->CreateItem();
        list->AddItem(static_cast<KcLLItem*>(row.item), false);
      }
    }
    m_drawing->OnCompleteInit(&m_context);
    m_active = nullptr;
    return;
  }
  for (KcLocator* locator : m_locators) {
    locator->OnBeginInit();
    if (method) {
      m_active = locator;
      for (size_t i = first; i < m_rows.size(); ++i) {
        PushRow(m_rows[i]);
        method(static_cast<int>(i), m_rows[i]);
        PopRow(m_rows[i]);
      }
      m_active = nullptr;
    }
    locator->OnCompleteInit(&m_context);
  }
}

// Needs an item in the row when there is a drawing locator, which both callers see to first. An
// item elevation of 200 asks for visibility at 100 / 200 = 0.5.
bool LocatorPassDriver::EnterRow(DriverRow& row) {
  if (m_drawing == nullptr) return true;
  m_drawing->SetCurrentItem(row.item);
  m_elevation = row.item->GetItemElevation(m_viewElevation);
  return m_drawing->IsItemVisible(&m_context, row.item, 100.0 / m_elevation);
}

void LocatorPassDriver::RunCreate(const CreateMethod& method) {
  const std::vector<KcLocator*> all = AllLocators();
  for (KcLocator* locator : all) locator->OnBeginChildCreation(&m_context, m_viewElevation);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    DriverRow& row = m_rows[i];
    if (row.item == nullptr) row.item = new KcItem;
    PushRow(row);
    if (EnterRow(row)) {
      if (KcBoundedObj* bounded = method ? method(static_cast<int>(i), row) : nullptr) {
        row.item->SetBoundedObj(bounded);
        bounded->Release();
        for (KcLocator* locator : all) locator->OnNewChild(&m_context, row.item);
      }
    }
    PopRow(row);
  }
  m_elevation = m_viewElevation;
  for (KcLocator* locator : all) locator->OnCompleteChildCreation(&m_context, m_viewElevation);
}

void LocatorPassDriver::RunUpdate(const UpdateMethod& method) {
  const std::vector<KcLocator*> all = AllLocators();
  for (KcLocator* locator : all) locator->OnBeginChildUpdate(&m_context, m_viewElevation);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    DriverRow& row = m_rows[i];
    if (row.item == nullptr) continue;
    PushRow(row);
    if (!EnterRow(row)) {
      // A row that is no longer shown loses its object, so when it comes back the method is given
      // null and can make a new one.
      row.item->SetBoundedObj(nullptr);
      PopRow(row);
      continue;
    }
    if (KcBoundedObj* bounded =
            method ? method(static_cast<int>(i), row, row.item->GetItemObj()) : nullptr) {
      row.item->SetBoundedObj(bounded);
      bounded->Release();
    }
    // Fetched again, since the method may have replaced the object; one that already has a parent
    // keeps it.
    KcGraphicObj* object = row.item->GetItemObj();
    if (m_drawing != nullptr && object != nullptr && object->GetParent() == nullptr)
      object->SetParent(static_cast<KcGraphicObj*>(m_drawing));
    for (KcLocator* locator : all) locator->OnUpdateChild(&m_context, row.item);
    PopRow(row);
  }
  m_elevation = m_viewElevation;
  for (KcLocator* locator : all) locator->OnCompleteChildUpdate(&m_context, m_viewElevation);
}

void LocatorPassDriver::Clear() {
  // The locators let go while the rows still hold their items, so none of those items ends in the
  // middle of a locator's clearing.
  for (KcLocator* locator : AllLocators()) locator->OnClearChildItems();
  for (DriverRow& row : m_rows) {
    if (row.item != nullptr) row.item->Release();
    row.item = nullptr;
  }
  m_rows.clear();
  m_firstNewRow = 0;
}

void LocatorPassDriver::DataProcessed() {
  if (m_drawing != nullptr) m_drawing->OnDataProcessed();
}

}  // namespace gpk_test
