#include "app/panels/listing_page.h"

#include "app/panels/listing_table.h"

namespace kelvora::app {

ListingPage::ListingPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheet1"));
  daonsTable_ = new ListingTable(this);
  daonsTable_->setObjectName(QStringLiteral("DaonsTable"));
  daonsTable_->setGeometry(0, -2, 349, 125);
  connect(daonsTable_, &ListingTable::tableDoubleClicked, this, &ListingPage::tableDoubleClicked);
}

void ListingPage::Fill(const Model& model, bool listVelocities) { daonsTable_->Fill(model, listVelocities); }

void ListingPage::FitWidth(int right) {
  daonsTable_->resize(right - 7, daonsTable_->height());
  // Six default widths across: the number column and the three values share
  // the page.
  daonsTable_->SetDefaultColumnWidth((right - 35) / 6);
}

}  // namespace kelvora::app
