#pragma once
// The listing: one row per taon slot with its position or its velocity.

#include <QTableWidget>

#include "kelvora/model.h"

namespace kelvora::app {

class ListingTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit ListingTable(QWidget* parent = nullptr);

  // Rewrites the header and every row from the model.
  void Fill(const Model& m, bool listVelocities);
  // The width of every column, the number column included.
  void SetDefaultColumnWidth(int width);
  // Header and cell texts, row 0 being the header and column 0 the taon
  // number.
  QString CellText(int row, int column) const;

 signals:
  void tableDoubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvora::app
