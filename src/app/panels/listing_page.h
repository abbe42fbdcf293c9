#pragma once
// The "Listing" page of the bottom panel: the table of every taon slot with
// its position or its velocity.

#include <QWidget>

#include "kelvora/model.h"

namespace kelvora::app {

class ListingTable;

class ListingPage : public QWidget {
  Q_OBJECT

 public:
  explicit ListingPage(QWidget* parent = nullptr);

  void Fill(const Model& model, bool listVelocities);
  // Fits the table to a page that ends at `right`, where the right panel
  // begins.
  void FitWidth(int right);

 signals:
  void tableDoubleClicked();

 private:
  ListingTable* daonsTable_ = nullptr;
};

}  // namespace kelvora::app
