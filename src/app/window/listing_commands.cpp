// The main window's side of the listing: refilling it and switching
// between positions and velocities.

#include "app/panels/listing_page.h"
#include "app/window/main_window.h"

namespace kelvora::app {

void TMainForm::FillListing() { listingPage_->Fill(model_, state_.ListVelocities); }

void TMainForm::DaonsTableDblClick() {
  state_.ListVelocities = !state_.ListVelocities;
  FillListing();
}

}  // namespace kelvora::app
