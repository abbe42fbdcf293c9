#pragma once
// The editor's table of all taons: a header row ("Gravons", "X", "Y", "Z" or
// "Velo", "u(x)", "u(y)", "u(z)"), a column of taon numbers and the three
// coordinates of every present taon as number text. Rows are counted as the
// user sees them: row 0 is the header, row i holds taon i.

#include <QString>
#include <QTableWidget>

#include "kelvora/model.h"

namespace kelvora::app {

class EditorTable : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int ColumnCount = 4;

  explicit EditorTable(QWidget* parent = nullptr);

  // Rewrites the header, the numbers and the cells from the model; an absent
  // taon's cells are emptied.
  void Fill(const Model& model, bool listVelocities);

  // The text of cell (col, row); rows past the last one are empty. Throws
  // KelvoraError for a negative row.
  QString CellText(int col, int row) const;

  // The taon row (1..100) that holds the current cell.
  int CurrentTaonRow() const;
  void SetCurrentTaonRow(int row);

 private:
  void SetCell(int col, int row, const QString& text);
};

}  // namespace kelvora::app
