// The main window's side of the listing: refilling it and switching
// between positions and velocities.

#include "app/listing_table.h"
#include "app/main_window.h"

namespace kelvora::app {

void TMainForm::FillListing() { daonsTable_->Fill(model_, state_.ListVelocities); }

void TMainForm::DaonsTableDblClick() {
  state_.ListVelocities = !state_.ListVelocities;
  FillListing();
}

}  // namespace kelvora::app
